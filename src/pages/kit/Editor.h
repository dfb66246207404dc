// A modal editor's window: its form above, its buttons in a row below at the right, OK
// the default button (Enter), as every row editor and settings dialog lays them out.
#pragma once

#include "pages/kit/Controls.h"
#include "platform/Dialog.h"

#include <initializer_list>
#include <span>

class CIniFile;
class QLayout;
class QWidget;

namespace kit
{

// Cancel and Save, the buttons of the editors that store what they are given.
constexpr Control kCancelSaveButtons[] = {
    { .id = IDCANCEL, .kind = Kind::Button, .key = "CANCEL", .section = "Buttons", .icon = kIconCancel },
    { .id = IDOK, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kIconSave },
};

// The buttons are the dialog's registered controls, in the order they stand in the row.
void layOutEditor(CDialog& dialog, QWidget* form, std::initializer_list<int> buttons);
void layOutEditor(CDialog& dialog, QLayout* form, std::initializer_list<int> buttons);

// The language file opened, the form's captions from section and those of the Cancel and
// Save buttons from "Buttons".
void loadEditorCaptions(CDialog& dialog, CIniFile& ini, std::span<const Control> form, const char* section);

} // namespace kit
