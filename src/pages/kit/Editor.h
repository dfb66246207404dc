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

// Cancel and OK, the buttons of the row editors whose page sends what they give back.
constexpr Control kCancelOkButtons[] = {
    { .id = IDCANCEL, .kind = Kind::Button, .key = "CANCEL", .section = "Buttons", .icon = kIconCancel },
    { .id = IDOK, .kind = Kind::Button, .key = "OK", .section = "Buttons", .icon = kIconSave },
};

// The buttons are the dialog's registered controls, in the order they stand in the row.
void layOutEditor(CDialog& dialog, QWidget* form, std::initializer_list<int> buttons);
void layOutEditor(CDialog& dialog, QLayout* form, std::initializer_list<int> buttons);

// The language file opened, the form's captions from section and those of the Cancel and
// Save buttons from "Buttons".
void loadEditorCaptions(CDialog& dialog, CIniFile& ini, std::span<const Control> form, const char* section);

// A row editor built from its form and buttons: both made, the form laid out above the
// buttons' row (in the order given). Its texts, when it is shown: the captions of both
// from section (a button's own section first) and the window's title from "TITLE" there
// (the section's name where it has none).
void buildEditor(CDialog& dialog, std::span<const Control> form, std::span<const Control> buttons);
void loadEditorTexts(
    CDialog& dialog, std::span<const Control> form, std::span<const Control> buttons, const char* section);

} // namespace kit
