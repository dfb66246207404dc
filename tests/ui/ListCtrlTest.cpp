#include "ui/ListCtrl.h"

#include "WidgetInput.h"
#include "ui/Metrics.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gmock/gmock.h>
#include <optional>

namespace
{

// Three columns and four rows, as a page builds its table.
struct PhoneList : ::testing::Test {
    PhoneList()
    {
        list.resize(400, 200);
        list.InsertColumn(0, "No", LVCFMT_LEFT, 60);
        list.InsertColumn(1, "Phone", LVCFMT_LEFT, 160);
        list.InsertColumn(2, "Name", LVCFMT_LEFT, 0);
        for (int r = 0; r < 4; ++r) {
            list.InsertItem(r, QStringLiteral("CS%1").arg(r), r == 0 ? 1 : 0);
            list.SetItemText(r, 1, QStringLiteral("13%1").arg(r));
        }
    }
    QPoint cellCentre(int row, int column) const { return list.GetSubItemRect(row, column).center(); }

    CListCtrl list;
};

} // namespace

TEST_F(PhoneList, CellsColumnsAndRowsAnswerAsPagesExpect)
{
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetItemText(2, 0), "CS2");
    EXPECT_EQ(list.GetItemText(2, 1), "132");
    EXPECT_EQ(list.GetItemText(2, 2), ""); // never written
    EXPECT_EQ(list.GetColumnHeading(1), "Phone");
    // A width of 0 keeps the column, present but not visible.
    EXPECT_EQ(list.GetColumnWidth(2), 0);
    EXPECT_TRUE(list.SetItemText(3, 2, "Ann"));
    EXPECT_EQ(list.GetItemText(3, 2), "Ann");

    // Outside the rows and columns nothing is written and nothing is read.
    EXPECT_FALSE(list.SetItemText(4, 1, "x"));
    EXPECT_FALSE(list.SetItemText(0, 3, "x"));
    EXPECT_FALSE(list.SetItemText(-1, 0, "x"));
    EXPECT_EQ(list.GetItemText(9, 1), "");
    EXPECT_EQ(list.GetItemText(0, -1), "");
    EXPECT_FALSE(list.SetItemData(4, 7));
    EXPECT_EQ(list.GetItemData(-1), 0u);

    // Insertion past the end appends; a negative position is refused.
    EXPECT_EQ(list.InsertItem(99, "CS4"), 4);
    EXPECT_EQ(list.InsertItem(-1, "no"), -1);
    EXPECT_EQ(list.InsertColumn(10, "Extra", LVCFMT_RIGHT), 3);
    EXPECT_EQ(list.GetColumnWidth(3), 0); // no width given: none yet
    EXPECT_EQ(list.GetColumnFormat(3), LVCFMT_RIGHT);
    EXPECT_EQ(list.InsertColumn(-1, "no"), -1);
}

TEST_F(PhoneList, RowsKeepTheirDataImageAndStateUntilDeleted)
{
    EXPECT_EQ(list.GetItemImage(0), 1);
    EXPECT_EQ(list.GetItemImage(1), 0);
    EXPECT_EQ(list.GetItemData(2), 0u);
    list.SetItemData(2, 2);
    list.SetItemState(2, LVIS_CUT, LVIS_CUT);
    EXPECT_EQ(list.GetItemState(2, LVIS_CUT | LVIS_SELECTED), LVIS_CUT);

    // Deleting a row moves the later rows up with everything they hold.
    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 0), "CS2");
    EXPECT_EQ(list.GetItemData(1), 2u);
    EXPECT_EQ(list.GetItemState(1, LVIS_CUT), LVIS_CUT);
    EXPECT_FALSE(list.DeleteItem(3));

    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetColumnCount(), 3); // the columns stay
}

TEST_F(PhoneList, SelectionGivesTheRowAnEditorOrDeleteActsOn)
{
    EXPECT_EQ(list.GetFirstSelectedItem(), -1);
    EXPECT_EQ(list.GetSelectedCount(), 0);

    list.SelectItem(2);
    EXPECT_EQ(list.GetFirstSelectedItem(), 2);
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);

    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 2);
    EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), 3);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);
    list.SetItemState(2, 0, LVIS_SELECTED);
    EXPECT_EQ(list.GetFirstSelectedItem(), 3);

    // A single-selection list keeps one selected row.
    list.SetSingleSelection(true);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetFirstSelectedItem(), 0);
    EXPECT_EQ(list.GetSelectedCount(), 1);

    list.SelectItem(-1);
    EXPECT_EQ(list.GetFirstSelectedItem(), -1);
}

