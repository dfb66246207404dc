// The simulated device driven over its pseudo-terminal, as the tool meets it.
#include "sim/SimDevice.h"

#include "PtyPeer.h"
#include "sim/SimTerminal.h"

#include <gtest/gtest.h>
#include <memory>

using sim::SimDevice;
using sim::SimModel;
using Lines = QList<QByteArray>;

namespace
{

// The device's password in every test of this fixture; bootAndLogIn and the login tests send it
// followed by a CR.
const QByteArray kPassword = "246810";

// Each test gets its own device, terminal and peer. The peer is opened on the slave path before
// any test starts the device, so the first banner already has a reader.
class SimDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // builtIn reports a bad model through error rather than by its result, so an empty error
        // is the check that the model loaded.
        const SimModel model = SimModel::builtIn(&error);
        ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
        device = std::make_unique<SimDevice>(model, kPassword);
        // Intervals of 1 let the boot and the setup window pass almost at once. The please-wait
        // delay is how long the PleaseWait fault holds an answer back. A test that needs the setup
        // window open sets it again.
        device->setBootInterval(1);
        device->setSetupWindow(1);
        device->setPleaseWaitDelay(50);
        // The terminal is opened before it is attached and before slavePath is read, because the
        // peer opens that path.
        ASSERT_TRUE(terminal.open(&error)) << qPrintable(error);
        terminal.attach(device.get());
        ASSERT_TRUE(peer.open(terminal.slavePath()));
    }

    // The password goes out only after the login prompt, because what arrives during the boot is
    // not answered.
    void bootAndLogIn()
    {
        device->start();
        ASSERT_TRUE(peer.linesUntil("Console started, please login"));
        peer.write(kPassword + "\r");
        ASSERT_TRUE(peer.linesUntil("Login Success"));
    }

    // Sends one command line and returns once the device has taken it.
    void tell(const QByteArray& line)
    {
        // tell counts the device's recorded commands instead of reading an answer, so it also
        // works under faults that answer nothing, such as NoAck and Silent.
        const qsizetype before = device->commands().size();
        peer.write(line + "\r");
        ASSERT_TRUE(peer.waitFor([&] { return device->commands().size() > before; }));
    }

    // Sends one command line and returns the lines up to the first holding until.
    Lines ask(const QByteArray& line, const QByteArray& until = "CMD ")
    {
        peer.write(line + "\r");
        // A timeout becomes the one-line list "(nothing)", so a failing EXPECT_EQ prints it
        // instead of the test reading an empty optional.
        return peer.linesUntil(until).value_or(Lines { "(nothing)" });
    }

    // Members are destroyed in reverse order: peer first, then terminal, then device.
    std::unique_ptr<SimDevice> device;
    sim::SimTerminal terminal;
    PtyPeer peer;
};

TEST_F(SimDeviceTest, LogsInOnlyWithItsPassword)
{
    device->start();
    const auto boot = peer.linesUntil("Console started, please login");
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->first(), "Waiting module...");

    // Before the login a command is refused, with one prompt for the password.
    EXPECT_EQ(ask("%DUMP_PHONE"), (Lines { "please input password", "CMD ERR" }));
    // The password prompt comes with the first refused command only; the second gets CMD ERR
    // alone.
    EXPECT_EQ(ask("%DUMP_PHONE"), (Lines { "CMD ERR" }));

    // The until "Login" stops at the login result, the only line a password gets, with no CMD line
    // after it.
    EXPECT_EQ(ask("135790", "Login"), (Lines { "Login Failed" }));
    EXPECT_EQ(ask(kPassword, "Login"), (Lines { "Login Success" }));
    EXPECT_TRUE(device->isLoggedIn());
    EXPECT_EQ(ask("%IMEI"), (Lines { "$IMEI: 860000000000001", "CMD OK" }));
}

