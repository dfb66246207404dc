/*
 * Tests CScrollDlg, a dialog that moves its child widgets with its own scroll bars. Positions
 * start at 1, and a position p shifts each child up or left by p - 1 pixels. The last vertical
 * position is the client height at creation minus the current client height plus one. A fixture
 * creates the dialog at 300 by 200 with one label at (10, 10). The tests then shrink or grow the
 * window, drive the bars through scroll codes or through the QScrollBar itself, and check both the
 * positions and the label.
 */
#include "ui/ScrollDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace
{

// Pumps events until the window system reports the new size, for at most ten seconds, then runs
// one more pass so the dialog's resize handling has run. Returns false if the size never arrived.
bool resizeTo(QWidget& window, int width, int height)
{
    window.resize(width, height);
    QElapsedTimer timer;
    timer.start();
    while (window.size() != QSize(width, height) && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    return window.size() == QSize(width, height);
}

class ScrollDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        label = new QLabel("x", &dlg);
        label->move(10, 10);
        dlg.resize(300, 200);
        // The label exists and the size is set before Create. The client size is read after
        // showing, and later scroll ranges are measured against it.
        ASSERT_TRUE(dlg.Create(nullptr));
        dlg.show();
        QApplication::processEvents();
        initial = dlg.ClientSize();
    }

    CScrollDlg dlg;
    QLabel* label = nullptr;
    QSize initial;
};

} // namespace

TEST_F(ScrollDlgTest, NothingScrollsWhileTheWholeContentShows)
{
    // While all the content fits, the range collapses to the single position 1, so every scroll
    // code leaves the position there.
    EXPECT_EQ(dlg.ScrollBar(Qt::Vertical)->maximum(), 1);
    for (int code : { CScrollDlg::SB_LINEDOWN, CScrollDlg::SB_PAGEDOWN, CScrollDlg::SB_BOTTOM }) {
        dlg.ScrollTo(Qt::Vertical, code);
        dlg.ScrollTo(Qt::Horizontal, code);
    }
    EXPECT_EQ(dlg.GetScrollPos(Qt::Vertical), 1);
    EXPECT_EQ(dlg.GetScrollPos(Qt::Horizontal), 1);
    EXPECT_EQ(label->pos(), QPoint(10, 10));
}

TEST_F(ScrollDlgTest, ScrollsTheContentsByTheBarsMoves)
{
    ASSERT_TRUE(resizeTo(dlg, 200, 100));
    const QSize client = dlg.ClientSize();
    // For example, if the first client height was 200 and it is now 100, last is 101. At that
    // position the label's y is 10 - 100 = -90.
    const int last = initial.height() - client.height() + 1;
    EXPECT_EQ(dlg.ScrollBar(Qt::Vertical)->maximum(), last);
    EXPECT_EQ(dlg.ScrollBar(Qt::Vertical)->pageStep(), client.height());

    // Page moves jump by the whole client height and are clamped to the range. SB_THUMBPOSITION
    // and SB_ENDSCROLL sent by code keep the current position.
    struct {
        int code, pos;
    } steps[] = {
        { CScrollDlg::SB_LINEDOWN, 2 },
        { CScrollDlg::SB_PAGEDOWN, std::min(2 + client.height(), last) },
        { CScrollDlg::SB_LINEUP, std::min(2 + client.height(), last) - 1 },
        { CScrollDlg::SB_THUMBPOSITION, std::min(2 + client.height(), last) - 1 }, // does nothing
        { CScrollDlg::SB_ENDSCROLL, std::min(2 + client.height(), last) - 1 },
        { CScrollDlg::SB_BOTTOM, last },
        { CScrollDlg::SB_LINEDOWN, last }, // the last position holds and nothing moves
        { CScrollDlg::SB_PAGEUP, std::max(last - client.height(), 1) },
        { CScrollDlg::SB_TOP, 1 },
        { CScrollDlg::SB_LINEUP, 1 },
    };
    for (const auto& s : steps) {
        dlg.ScrollTo(Qt::Vertical, s.code);
        EXPECT_EQ(dlg.GetScrollPos(Qt::Vertical), s.pos) << s.code;
        EXPECT_EQ(dlg.ScrollBar(Qt::Vertical)->value(), s.pos);
        EXPECT_EQ(label->pos(), QPoint(10, 10 - (s.pos - 1))) << s.code;
    }
    // Even from position 1, GetNewScrollPos answers last for SB_BOTTOM, because that target does
    // not depend on where the bar is.
    EXPECT_EQ(dlg.GetNewScrollPos(Qt::Vertical, CScrollDlg::SB_BOTTOM), last);
    EXPECT_EQ(dlg.GetScrollPos(Qt::Vertical), 1); // only computed
}

TEST_F(ScrollDlgTest, TheBarsDriveTheScrolling)
{
    ASSERT_TRUE(resizeTo(dlg, 200, 100));
    QScrollBar* across = dlg.ScrollBar(Qt::Horizontal);
    // The width has 300 pixels more than the dialog showed at first.
    EXPECT_EQ(across->maximum(), initial.width() + 300 - dlg.ClientSize().width() + 1);
    // Bar actions reach the dialog through the bar's own signals, so one step right shifts the
    // label one pixel left.
    across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(label->pos(), QPoint(9, 10));
    // At position 120 the label moves 119 pixels left.
    across->setSliderPosition(120); // dragging the thumb
    EXPECT_EQ(dlg.GetScrollPos(Qt::Horizontal), 120);
    EXPECT_EQ(label->pos(), QPoint(10 - 119, 10));
    across->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(across->value(), 1);
    EXPECT_EQ(label->pos(), QPoint(10, 10));
}

TEST_F(ScrollDlgTest, GrowingAtTheEndScrollsBack)
{
    ASSERT_TRUE(resizeTo(dlg, 200, 100));
    dlg.ScrollTo(Qt::Vertical, CScrollDlg::SB_BOTTOM);
    // Growing the window lowers last. A position that sat at the old end is pulled back to the new
    // last, and the label moves to match.
    ASSERT_TRUE(resizeTo(dlg, 200, 150));
    const int last = initial.height() - dlg.ClientSize().height() + 1;
    EXPECT_EQ(dlg.GetScrollPos(Qt::Vertical), last);
    EXPECT_EQ(label->pos(), QPoint(10, 10 - (last - 1)));

    // Shrinking away from the end leaves the contents where they are.
    dlg.ScrollTo(Qt::Vertical, CScrollDlg::SB_TOP);
    dlg.ScrollTo(Qt::Vertical, CScrollDlg::SB_LINEDOWN);
    // Position 2 is still inside the new range, so it is kept unchanged.
    ASSERT_TRUE(resizeTo(dlg, 200, 120));
    EXPECT_EQ(dlg.GetScrollPos(Qt::Vertical), 2);
    EXPECT_EQ(label->pos(), QPoint(10, 9));
}

TEST_F(ScrollDlgTest, InitialisingAgainStartsAtTheTop)
{
    ASSERT_TRUE(resizeTo(dlg, 200, 100));
    dlg.ScrollTo(Qt::Vertical, CScrollDlg::SB_BOTTOM);
    label->move(10, 10); // the caller lays the dialog out afresh
    // OnInitDialog sets both the stored position and the bar's value back to 1.
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.GetScrollPos(Qt::Vertical), 1);
    EXPECT_EQ(dlg.ScrollBar(Qt::Vertical)->value(), 1);
}