TEST_F(PhoneList, ClicksSelectAndReportDoubleAndRightClicksAnywhere)
{
    list.show();
    int doubles = 0;
    int rights = 0;
    QObject::connect(&list, &CListCtrl::listDoubleClicked, [&] { ++doubles; });
    QObject::connect(&list, &CListCtrl::listRightClicked, [&] { ++rights; });

    input::press(list.viewport(), cellCentre(1, 1));
    EXPECT_EQ(list.GetFirstSelectedItem(), 1);
    input::doubleClick(list.viewport(), cellCentre(1, 1));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(list.GetFirstSelectedItem(), 1);

    // A right click selects the row under it before the page shows its menu.
    input::press(list.viewport(), cellCentre(3, 0), Qt::RightButton);
    ASSERT_EQ(rights, 1);
    EXPECT_EQ(list.GetFirstSelectedItem(), 3);

    // Below the last row: still reported; the page then finds no selected row.
    const QPoint below(20, list.GetItemRect(3).bottom() + 20);
    input::doubleClick(list.viewport(), below);
    EXPECT_EQ(doubles, 2);
    EXPECT_EQ(list.GetFirstSelectedItem(), -1);
}

TEST_F(PhoneList, ImagesShowFromTheImageListAndSubItemImagesOnlyWhenAsked)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    list.SetImageList({ QIcon(red), QIcon(blue) });
    EXPECT_FALSE(list.item(0, 0)->icon().isNull());
    EXPECT_EQ(list.item(0, 0)->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));

    list.SetItemImage(1, 0, 1);
    EXPECT_EQ(list.GetItemImage(1, 1), 0);
    EXPECT_TRUE(list.item(1, 1)->icon().isNull());
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
    EXPECT_FALSE(list.item(1, 1)->icon().isNull());
    EXPECT_TRUE(list.showGrid());

    list.SetItemImage(0, -1);
    EXPECT_TRUE(list.item(0, 0)->icon().isNull());
}

// A table built in a column batch is laid out as one built column by column: the same
// heading size before it is ever shown (pages size their hidden lists from it), the same
// answers when a hidden one is asked where its rows are (a hidden list is laid out only
// then or when shown), the same viewport and scroll ranges once shown.
TEST(ListCtrlColumnBatch, LaysOutAsColumnByColumnOnceItEnds)
{
    const auto build = [](CListCtrl& list, bool batched) {
        list.resize(300, 200);
        std::optional<CListCtrl::ColumnBatch> batch;
        if (batched)
            batch.emplace(list);
        for (int c = 0; c < 12; ++c)
            list.InsertColumn(
                c, c == 5 ? QStringLiteral("Two\nlines") : QStringLiteral("Col%1").arg(c), LVCFMT_LEFT, 50);
        for (int r = 0; r < 30; ++r)
            list.InsertItem(r, QString::number(r));
    };
    CListCtrl plain;
    CListCtrl batched;
    build(plain, false);
    build(batched, true);
    EXPECT_EQ(batched.horizontalHeader()->sizeHint(), plain.horizontalHeader()->sizeHint());
    EXPECT_EQ(batched.GetItemRect(3), plain.GetItemRect(3));
    EXPECT_GT(plain.horizontalHeader()->height(), plain.fontMetrics().height());
    EXPECT_EQ(batched.horizontalHeader()->geometry(), plain.horizontalHeader()->geometry());
    EXPECT_EQ(batched.viewport()->geometry().top(), plain.viewport()->geometry().top());
    // Scrolled while hidden: as far as a list laid out at the end of its batch (asked
    // where its rows are at once).
    CListCtrl eager;
    build(eager, true);
    eager.GetTopIndex();
    CListCtrl scrolled;
    build(scrolled, true);
    for (CListCtrl* list : { &eager, &scrolled })
        list->EnsureVisible(25);
    EXPECT_GT(eager.verticalScrollBar()->value(), 0);
    EXPECT_EQ(scrolled.verticalScrollBar()->value(), eager.verticalScrollBar()->value());
    EXPECT_EQ(scrolled.GetTopIndex(), eager.GetTopIndex());

    // Another hidden table, never asked, lays itself out when shown.
    CListCtrl shownLater;
    build(shownLater, true);
    for (CListCtrl* list : { &plain, &batched, &shownLater })
        list->show();
    EXPECT_EQ(shownLater.horizontalHeader()->geometry(), plain.horizontalHeader()->geometry());
    EXPECT_EQ(shownLater.viewport()->geometry(), plain.viewport()->geometry());
    EXPECT_EQ(shownLater.verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum());
    EXPECT_EQ(batched.viewport()->geometry(), plain.viewport()->geometry());
    EXPECT_EQ(batched.horizontalScrollBar()->maximum(), plain.horizontalScrollBar()->maximum());
    EXPECT_EQ(batched.verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum());
    EXPECT_EQ(batched.GetCountPerPage(), plain.GetCountPerPage());
}

