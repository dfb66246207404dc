// Real input for widget tests without QtTest: mouse clicks, keys, tool-tip requests and
// keyboard focus, delivered as the window system would deliver them.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace input
{

inline void press(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    QMouseEvent down(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

inline void doubleClick(QWidget* w, QPoint at)
{
    press(w, at);
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

inline void key(QWidget* w, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, code, modifiers);
    QApplication::sendEvent(w, &up);
}

// Asks w for its tool tip at a point, as hovering does; false when w has no tip there
// (a tip shown before then fades out on its own).
inline bool hover(QWidget* w, QPoint at)
{
    QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &help);
    return help.isAccepted();
}

// Shows w's window, makes it active and gives w the keyboard focus; false when the
// focus did not arrive within a generous time.
inline bool focus(QWidget* w)
{
    QWidget* top = w->window();
    top->show();
    top->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
    QElapsedTimer timer;
    timer.start();
    while (!w->hasFocus() && timer.elapsed() < 5000) {
        QApplication::processEvents();
        top->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
    return w->hasFocus();
}

} // namespace input
