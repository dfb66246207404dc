/*
 * Tests a list control that shows a row's cells as a tooltip, gives a tip to any heading that is
 * cut off or out of view, and sorts rows when a heading is clicked; a colour list built on it is
 * tested as well. Row tips join "heading: text" pairs, and tool ids are index plus one. The
 * heading tip rule is checked directly through CToolTipHeaderCtrl::TipRect and then on a live,
 * scrolled header. Sorting orders rows by code-page bytes and only moves rows on screen, so each
 * row keeps its index, data, state and selection. Row colours are kept by position in one table
 * that every colour list shares.
 */
#include "ui/DataTipListCtrl.h"

#include "WidgetInput.h"
#include "ui/ColorListCtrl.h"

#include <QScrollBar>
#include <QToolTip>
#include <gmock/gmock.h>

namespace
{

// The texts of a column from top to bottom as shown.
QStringList shownColumn(const CDataTipListCtrl& list, int column)
{
    // Walks the visual positions from top to bottom and maps each one to its row through the
    // vertical header. The result is the order on screen after a sort, not the row order.
    QStringList texts;
    for (int position = 0; position < list.GetItemCount(); ++position)
        texts << list.GetItemText(list.verticalHeader()->logicalIndex(position), column);
    return texts;
}

// Every column gets a heading tip. A row's first cell is the item text and the others are
// sub-items, so a row with fewer cells than there are headings leaves the rest empty.
void fill(CDataTipListCtrl& list, const QStringList& headings, const QList<QStringList>& rows)
{
    for (int c = 0; c < headings.size(); ++c)
        list.InsertColumnWithTip(c, headings[c], LVCFMT_LEFT, 80);
    for (int r = 0; r < rows.size(); ++r) {
        list.InsertItem(r, rows[r].value(0));
        for (int c = 1; c < rows[r].size(); ++c)
            list.SetItemText(r, c, rows[r][c]);
    }
}

// Centre of a heading in the header viewport's coordinates. sectionViewportPosition takes
// horizontal scrolling into account.
QPoint headingCentre(const CDataTipListCtrl& list, int column)
{
    const QHeaderView* header = list.horizontalHeader();
    return { header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2 };
}

} // namespace

TEST(DataTipListCtrlTest, RowTipListsEveryColumnAsHeadingAndText)
{
    CDataTipListCtrl list;
    fill(list, { "No", "Phone" }, { { "3", "77" }, { "4", "" } });
    QString text;
    // Id 1 is row 0 and id 2 is row 1; id 0 names no row, so no text is given.
    ASSERT_TRUE(list.OnToolNeedText(1, text));
    EXPECT_EQ(text, "No: 3\nPhone: 77");
    ASSERT_TRUE(list.OnToolNeedText(2, text));
    // An empty cell is still listed, with its heading.
    EXPECT_EQ(text, "No: 4\nPhone: ");
    EXPECT_FALSE(list.OnToolNeedText(0, text));

    // Headings are cut to 79 code-page bytes, never inside a double-byte character.
    CDataTipListCtrl cut;
    // The 100 'A's are cut to 79. Each CJK character takes two bytes in the code page, so 79 bytes
    // hold 39 of them, because a 40th would be split.
    fill(cut, { QString(100, u'A'), QString(50, QChar(0x4E2D)) }, { { "1", "2" } });
    ASSERT_TRUE(cut.OnToolNeedText(1, text));
    EXPECT_EQ(text, QString(79, u'A') + ": 1\n" + QString(39, QChar(0x4E2D)) + ": 2");
}

