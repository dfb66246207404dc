/*
 * Shows one start-up picture at a time in a frameless splash window, tracked by a static pointer
 * that is set on creation and cleared on hiding or destruction. ShowSplashScreen does nothing
 * until EnableSplashScreen has been called. After that it builds the window, and Create loads the
 * picture, centres it, starts a 500 ms timer and installs an application-wide event filter. The
 * timer, or a click or key seen by the filter, leads to HideSplashScreen, which closes the window
 * and so deletes it.
 */
#include "ui/SplashWnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

bool CSplashWnd::c_bShowSplashWnd = false;
CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;

// The picture lives in this static library's resources, which the linker keeps only
// when something refers to them.
static void initSplashResources()
{
    Q_INIT_RESOURCE(SplashWnd);
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The picture covers the whole window, so no background is filled before it is drawn.
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
}

CSplashWnd::~CSplashWnd()
{
    if (c_pSplashWnd == this)
        c_pSplashWnd = nullptr;
    if (qApp)
        qApp->removeEventFilter(this);
}

void CSplashWnd::EnableSplashScreen(bool enable)
{
    c_bShowSplashWnd = enable;
}

void CSplashWnd::ShowSplashScreen(QWidget* parent)
{
    // Only one splash exists at a time: a second call while one is showing simply returns.
    if (!c_bShowSplashWnd || c_pSplashWnd)
        return;
    auto* splash = new CSplashWnd(parent);
    c_pSplashWnd = splash;
    if (!splash->Create()) {
        c_pSplashWnd = nullptr;
        delete splash;
        return;
    }
    splash->repaint();
}

bool CSplashWnd::Create()
{
    initSplashResources();
    if (!m_bitmap.load(QStringLiteral(":/ui/bitmap%1.png").arg(kBitmapId)))
        return false;
    // Sizing in device-independent pixels keeps the window the same size as the picture on a
    // scaled screen.
    setFixedSize(m_bitmap.deviceIndependentSize().toSize());

    // Centred over a visible owner, else on its screen.
    QWidget* owner = parentWidget();
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());

    m_timer = startTimer(500);
    qApp->installEventFilter(this);
    show();
    return true;
}

bool CSplashWnd::PreTranslateAppMessage(QEvent* event)
{
    if (!c_pSplashWnd || !event)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // Presses of other mouse buttons are passed on and do not end the splash.
        if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton)
            return false;
        break;
    }
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    c_pSplashWnd->HideSplashScreen();
    return true;
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event)
{
    return PreTranslateAppMessage(event) || QWidget::eventFilter(watched, event);
}

void CSplashWnd::HideSplashScreen()
{
    if (c_pSplashWnd == this)
        c_pSplashWnd = nullptr;
    qApp->removeEventFilter(this);
    if (m_timer)
        killTimer(m_timer);
    m_timer = 0;
    close(); // deletes the object
    // Other visible windows are repainted so that nothing of the splash stays drawn on them.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->update();
    }
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer)
        HideSplashScreen();
    else
        QWidget::timerEvent(event);
}