TEST_F(SimDeviceTest, FullReadEndsWithDumpr)
{
    bootAndLogIn();
    peer.write("%DUMPS\r");
    peer.write("%DUMPR\r");
    // Both commands went out without a wait between them. The until stops at the "DUMPR END" line,
    // so the CMD OK after it is still unread.
    const auto lines = peer.linesUntil("DUMPR");
    ASSERT_TRUE(lines);
    EXPECT_TRUE(lines->contains("$CS0 +8613800000000"));
    EXPECT_TRUE(lines->contains("$CSNAME1 Duty"));
    EXPECT_TRUE(lines->contains("$SYSPWDBIND 0"));
    EXPECT_TRUE(lines->contains("$IMEI: 860000000000001"));
    ASSERT_GE(lines->size(), 2);
    // The line just before "DUMPR END" is a CMD OK, and the end line comes exactly once.
    EXPECT_EQ(lines->at(lines->size() - 2), "CMD OK");
    EXPECT_EQ(lines->count("DUMPR END"), 1);
    // Only the CMD OK after "DUMPR END" remains, so it is the only line read up to the next CMD.
    EXPECT_EQ(peer.linesUntil("CMD"), (Lines { "CMD OK" }));
}

TEST_F(SimDeviceTest, SettingCommandsComeBackInDumps)
{
    bootAndLogIn();
    struct Case {
        QByteArray command;
        QByteArray request;
        QByteArray line;
    };
    // Each row sets a value and reads back the dump group that reports it. "%CS0" with no number
    // leaves the bare key, as dumps show an empty value.
    const Case cases[] = {
        { "%CS3+8613911112222", "%DUMP_PHONE", "$CS3 +8613911112222" },
        { "%CS0", "%DUMP_PHONE", "$CS0" },
        { "%P03Alice", "%DUMPP", "$CSNAME3 Alice" },
        { "%PWDREBIND1", "%DUMPP", "$SYSPWDBIND 1" },
        { "%ILOCK7,1,2,3,4", "%DUMP_TIMER", "$ILOCK7,1,2,3,4" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ask(c.command), (Lines { "CMD OK" })) << c.command.constData();
        EXPECT_TRUE(ask(c.request).contains(c.line)) << c.line.constData();
    }
    // Two commands of one block change two fields of one line: both show once the
    // block commits, and not before.
    for (const QByteArray command : { "%STARTCMD", "%H31PAGE0=1", "%H31PAGELOG=0" }) {
        EXPECT_EQ(ask(command), (Lines { "CMD OK" })) << command.constData();
    }
    EXPECT_TRUE(ask("%DUMP_H31").contains("$H31FLAG 1,0,1,0,1,0"));
    EXPECT_EQ(ask("%COMMITCMD"), (Lines { "CMD OK" }));
    // The block set field 2 to 1 and field 5 to 0, so 1,0,1,0,1,0 becomes 1,1,1,0,0,0.
    EXPECT_TRUE(ask("%DUMP_H31").contains("$H31FLAG 1,1,1,0,0,0"));
    // changedKeys gets one entry per field edit, so the commit adds $H31FLAG twice at its end.
    EXPECT_EQ(
        device->changedKeys().mid(device->changedKeys().size() - 2), (QList<QByteArray> { "$H31FLAG", "$H31FLAG" }));
    // A deleted entry is no longer reported at all.
    EXPECT_EQ(ask("%ILOCK7"), (Lines { "CMD OK" }));
    const Lines rules = ask("%DUMP_TIMER");
    EXPECT_FALSE(rules.contains("$ILOCK7,1,2,3,4"));
    EXPECT_FALSE(rules.contains("$ILOCK7"));
    // The group's other entries, such as $ILOCK11, are still reported.
    EXPECT_TRUE(rules.contains("$ILOCK11,86,111,86,5"));

    // A framed block takes effect at its commit.
    EXPECT_EQ(ask("%STARTCMD"), (Lines { "CMD OK" }));
    EXPECT_EQ(ask("%CS5+100"), (Lines { "CMD OK" }));
    // Before the commit the dump still holds the bare $CS5 line, so the value is not stored yet.
    EXPECT_TRUE(ask("%DUMP_PHONE").contains("$CS5"));
    EXPECT_EQ(ask("%COMMITCMD"), (Lines { "CMD OK" }));
    EXPECT_TRUE(ask("%DUMP_PHONE").contains("$CS5 +100"));

    // A command word that no rule knows is refused, even when logged in.
    EXPECT_EQ(ask("%NOSUCHWORD1"), (Lines { "CMD ERR" }));

    // Factory defaults bring the model's lines back.
    EXPECT_EQ(ask("%ATF"), (Lines { "CMD OK" }));
    const Lines phones = ask("%DUMP_PHONE");
    EXPECT_TRUE(phones.contains("$CS0 +8613800000000"));
    // $CS3, set earlier in this test, is back to its bare key.
    EXPECT_TRUE(phones.contains("$CS3"));

    // A new password is the one the next login needs.
    EXPECT_EQ(ask("%PW13579"), (Lines { "CMD OK" }));
    // Both attempts are made on a line already logged in; only the new password gets Login
    // Success.
    EXPECT_EQ(ask(kPassword, "Login"), (Lines { "Login Failed" }));
    EXPECT_EQ(ask("13579", "Login"), (Lines { "Login Success" }));
}

