/*
 * Tests a CXListCtrl used as a priority grid by driving it the way a user would and checking its
 * text, cursor, focused row and painted pixels. The fixture builds the grid in a shown window,
 * next to a second focusable widget that tests use to take the focus away. Clicks go to the grid's
 * viewport at cell centres from CellRect. Keys either go straight to OnKeyDown or arrive as real
 * key events. The cursor is read from m_nCursorRow and m_nCursorCol, and colours are read by
 * grabbing the viewport.
 */
#include "ui/XListCtrl.h"

#include "WidgetInput.h"
#include "ui/Colours.h"

#include <QHash>
#include <gmock/gmock.h>

namespace
{

// A priority grid: row labels CS0..CS3 in column 0, then three "O"/"X" columns, and one
// empty cell (row 3, column 3).
class PriorityGrid : public ::testing::Test
{
protected:
    // Cell text is O when row plus column is odd, so (0,1) gets 1 and shows O, and (0,2) gets 2
    // and shows X; cell (3,3) is skipped and stays empty.
    PriorityGrid()
    {
        grid = new CXListCtrl(&window);
        // Strong focus lets input::focus move the keyboard focus here, so the unfocused cursor
        // colour can be seen.
        other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        window.resize(500, 300);
        grid->setGeometry(0, 0, 480, 250);
        grid->InsertColumn(0, "Phone", LVCFMT_LEFT, 60);
        for (int c = 1; c <= 3; ++c)
            grid->InsertColumn(c, QStringLiteral("E%1").arg(c), LVCFMT_LEFT, 100);
        for (int r = 0; r < 4; ++r) {
            grid->InsertItem(r, QStringLiteral("CS%1").arg(r));
            for (int c = 1; c <= 3; ++c) {
                if (r != 3 || c != 3)
                    grid->SetItemText(r, c, (r + c) % 2 ? "O" : "X");
            }
        }
        // Showing the window gives the cells real geometry, which the clicks and grabs need.
        window.show();
    }
    void click(int row, int column) { input::press(grid->viewport(), grid->CellRect(row, column).center()); }
    QColor painted(int row, int column)
    {
        const QRect cell = grid->CellRect(row, column);
        // The sample is taken near the bottom-right corner so it lands on the fill and not on the
        // left-aligned text.
        return grid->viewport()->grab().toImage().pixelColor(cell.right() - 3, cell.bottom() - 2);
    }
    // The row is packed as x and the column as y, so expected cursors are written as QPoint(row,
    // column).
    QPoint cursor() const { return { grid->m_nCursorRow, grid->m_nCursorCol }; }

    QWidget window;
    CXListCtrl* grid;
    QWidget* other;
};

} // namespace

TEST_F(PriorityGrid, ClickMovesTheCursorAndFlipsOnlyOAndXCells)
{
    EXPECT_EQ(cursor(), QPoint(-1, -1));
    ASSERT_EQ(grid->GetItemText(0, 1), "O");
    click(0, 1);
    EXPECT_EQ(cursor(), QPoint(0, 1));
    EXPECT_EQ(grid->GetItemText(0, 1), "X");
    click(0, 1);
    EXPECT_EQ(grid->GetItemText(0, 1), "O");

    click(2, 0); // a row label
    EXPECT_EQ(cursor(), QPoint(2, 0));
    EXPECT_EQ(grid->GetItemText(2, 0), "CS2");
    click(3, 3); // an empty cell
    EXPECT_EQ(cursor(), QPoint(3, 3));
    EXPECT_EQ(grid->GetItemText(3, 3), "");

    // Below the last row: no cursor cell, nothing changes.
    const QRect last = grid->CellRect(3, 2);
    // A press 30 pixels below the last row still falls inside column 2.
    input::press(grid->viewport(), QPoint(last.center().x(), last.bottom() + 30));
    // The row becomes -1 because no row is hit, but the column of the press is kept.
    EXPECT_EQ(cursor(), QPoint(-1, 2));
    for (int r = 0; r < 4; ++r) {
        for (int c = 1; c <= 3; ++c) {
            if (r != 3 || c != 3) {
                EXPECT_EQ(grid->GetItemText(r, c), (r + c) % 2 ? "O" : "X") << r << "," << c;
            }
        }
    }
    EXPECT_FALSE(grid->CellFill(-1, 2).isValid());

    // A right click is the page's menu, not a toggle.
    input::press(grid->viewport(), grid->CellRect(1, 1).center(), Qt::RightButton);
    EXPECT_EQ(grid->GetItemText(1, 1), "X");
}