TEST(DataTipListCtrlTest, RowTipShowsOverARowAndNotBelowTheRows)
{
    CDataTipListCtrl list;
    list.resize(300, 200);
    fill(list, { "No", "Phone" }, { { "3", "77" }, { "4", "88" } });
    list.show();
    const QRect second = list.GetItemRect(1);
    QRect area;
    // The hit test returns the row plus one and fills `area` with that row's rectangle. Points
    // below the last row, right of the two 80-wide columns, or left of the control give -1, as
    // does an empty list.
    EXPECT_EQ(list.OnToolHitTest(second.center(), &area), 2);
    EXPECT_EQ(area, second);
    EXPECT_EQ(list.OnToolHitTest(QPoint(10, second.bottom() + 10)), -1);
    EXPECT_EQ(list.OnToolHitTest(QPoint(170, second.center().y())), -1); // right of the last column
    EXPECT_EQ(list.OnToolHitTest(QPoint(-5, 5)), -1);

    // hover reports whether a tooltip appeared at that point.
    EXPECT_TRUE(input::hover(list.viewport(), second.center()));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_THAT(QToolTip::text().toStdString(), ::testing::HasSubstr("Phone: 88"));
    EXPECT_FALSE(input::hover(list.viewport(), QPoint(10, second.bottom() + 10)));

    CDataTipListCtrl empty;
    EXPECT_EQ(empty.OnToolHitTest(QPoint(5, 5)), -1);
}

TEST(DataTipListCtrlTest, RowTipIsPlainTextWhateverTheCellsHold)
{
    CDataTipListCtrl list;
    list.resize(300, 200);
    // The cell holds HTML; the tip must show it escaped rather than render it.
    fill(list, { "No", "Name" }, { { "1", "<b>bold</b><img src=x>" } });
    list.show();
    ASSERT_TRUE(input::hover(list.viewport(), list.GetItemRect(0).center()));
    EXPECT_THAT(QToolTip::text().toStdString(), ::testing::HasSubstr("&lt;b&gt;bold&lt;/b&gt;"));
}

TEST(DataTipListCtrlTest, HeadingTipRectangleRule)
{
    // Columns and the visible right edge in one coordinate system; heights of 20.
    struct Case {
        const char* name;
        int left, right, textWidth, format, clientRight;
        QRect expected;
    };
    // Worked example: for a column from 0 to 100, a text of 89 is wider than 100 - 12 = 88, so the
    // tip spans 8 to 92. A 20-wide column is too narrow to trim, so its whole span is used. A
    // right-aligned heading ends at 344, so a right edge of 345 fits and 343 does not.
    const Case cases[] = {
        { "fits: no tip", 0, 100, 50, LVCFMT_LEFT, 300, {} },
        { "wider than the column less 12: whole column less 8 each end", 0, 100, 89, LVCFMT_LEFT, 300,
            QRect(8, 0, 84, 20) },
        { "exactly the column less 12 still fits", 0, 100, 88, LVCFMT_LEFT, 300, {} },
        { "narrow column: no ends taken off", 10, 30, 40, LVCFMT_LEFT, 300, QRect(10, 0, 20, 20) },
        { "starts left of the view: right end trimmed", -20, 80, 30, LVCFMT_LEFT, 300, QRect(-20, 0, 92, 20) },
        { "runs past the right edge: left end trimmed", 250, 350, 40, LVCFMT_LEFT, 280, QRect(258, 0, 92, 20) },
        { "right-aligned heading ends 6 in: fits", 250, 350, 40, LVCFMT_RIGHT, 345, {} },
        { "right-aligned heading past the edge", 250, 350, 40, LVCFMT_RIGHT, 343, QRect(258, 0, 92, 20) },
        { "centred heading inside the view", 0, 100, 40, LVCFMT_CENTER, 300, {} },
        { "centred heading whose start is off the left", -60, 40, 30, LVCFMT_CENTER, 300, QRect(-60, 0, 92, 20) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CToolTipHeaderCtrl::TipRect(c.left, c.right, 20, c.textWidth, c.format, c.clientRight), c.expected);
    }
}

