/*
 * Simulates the device at the far end of the serial link. start() runs a timer-driven boot banner
 * with a short window for the setup key. receive() cuts incoming bytes into lines: bare lines are
 * taken as passwords, '%' lines as commands against a key-to-line store that SimModel seeds,
 * interprets and groups, and two commands switch to raw file-upload mode. Every answer goes
 * through send() into a queue that pump() emits as the output signal, with delays. Faults set by
 * setFault() silence, split, delay or alter answers, optionally only for commands matching a
 * pattern.
 */
#include "sim/SimDevice.h"

#include "link/Redact.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <utility>

namespace sim
{

// Twelve '%' characters, sent with no line end.
const QByteArray SimDevice::kSetupKey(12, '%');

namespace
{

const QByteArray kLineEnd = "\r\n";
const QByteArray kCmdOk = "CMD OK";
const QByteArray kCmdErr = "CMD ERR";
const QByteArray kPleaseWait = "Please wait";
const QByteArray kPasswordPrompt = "please input password";
const QByteArray kLoginSuccess = "Login Success";
const QByteArray kLoginFailed = "Login Failed";
const QByteArray kSetupConfirm = "System come in setup mode";
const QByteArray kSetupPrompt = "Press ";
const QByteArray kFullRead = "DUMPS";
const QByteArray kFullReadEnd = "DUMPR";
// Replaced in each live line by the current local time.
const QByteArray kTimeField = "{time}";

// Split answers leave in pieces of these sizes, a few milliseconds apart.
constexpr int kSplitSizes[] = { 1, 2, 3, 5, 7 };
// Delay before each split piece after the first.
constexpr int kSplitGapMs = 10;

} // namespace

// The store starts as the model's initial lines, and ATF restores them.
SimDevice::SimDevice(SimModel model, QByteArray password, QObject* parent)
    : QObject(parent)
    , m_model(std::move(model))
    , m_password(std::move(password))
    , m_store(m_model.initialLines())
{
    // Each start of the boot or output timer schedules exactly one step. The live timer repeats.
    m_bootTimer.setSingleShot(true);
    m_outTimer.setSingleShot(true);
    connect(&m_bootTimer, &QTimer::timeout, this, &SimDevice::nextBootLine);
    connect(&m_liveTimer, &QTimer::timeout, this, &SimDevice::sendLive);
    connect(&m_outTimer, &QTimer::timeout, this, &SimDevice::pump);
}

void SimDevice::start()
{
    boot();
}

// Drops queued output. In the Off state, lines are still recorded but never answered.
void SimDevice::stop()
{
    m_bootTimer.stop();
    m_liveTimer.stop();
    m_outTimer.stop();
    m_out.clear();
    m_state = State::Off;
}

// An empty pattern leaves only empty, so faultFor fires for every command. A second call for the
// same fault replaces the first setting.
void SimDevice::setFault(Fault fault, bool on, const QString& onlyCommands)
{
    FaultSetting setting;
    setting.on = on;
    if (!onlyCommands.isEmpty()) {
        setting.only = QRegularExpression(onlyCommands);
    }
    m_faults.insert(static_cast<int>(fault), setting);
}

void SimDevice::clearFaults()
{
    m_faults.clear();
}

// A positive interval outside Working or Setup is only stored. nextBootLine or onSetupKey starts
// the timer later.
void SimDevice::setLiveInterval(int ms)
{
    m_liveTimer.setInterval(ms);
    if (ms > 0 && (m_state == State::Working || m_state == State::Setup)) {
        m_liveTimer.start();
    } else if (ms <= 0) {
        m_liveTimer.stop();
    }
}

void SimDevice::setBootInterval(int ms)
{
    m_bootIntervalMs = ms;
}

void SimDevice::setSetupWindow(int ms)
{
    m_setupWindowMs = ms;
}

void SimDevice::setPleaseWaitDelay(int ms)
{
    m_pleaseWaitMs = ms;
}

void SimDevice::setLoggedIn(bool loggedIn)
{
    m_loggedIn = loggedIn;
}

// Resets the login, the prompt and any open block, but keeps the store and the queued output.
void SimDevice::boot()
{
    emit logLine(QStringLiteral("booting"));
    m_state = State::Booting;
    m_loggedIn = false;
    m_prompted = false;
    m_setupWindow = false;
    m_inBlock = false;
    m_staged.clear();
    m_bootIndex = 0;
    m_liveTimer.stop();
    m_bootTimer.start(m_bootIntervalMs);
}

// Sends one banner line per tick. With lines A, "Press ...", L: the first tick sends A and
// restarts the interval. The second sends the prompt and holds for the setup window. The third
// closes the window, sends L and, as L is the last line, goes to Working at once. An empty banner
// goes to Working on the first tick.
void SimDevice::nextBootLine()
{
    if (m_state != State::Booting) {
        return;
    }
    // The window lasts exactly one tick, whether or not the key came.
    m_setupWindow = false;
    const QList<QByteArray>& lines = m_model.bootLines();
    if (m_bootIndex < lines.size()) {
        const QByteArray line = lines.at(m_bootIndex++);
        send({ line });
        if (line.contains(kSetupPrompt)) {
            // The device waits a moment here for the setup key.
            m_setupWindow = true;
            m_bootTimer.start(m_setupWindowMs);
            return;
        }
        if (m_bootIndex < lines.size()) {
            m_bootTimer.start(m_bootIntervalMs);
            return;
        }
    }
    // Up as soon as its last banner (the login prompt) is out. That prompt may have gone
    // to nobody (a port opened later is purged), so the first command still gets one.
    m_state = State::Working;
    if (m_liveTimer.interval() > 0) {
        m_liveTimer.start();
    }
}

// The key is always recorded. During boot it counts only inside the window, where it logs in
// without a password. A running device reboots instead.
void SimDevice::onSetupKey()
{
    m_commands.append(kSetupKey);
    emit logLine(QStringLiteral("<< setup key"));
    switch (m_state) {
    case State::Booting:
        if (m_setupWindow) {
            m_bootTimer.stop();
            m_setupWindow = false;
            m_state = State::Setup;
            m_loggedIn = true;
            send({ kSetupConfirm });
            if (m_liveTimer.interval() > 0) {
                m_liveTimer.start();
            }
        }
        break;
    case State::Working:
    case State::Setup:
        // The key makes a running device restart, so that it can be caught at its prompt.
        boot();
        break;
    case State::Off:
        break;
    }
}

// In upload mode the bytes skip line cutting entirely. Otherwise a line ends at the first CR or
// LF. The LF of "\r\n" then yields an empty line, which handleLine drops.
void SimDevice::receive(const QByteArray& bytes)
{
    m_received += bytes;
    if (m_upload != Upload::None) {
        takeUpload(bytes);
        return;
    }
    m_input += bytes;
    for (;;) {
        int end = -1;
        for (int i = 0; i < m_input.size(); ++i) {
            if (m_input[i] == '\r' || m_input[i] == '\n') {
                end = i;
                break;
            }
        }
        if (end < 0) {
            break;
        }
        const QByteArray line = m_input.left(end);
        m_input.remove(0, end + 1);
        handleLine(line);
    }
    // The setup key comes with no line end.
    while (m_input.startsWith(kSetupKey)) {
        m_input.remove(0, kSetupKey.size());
        onSetupKey();
    }
}

void SimDevice::handleLine(const QByteArray& received)
{
    QByteArray line = received;
    // For "%%%%%%%%%%%%%RST" (thirteen '%'), twelve are taken as the key and "%RST" remains.
    while (line.startsWith(kSetupKey)) {
        line.remove(0, kSetupKey.size());
        onSetupKey();
    }
    if (line.isEmpty()) {
        return;
    }
    m_commands.append(line);
    emit logLine(QStringLiteral("<< ") + redacted(line));
    // Lines that arrive during boot are recorded but get no answer.
    if (m_state == State::Off || m_state == State::Booting) {
        return;
    }
    if (m_loggedIn && startUpload(line)) {
        return;
    }
    if (!line.startsWith('%')) {
        // Anything else is taken as a password.
        m_loggedIn = line == m_password;
        m_prompted = false;
        send({ m_loggedIn ? kLoginSuccess : kLoginFailed });
        return;
    }
    handleCommand(line.mid(1));
}

bool SimDevice::startUpload(const QByteArray& line)
{
    // A wave upload needs exactly three comma-separated fields, with the byte count in the second.
    // "%mdfile=a,1000,x" expects 1000 bytes. "%FSPLOAD" gets no CMD OK.
    const bool wave = line.startsWith("%mdfile=");
    if (!wave && line != "%FSPLOAD") {
        return false;
    }
    m_uploadData.clear();
    m_uploadName.clear();
    m_uploadBlocks = 0;
    m_uploadBlockBytes = 0;
    if (wave) {
        const QList<QByteArray> fields = line.mid(8).split(',');
        bool ok = false;
        m_uploadLeft = fields.size() == 3 ? fields[1].toLongLong(&ok) : 0;
        if (!ok || m_uploadLeft < 0) {
            send({ kCmdErr });
            return true;
        }
        m_uploadName = fields[0];
        send({ kCmdOk });
    }
    // With this fault, a wave request still gets its CMD OK, but the upload never starts.
    if (uploadFaults.noConnected) {
        return true; // not ready: the device stays in command mode
    }
    // A wave of zero bytes never enters upload mode: $CONNECTED and FILEUPL OK go out together.
    m_upload = wave && m_uploadLeft > 0 ? Upload::Wave : wave ? Upload::None : Upload::Text;
    send({ "$CONNECTED" });
    if (wave && m_uploadLeft == 0) {
        send({ "FILEUPL OK" });
    }
    // Drops any partial command bytes, so they do not become upload data.
    m_input.clear();
    return true;
}

void SimDevice::takeUpload(const QByteArray& bytes)
{
    // Text upload lines end only at CR, so an LF stays in the data. An empty line ends the upload,
    // and each other line counts as one block.
    if (m_upload == Upload::Text) {
        m_input += bytes;
        for (qsizetype end = m_input.indexOf('\r'); end >= 0 && m_upload == Upload::Text; end = m_input.indexOf('\r')) {
            const QByteArray line = m_input.left(end);
            m_input.remove(0, end + 1);
            if (line.isEmpty()) {
                m_upload = Upload::None;
                send({ "FILEUPL OK" });
            } else {
                m_uploadData += line;
                uploadBlockDone(int(line.size()));
            }
        }
        return;
    }
    QByteArray rest = bytes;
    while (!rest.isEmpty() && m_upload == Upload::Wave) {
        // Blocks are 256 bytes, the last one shorter. With 600 bytes announced, one 600-byte chunk
        // gives receipts +RECV:256, +RECV:256 and +RECV:88, then FILEUPL OK. Bytes beyond the
        // announced size are not kept.
        const qsizetype room = std::min<qint64>(256 - m_uploadBlockBytes, m_uploadLeft);
        const QByteArray part = rest.left(room);
        rest.remove(0, part.size());
        m_uploadData += part;
        m_uploadBlockBytes += int(part.size());
        m_uploadLeft -= part.size();
        if (m_uploadBlockBytes == 256 || m_uploadLeft == 0) {
            const int count = m_uploadBlockBytes;
            m_uploadBlockBytes = 0;
            uploadBlockDone(count);
            if (m_upload == Upload::Wave && m_uploadLeft == 0) {
                m_upload = Upload::None;
                send({ "FILEUPL OK" });
            }
        }
    }
}

void SimDevice::uploadBlockDone(int count)
{
    // Blocks count from 0. The cmdErrAfter block ends the upload with CMD ERR and no FILEUPL OK.
    // The lostReceipt block gets no receipt.
    const int block = m_uploadBlocks++;
    if (block == uploadFaults.cmdErrAfter) {
        m_upload = Upload::None;
        m_input.clear();
        send({ kCmdErr });
    } else if (block != uploadFaults.lostReceipt) {
        send({ "+RECV:" + QByteArray::number(count) });
    }
}

void SimDevice::handleCommand(const QByteArray& command)
{
    // Checked before the login, so a hang-up also happens for a logged-out device.
    if (faultFor(Fault::HangUp, command)) {
        emit logLine(QStringLiteral("hanging up"));
        emit hangUpRequested();
        return;
    }
    if (!m_loggedIn) {
        QList<QByteArray> lines;
        if (!m_prompted) {
            lines.append(kPasswordPrompt);
            m_prompted = true;
        }
        lines.append(kCmdErr);
        send(lines);
        return;
    }
    if (faultFor(Fault::CmdErr, command)) {
        send({ kCmdErr });
        return;
    }
    QList<QByteArray> answer;
    const bool ok = execute(command, &answer);
    // NoAck drops only the final CMD OK or CMD ERR. If nothing else is left, send emits nothing.
    // With PleaseWait, the answer follows "Please wait" after m_pleaseWaitMs.
    if (!faultFor(Fault::NoAck, command)) {
        answer.append(ok ? kCmdOk : kCmdErr);
    }
    if (faultFor(Fault::PleaseWait, command)) {
        send({ kPleaseWait });
        send(answer, m_pleaseWaitMs);
    } else {
        send(answer);
    }
    // boot() keeps the queue, so the answer to RST still goes out.
    if (ok && command == "RST") {
        boot();
    }
}

bool SimDevice::execute(const QByteArray& command, QList<QByteArray>* answer)
{
    // A second STARTCMD discards the changes staged so far. COMMITCMD outside a block succeeds and
    // changes nothing.
    if (command == "STARTCMD") {
        // The block works on a copy of the store, so a change of one field builds on
        // the changes before it in the block.
        m_inBlock = true;
        m_staged = m_store;
        m_stagedKeys.clear();
        return true;
    }
    if (command == "COMMITCMD") {
        if (m_inBlock) {
            m_store = std::exchange(m_staged, {});
            m_changedKeys += std::exchange(m_stagedKeys, {});
        }
        m_inBlock = false;
        return true;
    }
    // Reads every group in model order except the end marker.
    if (command == kFullRead) {
        QList<QByteArray> groups = m_model.groupOrder();
        groups.removeAll(kFullReadEnd);
        *answer = dump(groups);
        return true;
    }
    if (m_model.hasGroup(command)) {
        *answer = dump({ command });
        return true;
    }
    // The list of changed keys survives a factory reset.
    if (command == "ATF") {
        m_store = m_model.initialLines();
        if (m_inBlock) {
            m_staged = m_store;
            m_stagedKeys.clear();
        }
        return true;
    }
    if (command == "RST") {
        return true;
    }
    // Inside a block, the model reads the staged copy, so each change builds on the block's
    // earlier ones.
    if (const std::optional<QList<StoredLine>> changes = m_model.apply(command, m_inBlock ? m_staged : m_store)) {
        for (const StoredLine& change : *changes) {
            (m_inBlock ? m_staged : m_store).insert(change.key, change.line);
            (m_inBlock ? m_stagedKeys : m_changedKeys).append(change.key);
        }
        return true;
    }
    // Tried last, so that words such as "PWDREBIND" reach their own rule.
    if (command.startsWith("PW") && command.size() > 2) {
        m_password = command.mid(2);
        return true;
    }
    return false;
}

// A key that is listed in several groups is sent once. Keys that are missing or hold an empty line
// are skipped.
QList<QByteArray> SimDevice::dump(const QList<QByteArray>& requests) const
{
    QList<QByteArray> lines;
    QSet<QByteArray> seen;
    for (const QByteArray& request : requests) {
        for (const QByteArray& key : m_model.groupKeys(request)) {
            if (seen.contains(key)) {
                continue;
            }
            seen.insert(key);
            const QByteArray line = m_store.value(key);
            if (!line.isEmpty()) {
                lines.append(line);
            }
        }
    }
    return lines;
}

bool SimDevice::faultFor(Fault fault, const QByteArray& command) const
{
    const auto it = m_faults.constFind(static_cast<int>(fault));
    if (it == m_faults.constEnd() || !it->on) {
        return false;
    }
    // The match is unanchored, so the pattern may match anywhere in the command, which is given
    // without its '%'.
    return it->only.pattern().isEmpty() || it->only.match(QString::fromLatin1(command)).hasMatch();
}

void SimDevice::send(const QList<QByteArray>& lines, int delayMs)
{
    if (faultFor(Fault::Silent, {})) {
        return;
    }
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += line + kLineEnd;
    }
    if (bytes.isEmpty()) {
        return;
    }
    if (faultFor(Fault::Split, {})) {
        int piece = 0;
        // With split on, "CMD OK\r\n" leaves as "C", "MD", " OK", "\r\n": sizes 1, 2, 3, then the
        // last 2 of a 5.
        for (int at = 0; at < bytes.size(); ++piece) {
            const int size = kSplitSizes[piece % std::size(kSplitSizes)];
            m_out.enqueue({ piece == 0 ? delayMs : kSplitGapMs, bytes.mid(at, size) });
            at += size;
        }
    } else {
        m_out.enqueue({ delayMs, bytes });
    }
    pump();
}