// The log is connected before the boot, so the login line is caught too.
TEST_F(SimDeviceTest, LogKeepsSecretsOut)
{
    QStringList log;
    QObject::connect(device.get(), &SimDevice::logLine, [&log](const QString& text) { log.append(text); });
    bootAndLogIn();
    EXPECT_EQ(ask("%PW13579"), (Lines { "CMD OK" }));
    EXPECT_EQ(ask("%PIN2468"), (Lines { "CMD OK" }));
    EXPECT_EQ(ask("%CS1+8613911112222"), (Lines { "CMD OK" }));
    // Joined into one string, so a single contains() covers every log line.
    const QString all = log.join(QLatin1Char('\n'));
    for (const char* secret : { "246810", "13579", "2468" }) {
        EXPECT_FALSE(all.contains(QLatin1String(secret))) << secret;
    }
    // The password command is logged with its value masked; the phone command is logged as sent.
    EXPECT_TRUE(log.contains(QStringLiteral("<< %PW******")));
    EXPECT_TRUE(log.contains(QStringLiteral("<< %CS1+8613911112222")));
}

TEST_F(SimDeviceTest, AcknowledgementFaults)
{
    bootAndLogIn();

    // No acknowledgement: the command is carried out, nothing answers it.
    device->setFault(SimDevice::Fault::NoAck, true);
    // Under NoAck the command is stored but not answered. The IMEI ask that follows shows no stray
    // CMD OK was left on the line.
    tell("%CS4+1");
    device->clearFaults();
    EXPECT_EQ(ask("%IMEI"), (Lines { "$IMEI: 860000000000001", "CMD OK" }));
    EXPECT_EQ(device->storedLine("$CS4"), "$CS4 +1");

    // Refused, and only for the commands picked.
    device->setFault(SimDevice::Fault::CmdErr, true, QStringLiteral("^CS"));
    EXPECT_EQ(ask("%PWDREBIND1"), (Lines { "CMD OK" }));
    EXPECT_EQ(ask("%CS4+2"), (Lines { "CMD ERR" }));
    EXPECT_EQ(device->storedLine("$CS4"), "$CS4 +1");
    device->clearFaults();

    device->setFault(SimDevice::Fault::PleaseWait, true);
    // The whole answer follows a "Please wait" line, after the delay set in SetUp.
    EXPECT_EQ(ask("%IMEI", "CMD OK"), (Lines { "Please wait", "$IMEI: 860000000000001", "CMD OK" }));
    device->clearFaults();

    // Silence: nothing at all comes back.
    device->setFault(SimDevice::Fault::Silent, true);
    // Nothing comes back, so tell waits on the record. After clearFaults the next command gets
    // only its own answer, with nothing left over from %IMEI.
    tell("%IMEI");
    device->clearFaults();
    EXPECT_EQ(ask("%PWDREBIND0"), (Lines { "CMD OK" }));
}