TEST(DataTipListCtrlTest, HeadingTipsShowForCutOffHeadingsAndFollowScrolling)
{
    CDataTipListCtrl list;
    list.resize(600, 150);
    list.show();
    const QString longHeading = QStringLiteral("A heading far too long for its narrow column");
    EXPECT_EQ(list.InsertColumnWithTip(0, "No", LVCFMT_LEFT, 550), 0);
    EXPECT_EQ(list.InsertColumnWithTip(1, longHeading, LVCFMT_LEFT, 60), 1);
    EXPECT_EQ(list.InsertColumnWithTip(2, "Tail", LVCFMT_LEFT, 200), 2);
    for (int r = 0; r < 3; ++r)
        list.InsertItem(r, QString::number(r));
    QApplication::processEvents(); // the list lays itself out
    CToolTipHeaderCtrl* header = list.m_ctlHeader;
    // The three widths add up to 810, so "Tail" lies partly beyond the viewport at the start.
    ASSERT_LT(list.viewport()->width(), 616) << "the third heading must start out of view";

    // Heading tool ids are column plus one: 1 is "No", 2 is the long heading and 3 is "Tail".
    EXPECT_TRUE(header->ToolRect(1).isEmpty()); // fits and is in view
    EXPECT_FALSE(header->ToolRect(2).isEmpty()); // too wide for its column
    EXPECT_FALSE(header->ToolRect(3).isEmpty()); // runs past the visible right edge

    ASSERT_TRUE(input::hover(header->viewport(), headingCentre(list, 1)));
    EXPECT_THAT(QToolTip::text().toStdString(), ::testing::HasSubstr(longHeading.toStdString()));
    EXPECT_FALSE(input::hover(header->viewport(), headingCentre(list, 0)));

    // Scrolled so that the first heading begins out of view: now it has a tip.
    list.horizontalScrollBar()->setValue(50);
    ASSERT_EQ(header->offset(), 50);
    EXPECT_FALSE(header->ToolRect(1).isEmpty());
    EXPECT_EQ(header->ToolAt(QPoint(10, 5)), 1);
    EXPECT_TRUE(input::hover(header->viewport(), QPoint(10, 5)));

    // Columns resized so that every heading shows whole: no tips.
    list.horizontalScrollBar()->setValue(0);
    list.SetColumnWidth(0, 40);
    // The text width plus 20 is more than the 12 the rule needs, so the long heading fits.
    list.SetColumnWidth(1, header->fontMetrics().horizontalAdvance(longHeading) + 20);
    EXPECT_TRUE(header->ToolRect(1).isEmpty());
    EXPECT_TRUE(header->ToolRect(2).isEmpty());
    EXPECT_TRUE(header->ToolRect(3).isEmpty());
    // The tip text stays the heading given at insertion.
    list.SetColumnHeading(1, "Renamed");
    // Renaming a heading leaves its tip text as it was at insertion.
    EXPECT_EQ(header->ToolText(2), longHeading);
}

