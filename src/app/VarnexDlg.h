// The main window: the frame of the whole tool. It owns the pages (through the page
// registry), the serial port, the navigation bar, the header band, the progress popup
// and the command log, and carries the flags through which the receive path and the
// pages meet.
#pragma once

#include "app/LineAssembler.h"
#include "app/MainWindowLink.h"
#include "app/PagePattern.h"
#include "app/PageRegistry.h"
#include "link/IniFile.h"
#include "link/SerialPort.h"
#include "platform/Dialog.h"
#include "platform/Prompts.h"
#include "ui/SysProgress.h"
#include "ui/SysShowCmds.h"

#include <QIcon>
#include <QString>
#include <chrono>

class CDialogHeader;
class CHiddenLineList;
class CMyEdit;
class CStdioFile;
class NavBar;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// A text of the language file's section "SYSMSG", where the message boxes and the
// status line take theirs.
inline QString SysMsgText(CIniFile& ini, const char* key)
{
    return ini.GetString(QString::fromLatin1(key), QStringLiteral("SYSMSG"));
}

// Program-wide texts of section "SYSMSG", loaded when the main window starts.
extern QString g_strPwdFail;
extern QString g_strRtuPoweruping;
extern QString g_strRtuPoweruped;
extern QString g_strGprsStart;
extern QString g_strModemStart;
extern QString g_strCommFail; // the text of every box that reports a closed port
// Program-wide counters and flags.
extern int g_nTimerTicks; // ticks of the main window's one-second timer, up to the port check
extern int g_nClosedRefreshCount; // refreshes asked for while the port was closed
extern int g_bScriptExecuting; // a script is being executed

class CVarnexDlg : public CDialog, public CSerialOwner, public CurrentPageProvider
{
    Q_OBJECT

public:
    // Controls.
    enum : int {
        kComboPort = 1000,
        kComboBaud = 1041,
        kComboParity = 1042,
        kEditPassword = 1006,
        kIconPort = 1003,
        kBtnSetup = 1005,
        kBtnRefresh = 1007,
        kBtnDefaults = 1009,
        kBtnRestart = 1010,
        kBtnSaveScript = 1079,
        kBtnExecScript = 1080,
        kBtnLogin = 1268,
        kBtnChangePassword = 1346,
        kLabelPort = 1101,
        kLabelBaud = 1102,
        kLabelPassword = 1103,
        kLabelParity = 1104,
        kSeparator = 1221,
        kStatus = 1008,
        kModeText = 1011,
        kCharset = 1012,
        kBoard = 1013,
        kVersion = 1014,
        kProduct = 1015,
        kLineList = 1022,
    };
    // The comm tool page's receive view, emptied by a restart.
    static constexpr int kCommReceiveView = 1085;
    // Commands posted to the main window.
    enum : int { ID_SEND_SETUP_KEY = 2997, ID_LOGIN_RETRY = 2998, ID_PAGE_BUSY = 2999, ID_CHECK_PORT = 6001 };
    static constexpr int kMainTimer = 1;
    static constexpr int kMainTimerMs = 1000;
    // The page area: to the right of the navigation bar, above the bottom row. These are
    // the template's sizes, the least they are: a larger font widens the bar and heightens
    // the bottom row (LayoutChildren).
    static constexpr int kPageLeft = 120;
    static constexpr int kPageRightGap = 2;
    static constexpr int kPageBottomGap = 20;
    static constexpr int kBottomRowHeight = 16;
    static constexpr int kHeaderHeight = 60;
    static constexpr int kPortCount = 199;
    static constexpr int kDefaultBaudSel = 5; // 9600 bits/s
    // The header band's title when the language file has none.
    static const char* const kDefaultTitle;

    explicit CVarnexDlg(QWidget* parent = nullptr);
    ~CVarnexDlg() override;

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override; // Enter: saves the connection settings, stays open
    void OnCancel() override; // Esc: the same
    void OnTimer(int id) override;

    void OnClose();
    void LayoutChildren();
    void LoadButtonTexts();
    void ShowPage(int id);
    int OnOutbarNotify(int kind, int argument);
    CDialog* GetCurrentPage() const override;

    // Connection settings.
    void SaveSettings();
    void ApplyPortSettings();
    void OnSelchangeParity();
    void OnCheckPort();
    // True when the port is open; otherwise the closed-port box, and false.
    bool PortOpenOrWarn();
    // A message box that device input may ask for (closed port, password refused).
    // Only one is open at a time: asked for again while one is open, it is not stacked
    // on top (what the device repeats meanwhile is already being said).
    void Notice(const QString& text, Prompts::Icon icon);
    // The status line's text for a port that did not open: which device and why.
    QString PortFailText() const;
    // The port list: each item "COM<n>" and the device node it opens,
    // the number n as its item data. A mark shows the ports whose node exists; the marks
    // are refreshed each time the list drops down.
    void FillPortList();
    void RefreshPortMarks();

    // Handlers of the top bar and the posted commands, filled by their own issues
    // (VarnexDlgCommands.cpp says which).
    void OnCommData(const char* data, int count) override;
    // The port went away: the status line says so, the port icon shows it closed, and
    // the running waits end (nothing waits on a closed port).
    void OnPortLost() override;
    void OnRefresh();
    void OnRestoreDefaults();
    void OnRestart();
    void OnSetupMode();
    void OnStatusClick();
    void OnLogin();
    void OnLoginRetry();
    void OnSendSetupKey();
    void OnChangePassword();
    void OnPageBusy();
    void OnSelchangePort();
    void OnSelchangeBaud();
    void OnDetectPort();
    // Finds the first adapter of the device's kind that opens and stores it as the port
    // setting; false when none opens. Touches neither the port nor the port list.
    bool ProbePorts();
    void OnSaveScript();
    void OnExecuteScript();
    // Writes the block of each page of the script order into the open script file.
    void WriteScript(CStdioFile& file);
    // Handles every event waiting in the queue of the user-interface thread.
    void PumpWaitingMessages();

