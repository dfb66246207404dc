// The kit's widget helpers on real widgets: key-rule tables acting on a page's controls,
// range-checked cells, the row commands of a table, the control table and the scrolling
// form.
#include "WidgetInput.h"
#include "link/IniFile.h"
#include "link/TextCoding.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/FormScroller.h"
#include "pages/kit/KeyRules.h"
#include "pages/kit/RowCommands.h"
#include "platform/Dialog.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <gmock/gmock.h>

namespace
{

// Control ids shared by the control table, the key rules and the checks below.
enum { kChk = 1018, kEdit = 1308, kCombo = 1612, kLabel = 1222, kReload = 1420, kTitle = 1281 };

// Each entry names its caption key; kTitle reads its caption from section TABS instead of the
// page's. The label's buddy puts it beside kEdit in the grid, and the icon button gets its picture
// and tip but no place in the layout.
constexpr kit::Control kControls[] = {
    { .id = kTitle, .kind = kit::Kind::Group, .key = "PAGE_BASIC", .section = "TABS" },
    { .id = kChk, .kind = kit::Kind::Check, .key = "DAS" },
    { .id = kLabel, .kind = kit::Kind::Label, .key = "SP", .buddy = kEdit },
    { .id = kEdit, .kind = kit::Kind::Edit },
    { .id = kCombo, .kind = kit::Kind::Combo },
    { .id = kReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
};

struct Page : ::testing::Test {
    Page()
    {
        // Controls are made before formLayout; the combo items are added afterwards, since
        // kCombo's entry gives none.
        kit::createControls(page, &page, kControls);
        page.setLayout(kit::formLayout(page, kControls));
        for (const char* item : { "12h", "24h", "none" })
            page.ComboAddString(kCombo, QString::fromLatin1(item));
    }
    CDialog page;
};

} // namespace

TEST_F(Page, ControlTableMakesRegistersLaysOutAndCaptions)
{
    ASSERT_NE(page.GetDlgItemAs<QCheckBox>(kChk), nullptr);
    ASSERT_NE(page.GetDlgItemAs<QLineEdit>(kEdit), nullptr);
    ASSERT_NE(page.GetDlgItemAs<QToolButton>(kReload), nullptr);
    EXPECT_EQ(page.GetDlgItemAs<QLabel>(kLabel)->buddy(), page.GetDlgItem(kEdit));
    auto* grid = qobject_cast<QGridLayout*>(page.layout());
    ASSERT_NE(grid, nullptr);
    // getItemPosition fills in the grid cell kEdit occupies.
    int row = -1, col = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(page.GetDlgItem(kEdit)), &row, &col, &rs, &cs);
    EXPECT_EQ(row, 1); // beside its label, under the check box
    EXPECT_EQ(col, 1);
    EXPECT_EQ(grid->indexOf(page.GetDlgItem(kReload)), -1); // buttons are the page's to place