TEST(ListCtrlSizes, ADeclaredWidthIsTheLeastAColumnGets)
{
    CListCtrl list;
    QFont font = list.font();
    font.setPointSizeF(9);
    list.setFont(font);
    list.horizontalHeader()->setFont(font);
    const QString longHeading = QStringLiteral("A heading much wider than its column");
    list.InsertColumn(0, "No", LVCFMT_LEFT, 60);
    list.InsertColumn(1, longHeading, LVCFMT_LEFT, 40);
    list.InsertColumn(2, "", LVCFMT_LEFT, 1); // a placeholder column
    list.InsertColumn(3, "Hidden", LVCFMT_LEFT, 0);
    EXPECT_EQ(list.GetColumnWidth(0), 60); // the templates' font: the template's width
    EXPECT_GT(list.GetColumnWidth(1), QFontMetrics(font).horizontalAdvance(longHeading));
    EXPECT_EQ(list.GetColumnWidth(2), 1);
    EXPECT_EQ(list.GetColumnWidth(3), 0);

    // A larger font widens the columns in proportion; hidden ones stay hidden.
    CListCtrl large;
    font.setPointSizeF(12);
    large.horizontalHeader()->setFont(font);
    large.InsertColumn(0, "No", LVCFMT_LEFT, 60);
    large.InsertColumn(1, "Hidden", LVCFMT_LEFT, 0);
    EXPECT_EQ(large.GetColumnWidth(0), 80);
    EXPECT_EQ(large.GetColumnWidth(1), 0);
}

// Headings are measured once per font and text: the same heading in another font (a
// user's larger or bold one) must get that font's width, not the one measured before.
TEST(ListCtrlSizes, TheSameHeadingInEachFontGetsThatFontsWidth)
{
    const QString heading = QStringLiteral("Action when the event ends");
    QFont base = QApplication::font();
    base.setPointSizeF(9);
    struct Case {
        const char* what;
        QFont font;
    };
    QFont bold = base;
    bold.setBold(true);
    QFont italic = base;
    italic.setItalic(true);
    QFont large = base;
    large.setPointSizeF(14);
    const Case cases[]
        = { { "9 pt", base }, { "bold", bold }, { "italic", italic }, { "14 pt", large }, { "9 pt again", base } };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            CListCtrl list;
            list.horizontalHeader()->setFont(c.font);
            list.InsertColumn(0, heading, LVCFMT_LEFT, 10);
            const int fresh = QFontMetrics(c.font).horizontalAdvance(heading);
            EXPECT_EQ(list.GetColumnWidth(0), fresh + metrics::headingPadding(*list.horizontalHeader()))
                << c.what << ", round " << round;
        }
    }
}

TEST(ListCtrlSizes, AsTallAsItsRowsUpToTheRoomItHas)
{
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* list = new CListCtrl(&page);
    column->addWidget(list, 1);
    list->InsertColumn(0, "No", LVCFMT_LEFT, 60);
    list->InsertColumn(1, "Phone", LVCFMT_LEFT, 300);
    for (int r = 0; r < 6; ++r)
        list->InsertItem(r, QString::number(r));
    page.resize(800, 900);
    page.show();
    QApplication::processEvents();
    // Room to spare stays below the list; every row shows with no scroll bar.
    const int rows = list->horizontalHeader()->height() + list->verticalHeader()->length();
    EXPECT_LT(list->height(), 900 / 2);
    EXPECT_GE(list->viewport()->height() + list->horizontalHeader()->height(), rows);
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());

    // Rows that arrive later make it taller.
    for (int r = 6; r < 12; ++r)
        list->InsertItem(r, QString::number(r));
    QApplication::processEvents();
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());

    // Narrower and shorter than its rows and columns, it scrolls inside itself, its bars
    // within the page.
    page.resize(200, 150);
    QApplication::processEvents();
    EXPECT_TRUE(list->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_LE(list->geometry().right(), page.width() - 1);
    EXPECT_LE(list->geometry().bottom(), page.height() - 1);
}