TEST_F(SimDeviceTest, SplitAnswersLeaveInSmallPieces)
{
    bootAndLogIn();
    const Lines whole = ask("%DUMP_PHONE");

    QList<QByteArray> pieces;
    // Connected after the reference answer, so pieces holds only the split answer.
    QObject::connect(device.get(), &SimDevice::output, [&pieces](const QByteArray& bytes) { pieces.append(bytes); });
    device->setFault(SimDevice::Fault::Split, true);
    // Joined on the line, the pieces give the same lines as the whole answer. There are more than
    // ten pieces, and none is over seven bytes.
    EXPECT_EQ(ask("%DUMP_PHONE"), whole);
    ASSERT_GT(pieces.size(), 10);
    for (const QByteArray& piece : pieces) {
        EXPECT_LE(piece.size(), 7);
    }
}

TEST_F(SimDeviceTest, HangUpClosesTheLine)
{
    bootAndLogIn();
    // "^IMEI$" spares %PWDREBIND1, which is still answered. %IMEI makes the device close the line;
    // the peer sees this, and the terminal reports itself closed.
    device->setFault(SimDevice::Fault::HangUp, true, QStringLiteral("^IMEI$"));
    EXPECT_EQ(ask("%PWDREBIND1"), (Lines { "CMD OK" }));
    peer.write("%IMEI\r");
    EXPECT_TRUE(peer.waitForHangUp());
    EXPECT_FALSE(terminal.isOpen());
}

TEST_F(SimDeviceTest, SetupKeyCatchesTheRestartingDevice)
{
    bootAndLogIn();
    // A long setup window keeps the restarted device at its setup prompt; SetUp's 1 would let it
    // boot straight on.
    device->setSetupWindow(60000);
    // The first key restarts the running device; the second, at its prompt, holds it.
    peer.write(SimDevice::kSetupKey);
    const auto boot = peer.linesUntil("Press ");
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->last(), "Press '%%%%%%%%%%%%' to enter setup mode");
    peer.write("%%%%%%");
    // The key goes out in two halves yet counts once, so commands() holds it twice: the first
    // write, and the two halves joined.
    peer.write("%%%%%%");
    EXPECT_TRUE(peer.linesUntil("come in setup mode"));
    EXPECT_EQ(device->state(), SimDevice::State::Setup);
    // In setup mode a command is answered without a new login.
    EXPECT_EQ(ask("%IMEI"), (Lines { "$IMEI: 860000000000001", "CMD OK" }));
    EXPECT_EQ(device->commands().count(SimDevice::kSetupKey), 2);
}

TEST_F(SimDeviceTest, RestartAsksForThePasswordAgain)
{
    bootAndLogIn();
    // %RST is answered before the restart. The restart drops the login, so the next command gets
    // the password prompt again.
    EXPECT_EQ(ask("%RST"), (Lines { "CMD OK" }));
    const auto boot = peer.linesUntil("Console started, please login");
    ASSERT_TRUE(boot);
    EXPECT_TRUE(boot->contains("Waiting module..."));
    EXPECT_EQ(ask("%IMEI"), (Lines { "please input password", "CMD ERR" }));
}

TEST_F(SimDeviceTest, LiveLinesComeOnATimer)
{
    bootAndLogIn();
    // A non-zero interval starts the timed lines, and 0 stops them again before the checks.
    device->setLiveInterval(5);
    const auto lines = peer.linesUntil("$RTU:");
    device->setLiveInterval(0);
    ASSERT_TRUE(lines);
    EXPECT_TRUE(lines->contains("*IOI:0=1"));
    // The $RTU line holds 14 double quotes, that is seven quoted fields, and its {time}
    // placeholder has been filled in.
    EXPECT_EQ(lines->last().count('"'), 14);
    EXPECT_FALSE(lines->last().contains("{time}"));
}

} // namespace