    // The captions file is written to a temporary dir and read through CIniFile; each key is
    // looked up in section PageMainParams unless the entry names another section.
    QTemporaryDir dir;
    QFile file(dir.filePath("gsm.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[PageMainParams]\nDAS=Daily report\nSP=Time service\n[TABS]\nPAGE_BASIC=Basic\n");
    file.close();
    CIniFile ini;
    ini.SetFileName(file.fileName());
    kit::loadCaptions(page, ini, kControls, "PageMainParams");
    EXPECT_EQ(page.GetDlgItemText(kChk), "Daily report");
    EXPECT_EQ(page.GetDlgItemText(kLabel), "Time service");
    EXPECT_EQ(page.GetDlgItemText(kTitle), "Basic");
    // The tip from the table is part of the button's tool tip.
    EXPECT_TRUE(page.GetDlgItem(kReload)->toolTip().contains("Reload"));
    EXPECT_FALSE(kit::icon(kit::kIconReload).isNull());
    // An unknown id still yields a non-null icon.
    EXPECT_FALSE(kit::icon(99999).isNull());
}

TEST_F(Page, KeyRulesFirstMatchOrEveryKey)
{
    // A rule's third field is the control it acts on, or for Call the id handed to the handler;
    // the fourth is the byte, counted from the start of the whole line, where its value is read;
    // Select adds -1 to the number it reads.
    static constexpr kit::KeyRule rules[] = {
        { "$DAS 0", kit::Act::Uncheck, kChk },
        { "$DAS 1", kit::Act::Check, kChk },
        { "$CSQLOW ", kit::Act::Text, kEdit, 8 },
        { "$FWDSMS ", kit::Act::CheckByte, kChk, 8 },
        { "$SYS_TIME ", kit::Act::Select, kCombo, 10, wire::Coding::Plain, -1 },
        { "$PRIOSYS", kit::Act::Call, 7 },
    };
    // Match::First acts on the first rule whose key is in the line and returns 1.
    EXPECT_EQ(kit::applyKeyRules(page, LineView("$DAS 1"), rules, kit::Match::First), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(kChk), 1);
    // the first key found wins: "$CSQLOW " is not read
    EXPECT_EQ(kit::applyKeyRules(page, LineView("$DAS 0 $CSQLOW 9"), rules, kit::Match::First), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(kChk), 0);
    EXPECT_EQ(page.GetDlgItemText(kEdit), "");
    // Match::Every acts on each rule whose key is found, here "$DAS 1" and "$CSQLOW ", and returns
    // how many acted.
    EXPECT_EQ(kit::applyKeyRules(page, LineView("$DAS 1 $CSQLOW 9"), rules, kit::Match::Every), 2);
    EXPECT_EQ(page.GetDlgItemText(kEdit), "CSQLOW 9"); // from byte 8 of the whole line
    // short lines: an empty text, a NUL byte (the box is cleared)
    kit::applyKeyRules(page, LineView("$CSQLOW "), rules, kit::Match::First);
    // "$CSQLOW " is 8 bytes long, so byte 8 is past its end and the edit gets empty text.
    EXPECT_EQ(page.GetDlgItemText(kEdit), "");
    page.CheckDlgButton(kChk, 1);
    // CheckByte reads the byte at 8; on "$FWDSMS " that lies past the text, and the box ends
    // unchecked.
    kit::applyKeyRules(page, LineView("$FWDSMS "), rules, kit::Match::First);
    EXPECT_EQ(page.IsDlgButtonChecked(kChk), 0);
    // "$SYS_TIME 2" selects index 1; 9 less 1 is past the three items, which leaves no selection.
    kit::applyKeyRules(page, LineView("$SYS_TIME 2"), rules, kit::Match::First);
    EXPECT_EQ(page.ComboGetCurSel(kCombo), 1);
    kit::applyKeyRules(page, LineView("$SYS_TIME 9"), rules, kit::Match::First);
    EXPECT_EQ(page.ComboGetCurSel(kCombo), -1);

    QList<QByteArray> called;
    // A Call rule acts only through the handler, which gets the rule and the whole line;
    // "$PRIOSYS" is 8 bytes, so from(8) is the value.
    const kit::KeyHandler handler = [&](const kit::KeyRule& rule, const LineView& line) {
        EXPECT_EQ(rule.id, 7);
        called.append(line.from(8).toByteArray());
    };
    EXPECT_EQ(kit::applyKeyRules(page, LineView("$PRIOSYS08 1FFFF"), rules, kit::Match::First, handler), 1);
    EXPECT_THAT(called, ::testing::ElementsAre("08 1FFFF"));
    // A line with no key gives 0 and does not call the handler.
    EXPECT_EQ(kit::applyKeyRules(page, LineView("nothing here"), rules, kit::Match::Every, handler), 0);
}

// A cell set to the text it shows is left alone without asking the item; whatever the
// cell held before, it ends as the list's own setter leaves it, and a change is signalled
// exactly when that setter signals one.
TEST(KitCellsTest, ACellSetToWhatItShowsEndsAsTheListsOwnSetterLeavesIt)
{
    // Each list has two columns and one row, so cell (0, 1) holds no item until something writes
    // it.
    const auto makeList = [] {
        auto list = std::make_unique<CListCtrl>();
        list->InsertColumn(0, QStringLiteral("0"), LVCFMT_LEFT, 40);
        list->InsertColumn(1, QStringLiteral("1"), LVCFMT_LEFT, 40);
        list->InsertItem(0, QStringLiteral("row"));
        return list;
    };
    struct Case {
        const char* what;
        QVariant before; // invalid: no item in the cell yet
        QString text;
    } cases[] = {
        { "no item", QVariant(), QStringLiteral("O") },
        { "same text", QVariant(QStringLiteral("O")), QStringLiteral("O") },
        { "other text", QVariant(QStringLiteral("X")), QStringLiteral("O") },
        { "a number that reads the same", QVariant(5), QStringLiteral("5") },
        { "empty for null", QVariant(QString()), QStringLiteral("") },
    };
    for (const Case& c : cases) {
        auto viaKit = makeList();
        auto viaList = makeList();
        for (CListCtrl* list : { viaKit.get(), viaList.get() }) {
            // A seeded cell is made by SetItemText and then given the raw display value, which may
            // be a number or a null string rather than text.
            if (c.before.isValid()) {
                list->SetItemText(0, 1, QStringLiteral("seed"));
                list->item(0, 1)->setData(Qt::DisplayRole, c.before);
            }
        }
        int kitChanges = 0;
        int listChanges = 0;
        // Change signals are counted on both models, so setCell must signal exactly as often as
        // SetItemText.
        QObject::connect(viaKit->model(), &QAbstractItemModel::dataChanged, [&] { ++kitChanges; });
        QObject::connect(viaList->model(), &QAbstractItemModel::dataChanged, [&] { ++listChanges; });
        EXPECT_TRUE(kit::setCell(*viaKit, 0, 1, c.text)) << c.what;
        EXPECT_TRUE(viaList->SetItemText(0, 1, c.text)) << c.what;
        const QVariant got = viaKit->item(0, 1)->data(Qt::DisplayRole);
        const QVariant expected = viaList->item(0, 1)->data(Qt::DisplayRole);
        // The type is compared as well as the value, so a value that reads the same but has
        // another type counts as different.
        EXPECT_EQ(got.metaType(), expected.metaType()) << c.what;
        EXPECT_EQ(got, expected) << c.what;
        EXPECT_EQ(kitChanges, listChanges) << c.what;
    }
}

TEST(KitCellsTest, IndexesFromTheDeviceAreCheckedMasksSpreadAndBlank)
{
    CListCtrl list;
    for (int c = 0; c < 5; ++c)
        list.InsertColumn(c, QString::number(c), LVCFMT_LEFT, 40);
    for (int r = 0; r < 3; ++r)
        list.InsertItem(r, QStringLiteral("CS%1").arg(r));

    EXPECT_TRUE(kit::setCell(list, 2, 1, "x"));
    // Rows are qint64; 4294967296 is 2 to the 32nd, which would become 0 if cut to 32 bits, and it
    // is refused like -1 and 3.
    for (qint64 row : { qint64(-1), qint64(3), qint64(4294967296) })
        EXPECT_FALSE(kit::setCell(list, row, 1, "bad")) << row;
    // Column 5 is past the five columns 0 to 4.
    EXPECT_FALSE(kit::setCell(list, 0, 5, "bad"));
    EXPECT_EQ(list.GetItemText(0, 1), "");

    // Bit i of the mask goes to column 1 + i, "O" when set and "X" when clear: 0b1011 gives O, O,
    // X, O across columns 1 to 4; readMask reads the same columns back into bits.
    kit::showMask(list, 1, 0b1011, 1, 4);
    EXPECT_EQ(list.GetItemText(1, 1), "O");
    EXPECT_EQ(list.GetItemText(1, 3), "X");
    EXPECT_EQ(list.GetItemText(1, 4), "O");
    EXPECT_EQ(kit::readMask(list, 1, 1, 4), 0b1011u);
    // "o" in column 2 clears bit 1: 0b1011 becomes 0b1001.
    list.SetItemText(1, 2, "o"); // only exactly "O" is on
    EXPECT_EQ(kit::readMask(list, 1, 1, 4), 0b1001u);
    // Row 7 does not exist, so row 2 still has no marks and reads 0.
    kit::showMask(list, 7, 0xF, 1, 4); // no such row: nothing
    EXPECT_EQ(kit::readMask(list, 2, 1, 4), 0u);

    // Columns 1 to 4 of every row are emptied; the row labels in column 0 stay.
    kit::blank(list, 1, 4);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(list.GetItemText(r, 0), QStringLiteral("CS%1").arg(r));
        for (int c = 1; c < 5; ++c)
            EXPECT_EQ(list.GetItemText(r, c), "");
    }
    // cellNumber reads the number at the start of a cell after spaces; an empty cell gives 0.
    EXPECT_EQ(kit::cellNumber(" 3: Pulse"), 3);
    EXPECT_EQ(kit::cellNumber(""), 0);