// Most tables are filled on pages not yet shown, and a hidden list lays itself out and
// fits its columns to their headings only when shown or asked. Filled that way, column by
// column with no batch, it must end as a list filled on screen: the same widths (headings
// wider than their template widths included, after columns inserted before them, deleted
// and set by hand), heading, cells, checks, colours, selection and scrolling.
TEST(ListCtrlHidden, FilledHiddenIsAsFilledOnScreen)
{
    const QString wide = QStringLiteral("测试项目: a heading far wider than its column");
    const auto fill = [&](CListCtrl& list) {
        list.InsertColumn(0, "No", LVCFMT_LEFT, 30);
        list.InsertColumn(1, wide, LVCFMT_LEFT, 40);
        list.InsertColumn(2, "Gone", LVCFMT_LEFT, 50);
        list.InsertColumn(3, "Set by hand", LVCFMT_RIGHT, 20);
        list.InsertColumn(1, "Put before", LVCFMT_LEFT, 10);
        list.InsertColumn(5, "", LVCFMT_LEFT, 25);
        list.InsertColumn(6, "Unset", LVCFMT_LEFT);
        list.DeleteColumn(3); // "Gone"
        list.SetColumnWidth(3, 70); // "Set by hand"
        for (int r = 0; r < 40; ++r) {
            list.InsertItem(r, QString::number(r));
            list.SetItemText(r, 2, QStringLiteral("cell %1").arg(r));
            list.item(r, 0)->setCheckState(r % 3 ? Qt::Unchecked : Qt::Checked);
            if (r % 4 == 0)
                list.item(r, 2)->setForeground(Qt::red);
        }
        list.SetItemState(7, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    };
    CListCtrl onScreen;
    onScreen.resize(300, 200);
    onScreen.show();
    fill(onScreen);
    CListCtrl asked;
    asked.resize(300, 200);
    fill(asked);
    CListCtrl shownLater;
    shownLater.resize(300, 200);
    fill(shownLater);

    ASSERT_GT(onScreen.GetColumnWidth(2), 40 + QFontMetrics(onScreen.font()).horizontalAdvance("a heading far wider"));
    // Asked while hidden, as pages size their lists.
    for (int c = 0; c < onScreen.GetColumnCount(); ++c)
        EXPECT_EQ(asked.GetColumnWidth(c), onScreen.GetColumnWidth(c)) << "column " << c;
    EXPECT_EQ(asked.sizeHint().width(), onScreen.sizeHint().width());
    EXPECT_EQ(asked.minimumSizeHint(), onScreen.minimumSizeHint());
    EXPECT_EQ(asked.horizontalHeader()->sizeHint(), onScreen.horizontalHeader()->sizeHint());

    asked.show();
    shownLater.show();
    QApplication::processEvents();
    for (CListCtrl* list : { &onScreen, &asked, &shownLater })
        list->EnsureVisible(30);
    for (CListCtrl* list : { &asked, &shownLater }) {
        for (int c = 0; c < onScreen.GetColumnCount(); ++c)
            EXPECT_EQ(list->GetColumnWidth(c), onScreen.GetColumnWidth(c)) << "column " << c;
        EXPECT_EQ(list->horizontalHeader()->geometry(), onScreen.horizontalHeader()->geometry());
        EXPECT_EQ(list->viewport()->geometry(), onScreen.viewport()->geometry());
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), onScreen.horizontalScrollBar()->maximum());
        EXPECT_EQ(list->verticalScrollBar()->maximum(), onScreen.verticalScrollBar()->maximum());
        EXPECT_EQ(list->verticalScrollBar()->value(), onScreen.verticalScrollBar()->value());
        EXPECT_EQ(list->GetTopIndex(), onScreen.GetTopIndex());
        EXPECT_EQ(list->GetItemRect(30), onScreen.GetItemRect(30));
        EXPECT_EQ(list->GetFirstSelectedItem(), 7);
        EXPECT_EQ(list->GetItemState(7, LVIS_FOCUSED), unsigned(LVIS_FOCUSED));
        for (int r = 0; r < 40; ++r) {
            for (int c = 0; c < onScreen.GetColumnCount(); ++c) {
                const QTableWidgetItem* mine = list->item(r, c);
                const QTableWidgetItem* theirs = onScreen.item(r, c);
                ASSERT_EQ(mine == nullptr, theirs == nullptr) << r << "," << c;
                if (mine) {
                    EXPECT_EQ(mine->text(), theirs->text());
                    EXPECT_EQ(mine->checkState(), theirs->checkState());
                    EXPECT_EQ(mine->foreground(), theirs->foreground());
                }
            }
        }
    }
}
