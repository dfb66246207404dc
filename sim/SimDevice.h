// The simulated device: speaks the line protocol on whatever carries its bytes (a
// pseudo-terminal in the program and the tests). It boots with its banners, asks for the
// password, acknowledges commands, answers dump requests from its store, takes setting
// commands into the store, enters setup mode on the setup key, sends live readings and
// events on a timer, and misbehaves on request.
#pragma once

#include "sim/SimModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QRegularExpression>
#include <QTimer>

namespace sim
{

class SimDevice : public QObject
{
    Q_OBJECT
public:
    enum class Fault {
        NoAck, // commands are carried out but never acknowledged
        CmdErr, // commands are refused with "CMD ERR"
        PleaseWait, // "Please wait" at once, the answer and "CMD OK" later
        Split, // everything sent leaves in pieces of a few bytes
        Silent, // nothing is sent at all
        HangUp, // the next command closes the line
    };
    enum class State { Off, Booting, Working, Setup };

    SimDevice(SimModel model, QByteArray password, QObject* parent = nullptr);

    // Boots as after power-up; the login prompt ends the boot.
    void start();
    // Stops every timer and drops what waits to be sent.
    void stop();
    // Bytes from the tool.
    void receive(const QByteArray& bytes);

    // NoAck, CmdErr, PleaseWait and HangUp may be limited to the commands (without '%')
    // that a regular expression finds; Split and Silent act on everything.
    void setFault(Fault fault, bool on, const QString& onlyCommands = QString());
    void clearFaults();
    void setLiveInterval(int ms); // 0: no live lines
    void setBootInterval(int ms);
    void setSetupWindow(int ms);
    void setPleaseWaitDelay(int ms);
    void setLoggedIn(bool loggedIn);

    State state() const { return m_state; }
    bool isLoggedIn() const { return m_loggedIn; }
    // The stored line of a key, as the next dump would send it.
    QByteArray storedLine(const QByteArray& key) const { return m_store.value(key); }
    // The keys setting commands have changed in the store, in order (a key each time).
    const QList<QByteArray>& changedKeys() const { return m_changedKeys; }
    // Everything received, raw, and the lines (and setup keys) taken from it.
    const QByteArray& received() const { return m_received; }
    const QList<QByteArray>& commands() const { return m_commands; }

    static const QByteArray kSetupKey;

    // The file upload: "%mdfile=<name>,<length>,5" takes <length> raw bytes and answers
    // "+RECV:<n>" for every 256 of them (and the short last block), then "FILEUPL OK";
    // "%FSPLOAD" takes CR-ended lines, each answered "+RECV:<n>", until a lone CR. The
    // faults count blocks (or lines) from 0.
    struct UploadFaults {
        bool noConnected = false; // "$CONNECTED" never comes
        int cmdErrAfter = -1; // this block is answered "CMD ERR" and the upload ends
        int lostReceipt = -1; // this block's receipt is never sent
    };
    UploadFaults uploadFaults;
    // The file as the device took it; the name it was announced with.
    const QByteArray& uploaded() const { return m_uploadData; }
    const QByteArray& uploadName() const { return m_uploadName; }

signals:
    void output(const QByteArray& bytes);
    void hangUpRequested();
    // What the device did, secrets masked, for a log.
    void logLine(const QString& text);

private:
    struct FaultSetting {
        bool on = false;
        QRegularExpression only;
    };
    struct Piece {
        int delayMs = 0;
        QByteArray bytes;
    };

    void boot();
    void nextBootLine();
    void onSetupKey();
    void handleLine(const QByteArray& line);
    bool startUpload(const QByteArray& line);
    void takeUpload(const QByteArray& bytes);
    void uploadBlockDone(int count);
    void handleCommand(const QByteArray& command);
    bool execute(const QByteArray& command, QList<QByteArray>* answer);
    QList<QByteArray> dump(const QList<QByteArray>& requests) const;
    bool faultFor(Fault fault, const QByteArray& command) const;
    void send(const QList<QByteArray>& lines, int delayMs = 0);
    void pump();
    void sendLive();
    static QString redacted(const QByteArray& line);

    SimModel m_model;
    QByteArray m_password;
    QHash<QByteArray, QByteArray> m_store;
    // Between "%STARTCMD" and "%COMMITCMD": the store as the block has changed it.
    QHash<QByteArray, QByteArray> m_staged;
    QList<QByteArray> m_stagedKeys;
    QList<QByteArray> m_changedKeys;
    bool m_inBlock = false;

    State m_state = State::Off;
    bool m_loggedIn = false;
    bool m_prompted = false;
    bool m_setupWindow = false;
    int m_bootIndex = 0;
    int m_liveIndex = 0;
    QByteArray m_input;
    QByteArray m_received;
    QList<QByteArray> m_commands;

    enum class Upload { None, Wave, Text };
    Upload m_upload = Upload::None;
    qint64 m_uploadLeft = 0;
    int m_uploadBlockBytes = 0;
    int m_uploadBlocks = 0;
    QByteArray m_uploadData;
    QByteArray m_uploadName;

    QHash<int, FaultSetting> m_faults;
    int m_bootIntervalMs = 40;
    int m_setupWindowMs = 1500;
    int m_pleaseWaitMs = 500;
    QTimer m_bootTimer;
    QTimer m_liveTimer;
    QTimer m_outTimer;
    QQueue<Piece> m_out;
};

} // namespace sim