    // A wait for an acknowledgement (the send routines) holds the window open: a close
    // asked for meanwhile sets m_bClosing, which ends the wait, and runs when the last
    // wait has returned.
    void EnterWait();
    void LeaveWait();
    int WaitDepth() const { return m_nWaitDepth; }

    // Send and wait. A wait keeps the event loop running (received lines are handled,
    // other commands can act) and ends on the first acknowledgement, when its rounds
    // have passed, or when the program is closing. It never polls.
    //
    // The page send routine (PagePattern.h) on this window.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds);
    // Writes the line and waits up to rounds rounds. It does not clear the flag first:
    // with an acknowledgement still recorded it returns after one pass of the events.
    AckResult SendAndWait(QByteArrayView line, int rounds);
    // Waits up to rounds rounds for m_bAcked.
    AckResult WaitForAck(int rounds);
    // The receive path's acknowledgement: sets m_bAcked and ends the running waits.
    void SetAcked(AckResult kind);
    // Writes bytes to the device. False when they were not queued; an open port whose
    // write queue is full says so in the status line.
    bool WriteDevice(QByteArrayView bytes);
    // One round of a wait; one millisecond, shorter only in tests.
    static void SetWaitRound(std::chrono::microseconds round);
    static std::chrono::microseconds WaitRound();

    // The device transaction guard (DeviceTransaction in PagePattern.h): false, with
    // the busy text in the status line and the default sound, while one runs.
    bool BeginTransaction(const void* owner = nullptr);
    void EndTransaction();
    bool InTransaction() const { return m_nTransactionDepth > 0; }
    // How deep in waits and nested event loops the code now running is.
    int NestingLevel() const;

    const PageSet& Pages() const { return m_pages; }
    // What the pages reach the window through.
    PageLink& PageLinkOf() { return m_pageLink; }
    NavBar* NavigationBar() const { return m_pNavBar; }
    CDialogHeader* Header() const { return m_pHeader; }

    // Owned objects.
    CIniFile m_ini;
    CSysProgress m_dlgProgress;
    CSysShowCmds m_dlgShowCmds;

    // Page switching.
    CDialog* m_pCurrentPage = nullptr;
    int m_nPageId = 0;

    // Connection settings, exchanged with the port, speed and parity lists and the
    // password box.
    int m_nPortSel = 0;
    int m_nBaudSel = kDefaultBaudSel;
    int m_nParitySel = -1;
    QString m_strPassword;
    // Where the port probe lists the USB serial adapters (tests give a tree of their own).
    QString m_strSysfsRoot = QStringLiteral("/sys");

    // Flags.
    int m_bAcked = 0;
    int m_bLoggedIn = 0;
    int m_bWaitPrompt = 0;
    int m_bClosing = 0;
    int m_bScriptRunning = 0;
    int m_bConnected = 0;
    int m_bUploadOk = 0;
    int m_bCmdErr = 0;
    int m_bRecvOk = 0;
    int m_nLoginRetry = 0;

    // The receive counters the comm tool page shows: read position and fill count of
    // the accumulator, bytes received since start-up.
    int m_nRxPos = 0;
    int m_nRxLen = 0;
    int m_nRxTotal = 0;

    // Texts of section "SYSMSG" kept by the main window.
    QString m_strRegisting;
    QString m_strPoweruping;
    QString m_strStarting;
    QString m_strWorkMode;
    QString m_strSetupingMode;
    QString m_strBpsFail;
    QString m_strLoginOk;
    QString m_strReloadOk;
    QString m_strInitCamera;
    QString m_strWaitPowup;
    QString m_strDeviceBusy;
    QString m_strQueueFull;

    QIcon m_hIcon;
    QIcon m_hIconPortOpen;
    QIcon m_hIconPortClosed;

    // Controls.
    QComboBox* m_cboPort;
    QComboBox* m_cboBaud;
    QComboBox* m_cboParity;
    CMyEdit* m_editPassword;
    QToolButton* m_btnPortState;
    QToolButton* m_btnLogin;
    QToolButton* m_btnChangePassword;
    QLabel* m_stcStatus;
    QLabel* m_stcMode;
    QFrame* m_lineSeparator;
    CHiddenLineList* m_listLines;

signals:
    // Ends the running waits so each looks at its flags again.
    void waitWoken();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildControls();
    void DispatchLine(QByteArrayView line);
    void SendPassword(); // the password box's text and a CR, as two writes
    LineAssembler m_rx;
    QWidget* m_topBar;
    QWidget* m_topBarConnection; // the port, speed, parity and password group
    QWidget* m_topBarCommands; // the device and script commands
    // Puts the commands beside the connection group, or under it when width is too
    // narrow for both.
    void placeTopBarGroups(int width);
    NavBar* m_pNavBar;
    MainWindowLink m_pageLink { *this };
    PageSet m_pages;
    CDialogHeader* m_pHeader;

public:
    // The one serial port; every page but the event log holds its address. Declared
    // last, so it is destroyed (and its monitor thread stopped) first.
    CSerialPort m_serialPort;

private:
    bool m_bCloseDeferred = false;
    bool m_bNoticeOpen = false;
    int m_nWaitDepth = 0;
    int m_nTransactionDepth = 0;
    const void* m_pTransactionOwner = nullptr;
    int m_nTransactionNesting = 0;
    AckResult m_ackKind = AckResult::NoAnswer;
};
