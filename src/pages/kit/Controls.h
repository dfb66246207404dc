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
#include <QList>
#include <QString>
#include <initializer_list>
#include <span>

class CDialog;
class CIniFile;
class QGridLayout;
class LazyIconLabel;
class QLabel;
class QHBoxLayout;
class QToolButton;
class QWidget;

namespace kit
{

// Icon resources every page uses.
constexpr int kIconCancel = 173;
constexpr int kIconSave = 174;
constexpr int kIconReload = 231;

// The picture of an icon resource id (its 16 and 32 pixel drawings); a standard picture
// for an id the tool has no picture of.
QIcon icon(int resourceId);

enum class Kind : unsigned char {
    Label, // static text; names its buddy for assistive tools
    Edit, // one-line edit
    ReadOnlyEdit,
    SecretEdit, // one-line edit that shows its text only while it is being edited
    MultiLineEdit, // several lines; CR LF between them in its member
    Check, // check box (its clicks, not its changes by the program, are the user's)
    Radio, // radio button; the buttons of one member form a group
    Combo, // drop-down list
    EditCombo, // combo box with an edit field
    UpDown, // steps the number in its buddy edit within min..max
    Group, // group box (a page frame, or the parent of the controls that name it)
    Button, // push button with a caption and an optional icon
    IconButton, // small icon-only button named by its tool tip
    Icon, // a picture (icon resource icon), 32 x 32
};

struct Control {
    int id;
    Kind kind;
    const char* key = nullptr; // caption key; none: the caption is fixed or empty
    const char* section = nullptr; // none: the page's section
    const char* fixed = nullptr; // a caption fixed in the program
    int icon = 0; // icon resource of a button or picture
    const char* tip = nullptr; // a tool tip fixed in the program
    int buddy = 0; // a label's or check box's control beside it (named by its caption); an up-down's edit
    int parent = 0; // the group box the control sits in; 0: the page body
    bool hidden = false; // hidden at start (the page shows it when it needs it)
    // A combo's items: language keys (read from the caption section), or the texts
    // themselves when fixedItems is set.
    std::span<const char* const> items = {};
    bool fixedItems = false;
    int min = 0; // an up-down's range
    int max = 0;
};

// Makes the controls of the table as children of parent (or of the group box they
// name, which comes earlier in the table) and registers them on page; radio buttons
// that follow each other form one group; controls marked hidden start hidden.
void createControls(CDialog& page, QWidget* parent, std::span<const Control> controls);
// A two-column form of the table's controls that sit in parent (0: the page body), in
// table order: a label or check box and its buddy share a row (an up-down joins its edit), anything
// else takes a row of its own, and a group box that holds controls of the table gets a
// form of its own, across both columns. Buttons, icons and the page's title group are
// left to the page.
QGridLayout* formLayout(CDialog& page, std::span<const Control> controls, int parent = 0);
// Sets every caption and tool tip of the table and fills the combos' items; keys
// without a section of their own are read from defaultSection. A missing key gives an
// empty caption.
void loadCaptions(CDialog& page, CIniFile& ini, std::span<const Control> controls, const char* defaultSection);

// Shows, hides, enables or disables every control of ids.
void show(CDialog& page, std::initializer_list<int> ids, bool show = true);
void enable(CDialog& page, std::initializer_list<int> ids, bool enable = true);

// Blanks controls by kind: a check box or radio button is cleared, an edit emptied, a
// combo left without a selection (an editable one also loses its text).
void clear(CDialog& page, std::initializer_list<int> ids);
void clear(CDialog& page, int id);

// The page's frame: its title group box filling the page, the page's picture at the
// top left and its buttons at the top right (Reload, Save...), and the body below.
// The body scrolls when the page passes a scroller's content as body.
//
//     kit::PageFrame frame(*this, kGroup, kIconPage, { kBtnReload, kBtnSave });
//     kit::createControls(*this, frame.body(), kControls);
//     frame.body()->setLayout(kit::formLayout(*this, kControls));
class PageFrame
{
public:
    // host: where the frame goes, the page itself or a scroller's content.
    PageFrame(CDialog& page, int groupId, int iconId, std::initializer_list<int> buttons, QWidget* host = nullptr);
    QWidget* group() const { return m_group; }
    QWidget* body() const { return m_body; }
    // Puts the registered buttons into the top row, in order; call once they exist.
    void placeButtons();
    // A page whose fields would stretch across a wide window keeps to a column (width in
    // the templates' pixels: it grows with the font).
    void setMaximumContentWidth(int width);
    // Another picture than the icon resource (the page's navigation picture).
    void setPicture(const QIcon& picture);

private:
    CDialog& m_page;
    QWidget* m_group;
    QWidget* m_column;
    QWidget* m_body;
    LazyIconLabel* m_picture;
    QHBoxLayout* m_top;
    QList<int> m_buttons;
};

// The picture a page of the navigation bar shows in its frame: the one its navigation
// item shows (navImage), or the icon resource iconId where the program has no such
// picture.
QIcon navigationPicture(int navImage, int iconId);

// The language file every window reads its captions from.
void openLanguageFile(CIniFile& ini);

} // namespace kit
