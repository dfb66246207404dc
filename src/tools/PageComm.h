// The comm tool page: a terminal on the device link. It shows every byte the device
// sends (raw, secrets included: it is the installer's window on the device), sends
// typed command lines as they are typed, shows the receive counters and keeps three
// test numbers in the settings store. The factory test buttons and test profiles are
// built but hidden at start, and nothing shows them.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "platform/Dialog.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTimer>
#include <functional>

class CDebugToolDlg;
class QPlainTextEdit;

// The infrared toggle's next command: 1 switches the light on. Program-wide, like the
// device's own state it mirrors.
extern int g_bIrNextOn;

// Device text as it arrives in chunks, decoded from GBK; a double-byte character split
// between two chunks is held back and shown once, whole, with the next chunk.
class ChunkDecoder
{
public:
    QString decode(QByteArrayView chunk);

private:
    QByteArray m_pending; // a lead byte that waits for its second half
};

class CPageComm : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 153,
        kLabelRecv = 1189,
        kEditRecv = 1085,
        kCheckAutoClear = 1338,
        kLabelSend = 1190,
        kEditSend = 1086,
        kBtnClear = 1029,
        kBtnSend = 1087,
        kBtnWave = 1498,
        kBtnText = 1499,
        kComboUnused = 1530,
        kComboProfile = 1311,
        kLabelProfile = 1319,
        kGroupDebug = 1318,
        kEditSmsNumber = 1251,
        kEditCallNumber = 1252,
        kEditMmsNumber = 1253,
        kEditVideoNumber = 1254,
        kBtnClearHidden = 1011,
        kBtnAllCommands = 1049,
        kBtnAtf = 1009,
        kBtnInfrared = 1442,
    };
    static constexpr int kChunkMax = 6144;
    static constexpr int kAutoClearLines = 150;
    static constexpr int kProfileCount = 6;

    // One fixed device test: its button, caption, the writes it makes in order, whether
    // it empties the receive view first, and the test number it fills in (none, or the
    // member it must find set).
    enum class Number { None, Sms, Call, Mms, Video };
    struct Test {
        int id;
        const char* caption;
        QList<const char*> writes;
        bool clears;
        Number number = Number::None;
    };
    static const QList<Test>& Tests();

    CPageComm();
    ~CPageComm() override;

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    // While the page is hidden the receive view is left alone: what arrives is kept,
    // with the view's cut and auto-clear applied as they would have been, and handed to
    // the view in one step when it is shown (CatchUp).
    void AppendReceived(const char* data, int count) override;
    void SaveSettings() override;
    // What the main window's restart command and the Clear buttons do.
    void ClearReceiveView();
    // Brings the receive view up to what has arrived while it was hidden.
    void CatchUp();

    // The page stands outside the busy mechanics: Send and the test buttons write at
    // once whoever else holds the line. Only its own upload, which needs the line to
    // itself, refuses them, with the busy text and the sound.
    void OnSend();
    void OnAutoClear();
    void OnProfile();
    void OnTest(int id);
    void OnInfrared();

    void ShowBasicTests(bool show);
    void ShowMediaTests(bool show);
    void ShowVoiceTests(bool show);
    void ShowRemoteTests(bool show);

    void ReadControls();

    // The file uploads. Each runs as a sequence of timed steps (the pauses between
    // pieces, the waits on the receive flags), so the window stays live; while one runs
    // it holds the device link alone. Progress and status go to the main window. The
    // buttons are refused, before the file dialog opens, while the line is held; a port
    // that closes or goes away ends the upload's wait at once.
    enum class Upload { Idle, WaitConnected, SendPieces, WaitReceipt, WaitDone };
    void OnDownloadWav();
    void OnDownloadFsp();
    bool IsDeviceCommand(int id) const override
    {
        return id == kBtnWave || id == kBtnText || PageHooks::IsDeviceCommand(id);
    }
    void StartUpload(const QString& path, bool text);
    bool IsUploading() const { return m_upload != Upload::Idle; }
    static bool IsUploadName(const QString& name);
    // The wait rounds: for "$CONNECTED" (299 of 60 ms) and for each receipt and the
    // completion (100 of 100 ms).
    int m_nConnectRoundMs = 60;
    int m_nReceiptRoundMs = 100;
    // The pause after every piece written, so the device takes each one before the next.
    static constexpr int kPieceGapMs = 2;

    QString m_strSend;
    QString m_strSmsNumber;
    QString m_strCallNumber;
    QString m_strMmsNumber;
    QString m_strVideoNumber;
    int m_nProfile = -1;
    int m_bAutoClear = 1;
    QString m_strRecvCaption;

    CIniFile m_ini;
    QPlainTextEdit* m_editRecv;
    QPlainTextEdit* m_editSend;
    // The production-test console the restore-defaults test clears; the page keeps its
    // own, made hidden with the page.
    CDebugToolDlg* m_pDebugTool = nullptr;

    // The receive counters shown after Send: read position, bytes held, total received.
    struct Counters {
        int pos = 0, len = 0, total = 0;
    };
    std::function<Counters()> m_counters;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Write(QByteArrayView bytes);
    // False, after the busy text and the sound, while an operation holds the line.
    bool LineFree();
    bool RefusedByUpload();
    void ChooseAndUpload(bool text);
    void StartRounds(int roundMs);
    void ShowGroup(std::initializer_list<int> ids, bool show);
    void OnUploadRound();
    void SendNextBlock();
    void SendPiece();
    void Status(const QString& text);
    void EndUpload(const char* messageKey, bool ok);
    void FinishBlocks(bool atEnd);
    QString Message(const char* key);

    Upload m_upload = Upload::Idle;
    bool m_bTextUpload = false;
    QFile m_uploadFile;
    QTimer m_uploadTimer;
    int m_nRound = 0;
    qint64 m_nUploadTotal = 0;
    int m_nUploadSize = 0;
    QByteArray m_block; // the block being written, piece by piece
    qsizetype m_nPieceAt = 0;

    ChunkDecoder m_decoder;
    // What the hidden view has not been given yet: whether it is to be emptied first,
    // then the text to append and the line breaks in that text.
    bool m_bPendingClear = false;
    QString m_strPending;
    int m_nPendingBreaks = 0;
};