    // selectedRow gives -1 with nothing selected, and also when the selected row is not below the
    // limit: row 2 passes with 3 but not with 2.
    EXPECT_EQ(kit::selectedRow(list, 3), -1);
    list.SelectItem(2);
    EXPECT_EQ(kit::selectedRow(list, 3), 2);
    EXPECT_EQ(kit::selectedRow(list, 2), -1);
}

TEST(KitRowCommandsTest, DoubleClickPostsTheEditCommandAndTheMenuItsItems)
{
    CDialog page;
    auto* list = page.RegisterControl(4001, new CListCtrl(&page));
    list->resize(300, 200);
    list->InsertColumn(0, "No", LVCFMT_LEFT, 100);
    list->InsertItem(0, "CS0");
    QList<int> commands;
    // The mapped commands only record their ids, so the list shows which commands reached the page
    // and in what order.
    page.MapCommand(pagectl::kRowEdit, [&] { commands.append(pagectl::kRowEdit); });
    page.MapCommand(pagectl::kRowDelete, [&] { commands.append(pagectl::kRowDelete); });
    kit::RowCommands rows(page, *list);
    // The page is shown so the list has a laid-out viewport to click in.
    page.show();

    const QPoint cell = list->GetSubItemRect(0, 0).center();
    // A double click on a cell posts kRowEdit rather than calling it, so the page gets it only
    // once events are processed.
    input::doubleClick(list->viewport(), cell);
    EXPECT_TRUE(commands.isEmpty()); // posted, not called
    QApplication::processEvents();
    EXPECT_THAT(commands, ::testing::ElementsAre(pagectl::kRowEdit));

    // no items yet: a right click opens nothing
    input::press(list->viewport(), cell, Qt::RightButton);
    // openedMenu is null when no menu opened.
    EXPECT_EQ(rows.openedMenu(), nullptr);
    // setMenu takes command and text pairs; the next right click opens a menu with one action per
    // pair.
    rows.setMenu({ { pagectl::kRowDelete, "Delete" } });
    input::press(list->viewport(), cell, Qt::RightButton);
    QMenu* menu = rows.openedMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Delete");
    // Triggering the action posts kRowDelete; closing the menu and processing events delivers it
    // after kRowEdit.
    menu->actions()[0]->trigger();
    menu->close();
    QApplication::processEvents();
    EXPECT_THAT(commands, ::testing::ElementsAre(pagectl::kRowEdit, pagectl::kRowDelete));
}