void SimDevice::pump()
{
    // A delayed head starts the timer and has its delay zeroed, so the timeout's pump emits it.
    // Later pieces wait behind it even if they have no delay, which keeps the order.
    while (!m_out.isEmpty() && !m_outTimer.isActive()) {
        Piece& head = m_out.head();
        if (head.delayMs > 0) {
            m_outTimer.start(head.delayMs);
            head.delayMs = 0;
            return;
        }
        const QByteArray bytes = m_out.dequeue().bytes;
        emit output(bytes);
    }
}

void SimDevice::sendLive()
{
    const QList<QByteArray>& lines = m_model.liveLines();
    if (lines.isEmpty() || (m_state != State::Working && m_state != State::Setup)) {
        return;
    }
    // Live lines are sent round robin.
    QByteArray line = lines.at(m_liveIndex++ % lines.size());
    line.replace(kTimeField, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1());
    send({ line });
}

QString SimDevice::redacted(const QByteArray& line)
{
    // Every bare line is handled as a password, so its text never reaches the log.
    if (!line.startsWith('%')) {
        return QStringLiteral("(password)");
    }
    // The device hears every page's secrets, so its log masks all of their words.
    static const bool registered = [] {
        for (const char* word :
            { "%PW", "%PIN", "%PUK", "%M2MPWD", "%GMQTT_PWD", "%HTTPPOSTPWD", "%MMSPWD", "%MWIFIPWD", "%WIFIAPSET" }) {
            AddRedactedWord(word);
        }
        return true;
    }();
    Q_UNUSED(registered);
    return QString::fromLatin1(RedactForDisplay(line));
}

} // namespace sim