TEST(DataTipListCtrlTest, HeadingClicksSortAscendingThenAlternateAndRestartOnAnotherColumn)
{
    CDataTipListCtrl list;
    list.resize(400, 300);
    fill(list, { "No", "Phone", "Name" },
        { { "0", "555", "b" }, { "1", "123", "C" }, { "2", "999", "a" }, { "3", "321", "" } });
    list.show();
    QHeaderView* header = list.horizontalHeader();

    // Each step presses one heading: the same column flips the order, and a new column starts
    // ascending.
    struct Step {
        int column;
        bool ascending;
        QStringList shown;
    };
    const Step steps[] = {
        { 1, true, { "1", "3", "0", "2" } },
        { 1, false, { "2", "0", "3", "1" } },
        { 1, true, { "1", "3", "0", "2" } },
        { 2, true, { "3", "1", "2", "0" } }, // empty first, upper case before lower case
        { 0, true, { "0", "1", "2", "3" } },
    };
    for (const Step& s : steps) {
        // For column 1 ascending, 123, 321, 555 and 999 put rows 1, 3, 0 and 2 on top in that
        // order.
        input::press(header->viewport(), headingCentre(list, s.column));
        EXPECT_EQ(list.m_nSortColumn, s.column);
        EXPECT_EQ(list.m_bSortAscending, s.ascending);
        EXPECT_EQ(header->sortIndicatorSection(), s.column);
        EXPECT_EQ(header->sortIndicatorOrder(), s.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        EXPECT_EQ(shownColumn(list, 0), s.shown);
    }

    // A right click on a heading does not sort.
    input::press(header->viewport(), headingCentre(list, 1), Qt::RightButton);
    EXPECT_EQ(list.m_nSortColumn, 0);
    EXPECT_EQ(shownColumn(list, 0), QStringList({ "0", "1", "2", "3" }));
}

TEST(DataTipListCtrlTest, TextOrderIsTheCodePageByteOrder)
{
    struct Case {
        const char* name;
        QStringList texts;
        QStringList ascending;
    };
    // Text is compared byte by byte, so "10" comes before "9", upper case comes before lower case,
    // and a prefix comes before a longer text.
    const Case cases[] = {
        { "digits compare as text", { "9", "10", "100" }, { "10", "100", "9" } },
        { "upper case first, empty first", { "b", "", "B", "a" }, { "", "B", "a", "b" } },
        { "double-byte after single-byte", { QStringLiteral("中"), "z", QStringLiteral("一") },
            { "z", QStringLiteral("一"), QStringLiteral("中") } }, // GBK D2BB before D6D0
        { "prefix first", { "abc", "ab", "abd" }, { "ab", "abc", "abd" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataTipListCtrl list;
        list.InsertColumn(0, "Text", LVCFMT_LEFT, 80);
        for (const QString& t : c.texts)
            list.InsertItem(list.GetItemCount(), t);
        // SortColumn returns true when it has sorted the rows.
        EXPECT_TRUE(list.SortColumn(0, true));
        EXPECT_EQ(shownColumn(list, 0), c.ascending);
        EXPECT_TRUE(list.SortColumn(0, false));
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(shownColumn(list, 0), descending);
    }
}

TEST(DataTipListCtrlTest, SortingMovesRowsOnScreenAndKeepsEachRowsDeviceIndex)
{
    // Row i is device entry i: a page reads, writes and edits rows by that index.
    CDataTipListCtrl list;
    list.resize(400, 300);
    // Each row gets data 100 + r, and row 2 is cut, selected and focused, so the check after
    // sorting can see that each of these stayed with its row.
    fill(list, { "No", "Text" }, { { "00", "delta" }, { "01", "alpha" }, { "02", "charlie" }, { "03", "bravo" } });
    for (int r = 0; r < 4; ++r)
        list.SetItemData(r, 100 + r);
    list.SetItemState(2, LVIS_CUT, LVIS_CUT);
    list.SelectItem(2);
    list.show();

    // Sorts by column 1 as a click on that heading would.
    list.OnHeaderItemClick(1, 0);
    EXPECT_EQ(shownColumn(list, 1), QStringList({ "alpha", "bravo", "charlie", "delta" }));
    // Every row kept its index, cells, data, state, selection and focus.
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(list.GetItemText(r, 0), QStringLiteral("0%1").arg(r));
        EXPECT_EQ(list.GetItemData(r), quintptr(100 + r));
    }
    EXPECT_EQ(list.GetItemText(2, 1), "charlie");
    EXPECT_EQ(list.GetFirstSelectedItem(), 2);
    EXPECT_EQ(list.GetItemState(2, LVIS_CUT | LVIS_FOCUSED | LVIS_SELECTED), LVIS_CUT | LVIS_FOCUSED | LVIS_SELECTED);
    // The selected row is drawn where it now stands: third from the top.
    EXPECT_EQ(list.visualRow(2), 2);
    // "delta" (row 0) is now shown last, below "charlie" in row 2.
    EXPECT_EQ(list.visualRow(0), 3);
    EXPECT_EQ(list.rowAt(list.GetItemRect(0).center().y()), 0);
    EXPECT_GT(list.GetItemRect(0).top(), list.GetItemRect(3).top());

    // A device line refilling entry 0 lands in entry 0's row, wherever it is shown.
    list.SetItemText(0, 1, "echo");
    EXPECT_EQ(shownColumn(list, 1), QStringList({ "alpha", "bravo", "charlie", "echo" }));
}

TEST(DataTipListCtrlTest, SortRefusesBadColumnsAndShortRangesButMarksTheHeading)
{
    CDataTipListCtrl list;
    fill(list, { "A", "B" }, { { "z" } });
    // A negative column is refused, and no heading tip is added.
    EXPECT_EQ(list.InsertColumnWithTip(-1, "C"), -1);
    EXPECT_FALSE(list.m_ctlHeader->HasTool(0));
    EXPECT_FALSE(list.SortColumn(2, true));
    EXPECT_FALSE(list.SortColumn(-1, true));
    // A single row is not sorted, so the call returns false.
    EXPECT_FALSE(list.SortColumn(0, true)); // one row

    // A click still records the column and shows the sort indicator, even though one row cannot be
    // sorted.
    list.OnHeaderItemClick(1, 0);
    EXPECT_EQ(list.m_nSortColumn, 1);
    EXPECT_TRUE(list.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), 1);

    // Equal texts are never swapped: two equal rows stay where they are.
    CDataTipListCtrl same;
    fill(same, { "A", "B" }, { { "x", "1" }, { "x", "2" } });
    // The sort is stable: rows with equal text keep their order.
    EXPECT_TRUE(same.SortColumn(0, true));
    EXPECT_EQ(shownColumn(same, 1), QStringList({ "1", "2" }));
}

TEST(ColorListctrlTest, RowColoursAreSharedByPositionAndSurviveARefill)
{
    const QColor green(241, 254, 221);
    CColorListctrl first;
    CColorListctrl second;
    for (CColorListctrl* list : { &first, &second }) {
        list->resize(300, 200);
        list->InsertColumnWithTip(0, "No", LVCFMT_LEFT, 100);
        list->InsertColumnWithTip(1, "Value", LVCFMT_LEFT, 100);
        for (int r = 0; r < 4; ++r)
            list->InsertItem(r, QString::number(r));
        list->show();
    }
    // The colour is set on `first` only; `second` must show it too.
    first.SetRowColor(3, green);

    // Samples the pixel 3 in from the right edge of the row's second cell, away from the text.
    const auto shownColour = [](CColorListctrl& list, int row) {
        const QRect cell = list.GetSubItemRect(row, 1);
        return list.viewport()->grab().toImage().pixelColor(cell.right() - 3, cell.center().y());
    };
    EXPECT_EQ(shownColour(first, 3), green);
    EXPECT_EQ(shownColour(second, 3), green) << "one table for every colour list";
    EXPECT_NE(shownColour(second, 2), green);

    // A refill keeps the colour, because the colour belongs to position 3, not to the row item.
    second.DeleteAllItems();
    for (int r = 0; r < 4; ++r)
        second.InsertItem(r, QString::number(r));
    EXPECT_EQ(shownColour(second, 3), green);
    EXPECT_EQ(CColorListctrl::RowColor(3), green);
}

TEST(ColorListctrlTest, ColourListTakesTheFocusDoesNotSortAndShowsNoRowTips)
{
    QWidget window;
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    auto* list = new CColorListctrl(&window);
    list->setGeometry(0, 0, 300, 200);
    list->InsertColumnWithTip(0, "No", LVCFMT_LEFT, 100);
    list->InsertColumnWithTip(1, "A heading too long for a column this narrow", LVCFMT_LEFT, 40);
    for (const char* text : { "2", "0", "1" })
        list->InsertItem(list->GetItemCount(), text);
    ASSERT_TRUE(input::focus(other));

    // Setting a colour moves the keyboard focus to the list, even for row 5 of a three-row list.
    list->SetRowColor(5, QColor(1, 2, 3));
    EXPECT_TRUE(list->hasFocus());

    // A click on a heading leaves the sort column at -1, shows no indicator and keeps the
    // insertion order.
    input::press(list->horizontalHeader()->viewport(), headingCentre(*list, 0));
    EXPECT_EQ(list->m_nSortColumn, -1);
    EXPECT_FALSE(list->horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(shownColumn(*list, 0), QStringList({ "2", "0", "1" }));

    // No row tip appears over a row.
    EXPECT_FALSE(input::hover(list->viewport(), list->GetItemRect(0).center()));
    // The heading tips stay.
    EXPECT_FALSE(list->m_ctlHeader->ToolRect(2).isEmpty());
}
