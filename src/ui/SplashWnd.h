#pragma once
// A start-up picture shown for half a second; a click or a key ends it early and is not
// passed on.

#include <QPixmap>
#include <QWidget>

class CSplashWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBitmapId = 187;

    static void EnableSplashScreen(bool enable = true);
    static void ShowSplashScreen(QWidget* parent = nullptr);
    // While a splash exists, a mouse-button press or a key press hides it and is consumed.
    static bool PreTranslateAppMessage(QEvent* event);
    // The one splash that exists, or null.
    static CSplashWnd* Current() { return c_pSplashWnd; }

    void HideSplashScreen();

protected:
    ~CSplashWnd() override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CSplashWnd(QWidget* parent);
    bool Create();

    QPixmap m_bitmap;
    int m_timer = 0;

    static bool c_bShowSplashWnd;
    static CSplashWnd* c_pSplashWnd;
};
