/*
 * Tests CExEdit, whose two-pixel frame colours follow hover, focus and the enabled state. Its
 * colours and font are set through members, and it converts between points and pixel heights. Also
 * tests CSysShowCmds, a log window that clears itself once it holds 149 lines and another arrives.
 */
#include "ui/ExEdit.h"

#include "ui/SysShowCmds.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QImage>
#include <QPlainTextEdit>
#include <gmock/gmock.h>

namespace
{

// Sends enter and leave events straight to the widget, so hover is set without moving the real
// cursor.
void setHover(CExEdit& edit, bool hover)
{
    if (hover) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&edit, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&edit, &leave);
    }
}

// Focus is set by event, as hover is.
void setFocused(CExEdit& edit, bool focused)
{
    QFocusEvent event(focused ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&edit, &event);
}

} // namespace

TEST(ExEditTest, FramesShowFocusHoverAndDisabledState)
{
    struct Case {
        const char* state;
        bool enabled, hover, focused;
        QColor inner, outer;
    };
    // Disabled wins over hover and focus, and focus alone draws the idle colours; only hover
    // changes them.
    const Case cases[] = {
        { "hovered and focused", true, true, true, { 255, 102, 51 }, { 255, 163, 132 } },
        { "hovered", true, true, false, { 0, 176, 88 }, { 122, 189, 32 } },
        { "focused only", true, false, true, { 102, 102, 153 }, { 174, 174, 202 } },
        { "idle", true, false, false, { 102, 102, 153 }, { 174, 174, 202 } },
        { "disabled", false, true, true, { 96, 96, 96 }, { 128, 128, 128 } },
    };
    CExEdit edit;
    edit.resize(120, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        edit.setEnabled(c.enabled);
        setHover(edit, c.hover);
        setFocused(edit, c.focused);
        EXPECT_EQ(edit.m_bHover, c.hover);
        EXPECT_EQ(edit.m_bFocused, c.focused);
        // What is drawn: the outer frame on the edge, the inner one a pixel inside.
        const QImage image = edit.grab().toImage();
        // The outer frame is checked at the left edge x=0 and the bottom row y=59 of the 60-pixel
        // height. The inner frame is checked at x=1 and at x=118, one pixel in from the right edge
        // at 119.
        EXPECT_EQ(image.pixelColor(0, 30), c.outer);
        EXPECT_EQ(image.pixelColor(60, 59), c.outer);
        EXPECT_EQ(image.pixelColor(1, 30), c.inner);
        EXPECT_EQ(image.pixelColor(118, 30), c.inner);
    }
}

TEST(ExEditTest, ColoursAndFontFollowTheMembers)
{
    CExEdit edit;
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(152, 228, 231));
    edit.SetBackColor(Qt::white);
    edit.SetTextColor(QColor(10, 20, 30));
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(10, 20, 30));

    edit.SetFontStyle(true, true, false);
    EXPECT_EQ(edit.font().pointSizeF(), 20.0);
    EXPECT_TRUE(edit.font().bold());
    EXPECT_TRUE(edit.font().italic());
    EXPECT_EQ(edit.font().families().front(), QStringLiteral("宋体"));
    // The height is in tenths of a point: 95 gives 9.5.
    edit.SetFontHeight(95);
    EXPECT_EQ(edit.font().pointSizeF(), 9.5);

    // Points and pixel heights at the screen's resolution (a negative height is a
    // character height, as font descriptions take it).
    const int dpi = edit.logicalDpiY();
    // 72 points make one inch, so the height is the screen's dpi in pixels, negated: at 96 dpi it
    // is -96.
    EXPECT_EQ(edit.PointsToHeight(72), -dpi);
    EXPECT_EQ(edit.HeightToPoints(-dpi), 72);
}

TEST(SysShowCmdsTest, LogIsBlackOnWhiteAndEmptiesItselfPastAHundredFortyNineLines)
{
    CSysShowCmds log;
    // Create with no parent builds the window without showing it.
    log.Create(nullptr);
    EXPECT_EQ(log.windowTitle(), "Dialog");
    EXPECT_FALSE(log.isVisible());
    EXPECT_EQ(log.m_editLog->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(log.m_editLog->font().families().front(), QStringLiteral("隶书"));
    EXPECT_EQ(log.GetDlgItem(CSysShowCmds::kEditLog), log.m_editLog);

    log.AppendText("%DUMPS");
    log.AppendText("\r\n%DUMPR");
    // The CRLF in the second call leaves a single line break.
    EXPECT_EQ(log.m_editLog->toPlainText(), "%DUMPS\n%DUMPR");
    for (int i = 0; i < 147; ++i)
        log.AppendText("\nx");
    // Two lines plus 147 make 149 blocks; the next append empties the log instead of adding a
    // 150th.
    EXPECT_EQ(log.m_editLog->document()->blockCount(), 149);
    log.AppendText("\nlast");
    EXPECT_EQ(log.m_editLog->toPlainText(), "");
    log.AppendText("again");
    // ClearText empties the log outright.
    log.ClearText();
    EXPECT_EQ(log.m_editLog->toPlainText(), "");
}
