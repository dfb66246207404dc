/*
 * Tests CSplashWnd, a single current splash window reached through static calls. It appears only
 * after EnableSplashScreen(true), and a second show keeps the first window. It ends either on its
 * own timer or at the first key or mouse press sent to the given widget, and that press is
 * swallowed. Once it ends it deletes itself later, so the tests wait on a QPointer for it to
 * disappear.
 */
#include "ui/SplashWnd.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <gtest/gtest.h>

namespace
{

class KeyCounter : public QWidget
{
public:
    int keys = 0;
    int clicks = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

// Runs the event loop until the splash object is gone (it deletes itself).
bool waitGone(const QPointer<CSplashWnd>& splash, int limitMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (splash && timer.elapsed() < limitMs) {
        // Deferred deletions are sent explicitly on each pass, because processEvents alone does
        // not reliably run them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return !splash;
}

class SplashWndTest : public ::testing::Test
{
protected:
    // The current instance and the enabled flag are static, so any leftover splash is ended and
    // the feature switched off before the next test.
    void TearDown() override
    {
        if (CSplashWnd::Current())
            CSplashWnd::Current()->HideSplashScreen();
        CSplashWnd::EnableSplashScreen(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(SplashWndTest, ShowsOnlyWhenEnabledAndOnlyOnce)
{
    // Before EnableSplashScreen(true), showing creates nothing.
    CSplashWnd::ShowSplashScreen();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);

    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen();
    CSplashWnd* first = CSplashWnd::Current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // The window appears at a fixed 240 by 120.
    EXPECT_EQ(first->size(), QSize(240, 120));
    CSplashWnd::ShowSplashScreen();
    EXPECT_EQ(CSplashWnd::Current(), first);
}

TEST_F(SplashWndTest, EndsByItselfAfterItsTimer)
{
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen();
    QPointer<CSplashWnd> splash = CSplashWnd::Current();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(waitGone(splash));
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

TEST_F(SplashWndTest, AKeyOrAClickEndsItAndIsNotPassedOn)
{
    KeyCounter target;
    CSplashWnd::EnableSplashScreen(true);

    CSplashWnd::ShowSplashScreen(&target);
    QPointer<CSplashWnd> splash = CSplashWnd::Current();
    ASSERT_TRUE(splash);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // The key goes to the target widget, not to the splash, yet the splash intercepts it there.
    QApplication::sendEvent(&target, &key);
    EXPECT_EQ(target.keys, 0);
    // Current is cleared at once, before the object itself is deleted.
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(waitGone(splash));
    QApplication::sendEvent(&target, &key); // no splash: keys go through again
    EXPECT_EQ(target.keys, 1);

    CSplashWnd::ShowSplashScreen(&target);
    splash = CSplashWnd::Current();
    ASSERT_TRUE(splash);
    QMouseEvent click(
        QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // A right-button press also ends the splash and is kept from the target.
    QApplication::sendEvent(&target, &click);
    EXPECT_EQ(target.clicks, 0);
    EXPECT_TRUE(waitGone(splash));
}
