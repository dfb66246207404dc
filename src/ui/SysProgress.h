// The small status popup of the link: "reading" while setting lines arrive,
// "processing" while other lines arrive, or a progress text with the last command
// sent, with a bar that moves on a 500 ms timer and a count after which the popup
// hides. Its timer also gives the shown page its Save buttons and tables back after
// a page-busy command.
#pragma once

#include "platform/Dialog.h"

#include <QByteArrayView>

class QIcon;
class QLabel;
class QProgressBar;
class QTimer;

// What the popup needs of the main window: the page shown, or none (the comm tool
// page, or before any page was chosen).
class CurrentPageProvider
{
public:
    virtual ~CurrentPageProvider() = default;
    virtual CDialog* GetCurrentPage() const = 0;
};

class CSysProgress : public CDialog
{
    Q_OBJECT

public:
    enum { kIcon = 1596, kText = 1228, kProgress = 1081, kTimerId = 1003, kTimerMs = 500, kPageBusyTicks = 15 };
    // The Save buttons and main tables of a page, in the order they are switched.
    static constexpr int kPageBusyControls[] = { 3002, 3001, 3000, 4001, 1766, 1767 };

    explicit CSysProgress(CurrentPageProvider* mainWindow = nullptr, QWidget* parent = nullptr);
    void SetMainWindow(CurrentPageProvider* mainWindow) { m_pMainWindow = mainWindow; }
    // The icon shown beside setting lines (a standard icon until the program gives its own).
    void SetReadingIcon(const QIcon& icon);

    bool OnInitDialog() override;
    void OnTimer(int id) override;

    // A received or script line (secrets masked, shown as text) for ticks ticks.
    void ShowLine(int ticks, QByteArrayView line);
    void ShowLine(int ticks, const QByteArray& line) { ShowLine(ticks, QByteArrayView(line)); }
    void ShowLine(int ticks, const char* line) { ShowLine(ticks, QByteArrayView(line)); }
    // The same for text already decoded (a language-file message).
    void ShowLine(int ticks, const QString& text);
    void ShowWait(int ticks);
    void ShowDone();
    // The calls above take effect at once on the counts; what they show reaches the
    // window when the event loop comes round (or here), once however many lines came.
    void FlushDisplay();
    // Disables (or enables) the shown page's Save buttons and tables and starts the
    // count that enables them again; false, and nothing changes, without a shown page.
    bool EnablePageButtons(bool enable);

    QLabel* m_ctlIcon;
    QLabel* m_ctlText;
    QProgressBar* m_ctlProgress;
    QString m_strProgress;
    QString m_strReading;
    QString m_strProcessing;
    int m_nShowTicks = 0;
    int m_bHideWhenIdle = 0;
    int m_nPageTicks = 0;

private:
    enum class Caption { Keep, Reading, Processing };
    enum class TextKind { Keep, Line, Plain, LastCommand };
    void showText(int ticks, bool setting);
    void scheduleFlush();
    void stepProgress();
    static void enablePageControls(CDialog& page, bool enable);

    CurrentPageProvider* m_pMainWindow;

    // What the next flush puts on screen.
    Caption m_pendingCaption = Caption::Keep;
    int m_pendingIcon = -1; // -1 unchanged, 0 hidden, 1 shown
    TextKind m_pendingKind = TextKind::Keep;
    QByteArray m_pendingLine; // a line or the last command, still masked and coded
    QString m_pendingPlain;
    bool m_bShowPending = false;
    QTimer* m_pFlush;
};