TEST(KitFormScrollerTest, ContentsScrollWhenThePageIsSmaller)
{
    CDialog page;
    // The scroller gives the page a content widget; the form is built inside content() and setup
    // is called once it is filled.
    kit::FormScroller scroller(page);
    auto* grid = new QGridLayout(scroller.content());
    for (int i = 0; i < 20; ++i)
        grid->addWidget(new QLineEdit(scroller.content()), i, 0);
    scroller.setup();
    // 150 pixels is less than twenty edits need, so the vertical bar gets a maximum above 0.
    page.resize(200, 150);
    page.show();
    QApplication::processEvents();
    QScrollBar* v = scroller.bar(Qt::Vertical);
    ASSERT_GT(v->maximum(), 0);
    // LineDown moves by one single step and stops at the maximum; Bottom jumps straight to the
    // maximum.
    scroller.scroll(Qt::Vertical, kit::FormScroller::LineDown);
    EXPECT_EQ(scroller.position(Qt::Vertical), v->singleStep());
    scroller.scroll(Qt::Vertical, kit::FormScroller::Bottom);
    EXPECT_EQ(scroller.position(Qt::Vertical), v->maximum());
    scroller.scroll(Qt::Vertical, kit::FormScroller::LineDown);
    EXPECT_EQ(scroller.position(Qt::Vertical), v->maximum());
    // ThumbPosition with 3 leaves the position where it was, while ThumbTrack moves it to the
    // given 40.
    scroller.scroll(Qt::Vertical, kit::FormScroller::ThumbPosition, 3);
    EXPECT_EQ(scroller.position(Qt::Vertical), v->maximum());
    scroller.scroll(Qt::Vertical, kit::FormScroller::ThumbTrack, 40);
    EXPECT_EQ(scroller.position(Qt::Vertical), 40);
    scroller.scroll(Qt::Horizontal, kit::FormScroller::Top);
    EXPECT_EQ(scroller.position(Qt::Horizontal), 0);
    // the contents really move
    EXPECT_EQ(scroller.content()->y(), -40);
}

