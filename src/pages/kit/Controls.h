// A page's controls declared once, as a table: id, kind, caption (section and key of the
// language file, or a text fixed in the program), icon and tool tip. The kit makes the
// widgets, registers them under their ids, lays the plain ones out as a form and loads
// every caption from the same table, so a page names each control in one place:
//
//     static constexpr kit::Control kControls[] = {
//         { .id = kChkDas, .kind = kit::Kind::Check, .key = "DAS" },
//         { .id = kLabelSp, .kind = kit::Kind::Label, .key = "SP", .buddy = kEditSp },
//         { .id = kEditSp, .kind = kit::Kind::Edit },
//         { .id = kBtnSave, .kind = kit::Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
//         { .id = kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
//     };
//     kit::createControls(*this, body, kControls);            // constructor
//     body->setLayout(kit::formLayout(*this, kControls));      // or a layout of the page's own
//     kit::loadCaptions(*this, m_ini, kControls, "PageMainParams");   // OnInitDialog
#pragma once

#include <QIcon>
#include <QString>
#include <span>

class CDialog;
class CIniFile;
class QGridLayout;
class QToolButton;
class QWidget;

namespace kit
{

// Icon resources every page uses.
constexpr int kIconCancel = 173;
constexpr int kIconSave = 174;
constexpr int kIconReload = 231;

// The picture of an icon resource id; a standard picture for an id the tool has no
// picture of.
QIcon icon(int resourceId);

enum class Kind : unsigned char {
    Label, // static text; names its buddy for assistive tools
    Edit, // one-line edit
    ReadOnlyEdit,
    Check, // check box (its clicks, not its changes by the program, are the user's)
    Combo, // drop-down list
    EditCombo, // combo box with an edit field
    Group, // group box (a page frame)
    Button, // push button with a caption and an optional icon
    IconButton, // small icon-only button named by its tool tip
};

struct Control {
    int id;
    Kind kind;
    const char* key = nullptr; // caption key; none: the caption is fixed or empty
    const char* section = nullptr; // none: the page's section
    const char* fixed = nullptr; // a caption fixed in the program
    int icon = 0; // icon resource of a button
    const char* tip = nullptr; // a tool tip fixed in the program
    int buddy = 0; // for a label: the control it names
};

// Makes the controls of the table as children of parent and registers them on page.
void createControls(CDialog& page, QWidget* parent, std::span<const Control> controls);
// A two-column form of the table's labels, edits, combos and check boxes in table order:
// a label and its buddy share a row, anything else takes a row of its own. Group boxes
// and buttons are left to the page.
QGridLayout* formLayout(CDialog& page, std::span<const Control> controls);
// Sets every caption and tool tip of the table; keys without a section of their own are
// read from defaultSection. A missing key gives an empty caption.
void loadCaptions(CDialog& page, CIniFile& ini, std::span<const Control> controls, const char* defaultSection);

// The language file every window reads its captions from.
void openLanguageFile(CIniFile& ini);

} // namespace kit