TEST_F(PriorityGrid, KeysMoveTheCursorWithinTheGrid)
{
    struct Case {
        const char* name;
        QPoint from; // (row, column)
        int key;
        Qt::KeyboardModifiers modifiers;
        QPoint to;
        // Holds the row the key must leave focused, checked through GetNextItem with LVNI_FOCUSED.
        int focusedRow; // -1: the key does not choose the focused row
    };
    const Case cases[] = {
        { "Left", { 1, 2 }, Qt::Key_Left, Qt::NoModifier, { 1, 1 }, -1 },
        { "Left in column 0 stays", { 1, 0 }, Qt::Key_Left, Qt::NoModifier, { 1, 0 }, -1 },
        { "Right", { 1, 2 }, Qt::Key_Right, Qt::NoModifier, { 1, 3 }, -1 },
        { "Right in the last column stays", { 1, 3 }, Qt::Key_Right, Qt::NoModifier, { 1, 3 }, -1 },
        { "Up", { 2, 1 }, Qt::Key_Up, Qt::NoModifier, { 1, 1 }, -1 },
        { "Up on row 0 stays", { 0, 1 }, Qt::Key_Up, Qt::NoModifier, { 0, 1 }, -1 },
        { "Down", { 2, 1 }, Qt::Key_Down, Qt::NoModifier, { 3, 1 }, -1 },
        { "Down on the last row stays", { 3, 1 }, Qt::Key_Down, Qt::NoModifier, { 3, 1 }, -1 },
        { "Page Up", { 2, 2 }, Qt::Key_PageUp, Qt::NoModifier, { 0, 2 }, -1 },
        { "Page Down", { 1, 2 }, Qt::Key_PageDown, Qt::NoModifier, { 3, 2 }, -1 },
        { "Home", { 2, 2 }, Qt::Key_Home, Qt::NoModifier, { 2, 0 }, 2 },
        { "Ctrl+Home", { 2, 2 }, Qt::Key_Home, Qt::ControlModifier, { 0, 0 }, 0 },
        { "End", { 1, 1 }, Qt::Key_End, Qt::NoModifier, { 1, 3 }, 1 },
        { "Ctrl+End", { 1, 1 }, Qt::Key_End, Qt::ControlModifier, { 3, 3 }, 3 },
        { "Space does nothing", { 1, 1 }, Qt::Key_Space, Qt::NoModifier, { 1, 1 }, -1 },
        { "First Right with no cursor", { -1, -1 }, Qt::Key_Right, Qt::NoModifier, { -1, 0 }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In these cases `from` and `to` use x for the row and y for the column.
        grid->m_nCursorRow = c.from.x();
        grid->m_nCursorCol = c.from.y();
        // Row 0 loses its focus state and the focus then goes to a row other than the expected
        // one. For Ctrl+Home, which expects row 0, the focus starts on row 1, so the check shows
        // that the key really moved it.
        grid->SetItemState(0, 0, LVIS_FOCUSED);
        grid->SetItemState(c.focusedRow == 0 ? 1 : 0, LVIS_FOCUSED, LVIS_FOCUSED);
        const QString before = grid->GetItemText(1, 1);
        grid->OnKeyDown(c.key, c.modifiers);
        EXPECT_EQ(cursor(), c.to);
        if (c.focusedRow >= 0) {
            EXPECT_EQ(grid->GetNextItem(-1, LVNI_FOCUSED), c.focusedRow);
        }
        // Cell (1,1) is an O/X cell, so an unchanged text shows that no key, Space included,
        // toggled it.
        EXPECT_EQ(grid->GetItemText(1, 1), before); // keys never change a cell
    }
}

TEST_F(PriorityGrid, RealKeyPressesReachTheCursorAndTheListStillMoves)
{
    ASSERT_TRUE(input::focus(grid));
    // The click puts the cursor in the grid before Ctrl+End, so the move starts from a known cell.
    click(0, 2);
    input::key(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(cursor(), QPoint(3, 3));
    EXPECT_EQ(grid->GetNextItem(-1, LVNI_FOCUSED), 3);
    input::key(grid, Qt::Key_Up);
    EXPECT_EQ(cursor(), QPoint(2, 3));
    // The cursor and the focused row both move up together, so a single key press must reach the
    // grid's own cursor handling and the list's handling too.
    EXPECT_EQ(grid->GetNextItem(-1, LVNI_FOCUSED), 2) << "the list's own key handling ran too";
}

TEST_F(PriorityGrid, CursorAndOnCellsArePaintedInTheirColours)
{
    ASSERT_EQ(grid->GetItemText(0, 1), "O");
    ASSERT_EQ(grid->GetItemText(0, 2), "X");
    // (223,237,247) is the fill for an O cell that is not the cursor.
    EXPECT_EQ(painted(0, 1), QColor(223, 237, 247));
    EXPECT_NE(painted(0, 2), QColor(223, 237, 247));
    EXPECT_EQ(painted(0, 2), painted(3, 3)) << "X and empty cells have no fill";

    ASSERT_TRUE(input::focus(grid));
    click(1, 2); // X -> O, and the cursor is on it
    // With the focus, the cursor cell uses its own colour whatever its text; once the focus moves
    // to `other`, it uses a second colour, which CellFill reports as well.
    EXPECT_EQ(painted(1, 2), QColor(109, 137, 221));
    ASSERT_TRUE(input::focus(other));
    EXPECT_EQ(painted(1, 2), QColor(170, 0, 170));
    EXPECT_EQ(grid->CellFill(1, 2), QColor(170, 0, 170));

    // The selection highlight is never drawn over the cells.
    grid->SelectItem(0);
    EXPECT_EQ(painted(0, 1), QColor(223, 237, 247));
    EXPECT_EQ(painted(0, 2), painted(3, 3));
}

TEST_F(PriorityGrid, CellTextReadsOnEveryFillUnderALightAndADarkPalette)
{
    // The text drawn in a cell: with anti-aliasing off, the one colour besides the fill.
    const auto textIn = [&](int row, int column) {
        // The 2-pixel inset keeps grid lines out of the crop, and the crop's bottom-right pixel is
        // taken as the fill.
        const QRect cell = grid->CellRect(row, column).adjusted(2, 2, -2, -2);
        const QImage image = grid->viewport()->grab().toImage().copy(cell);
        const QColor fill = image.pixelColor(image.width() - 1, image.height() - 1);
        QHash<QRgb, int> others;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != fill.rgb())
                    ++others[image.pixel(x, y)];
            }
        }
        QRgb text = fill.rgb();
        for (auto it = others.cbegin(); it != others.cend(); ++it) {
            // The first colour that differs from the fill takes the place of the fill, and after
            // that the colour counted most often wins. If every pixel matches the fill, `text`
            // stays equal to it and the EXPECT_NE below fails.
            if (text == fill.rgb() || it.value() > others.value(text))
                text = it.key();
        }
        return std::pair { QColor(text), fill };
    };
    QFont font = grid->font();
    // Without anti-aliasing, glyph edges are not blended into the fill, so the text is a single
    // countable colour.
    font.setStyleStrategy(QFont::NoAntialias);
    grid->setFont(font);
    struct Palette {
        const char* name;
        QColor text, base;
    };
    for (const Palette& p :
        { Palette { "light", Qt::black, Qt::white }, Palette { "dark", QColor(230, 230, 230), QColor(42, 42, 42) } }) {
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Text, p.text);
        palette.setColor(QPalette::Base, p.base);
        grid->setPalette(palette);
        ASSERT_TRUE(input::focus(other));
        // Clearing the cursor keeps the O and X cells checked first from taking the cursor colour.
        grid->m_nCursorRow = grid->m_nCursorCol = -1;
        const auto expectReadable = [&](int row, int column, const char* what) {
            const auto [text, fill] = textIn(row, column);
            EXPECT_NE(text, fill) << p.name << ": " << what << " shows no text";
            // 4.5 is the WCAG contrast threshold for normal-sized text, checked against each fill
            // under both palettes.
            EXPECT_GE(ContrastRatio(text, fill), 4.5)
                << p.name << ": " << what << " " << text.name().toStdString() << " on " << fill.name().toStdString();
        };
        expectReadable(0, 1, "an O cell");
        expectReadable(0, 2, "an X cell");
        click(1, 2);
        ASSERT_TRUE(input::focus(grid));
        expectReadable(1, 2, "the cursor cell");
        ASSERT_TRUE(input::focus(other));
        expectReadable(1, 2, "the cursor cell without the focus");
    }
}