TEST(KitFormScrollerTest, NoScrollBarsWhenTheContentsFit)
{
    CDialog page;
    kit::FormScroller scroller(page);
    auto* grid = new QGridLayout(scroller.content());
    for (int i = 0; i < 5; ++i)
        grid->addWidget(new QLineEdit(scroller.content()), i, 0);
    scroller.setup();
    // The page gets 40 pixels more than the contents' minimum size each way, so no bar is needed
    // and the vertical maximum stays 0.
    const QSize needed = scroller.content()->minimumSizeHint();
    page.resize(needed + QSize(40, 40));
    page.show();
    QApplication::processEvents();
    EXPECT_FALSE(scroller.bar(Qt::Vertical)->isVisible());
    EXPECT_FALSE(scroller.bar(Qt::Horizontal)->isVisible());
    EXPECT_EQ(scroller.bar(Qt::Vertical)->maximum(), 0);
}

// Pages are set up hidden and laid out when first shown: what the user then sees is
// what a form set up in view shows.
TEST(KitFormScrollerTest, AFormSetUpHiddenShowsAsOneSetUpInView)
{
    // Twenty caption and edit rows in a 180 by 150 page, more than fits, so the form scrolls.
    const auto build = [](CDialog& page, kit::FormScroller& scroller) {
        auto* grid = new QGridLayout(scroller.content());
        for (int i = 0; i < 20; ++i) {
            grid->addWidget(new QLabel(QStringLiteral("Caption number %1").arg(i), scroller.content()), i, 0);
            grid->addWidget(new QLineEdit(scroller.content()), i, 1);
        }
        page.resize(180, 150);
    };
    // late is set up before its page is first shown and early after; both must end with the same
    // content size, bar ranges, bar visibility and label geometry.
    CDialog hidden;
    kit::FormScroller late(hidden);
    build(hidden, late);
    late.setup();
    QApplication::processEvents();
    hidden.show();
    QApplication::processEvents();

    CDialog shown;
    kit::FormScroller early(shown);
    build(shown, early);
    shown.show();
    QApplication::processEvents();
    early.setup();
    QApplication::processEvents();

    EXPECT_EQ(late.content()->size(), early.content()->size());
    for (int orientation : { Qt::Horizontal, Qt::Vertical }) {
        EXPECT_EQ(late.bar(orientation)->maximum(), early.bar(orientation)->maximum()) << orientation;
        EXPECT_EQ(late.bar(orientation)->isVisible(), early.bar(orientation)->isVisible()) << orientation;
    }
    // Both forms are built by the same code, so labels at the same index are the same caption.
    const auto labels = late.content()->findChildren<QLabel*>();
    const auto others = early.content()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), others.size());
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i]->geometry(), others[i]->geometry()) << i;
}
