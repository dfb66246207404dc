// The gwx7300-sim program as ./run starts it.
#include "PtyPeer.h"
#include "sim/SimDevice.h"
#include "sim/SimModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

namespace
{

// The simulator program's path, given by the build as GWX_SIM_PROGRAM.
const QString kProgram = QStringLiteral(GWX_SIM_PROGRAM);

TEST(SimProgramTest, PrintsItsTerminalAndPlaysTheDevice)
{
    QProcess program;
    // The program prints its terminal's path as the first line on standard output. "cmderr=^CS"
    // makes it refuse the CS commands.
    program.start(kProgram,
        { QStringLiteral("--password"), QStringLiteral("97531"), QStringLiteral("--boot-interval"), QStringLiteral("1"),
            QStringLiteral("--fault"), QStringLiteral("cmderr=^CS") });
    ASSERT_TRUE(program.waitForStarted(20000));
    ASSERT_TRUE(program.waitForReadyRead(20000));
    // trimmed drops the line end from the printed path.
    const QString path = QString::fromLocal8Bit(program.readLine()).trimmed();
    ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/"))) << qPrintable(path);

    // Opened after the boot: its banners wait on the line.
    PtyPeer peer;
    ASSERT_TRUE(peer.open(path));
    ASSERT_TRUE(peer.linesUntil("Console started, please login"));
    peer.write("97531\r");
    ASSERT_TRUE(peer.linesUntil("Login Success"));
    peer.write("%CS1+1\r");
    EXPECT_EQ(peer.linesUntil("CMD"), (QList<QByteArray> { "CMD ERR" }));
    peer.write("%DUMPS\r%DUMPR\r");
    const auto lines = peer.linesUntil("DUMPR");
    ASSERT_TRUE(lines);
    // Still the built-in value, because the refused %CS1+1 changed nothing.
    EXPECT_TRUE(lines->contains("$CS1 +8613800000001"));

    // The program runs until terminated; waitForFinished confirms that it ends.
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(20000));
}

TEST(SimProgramTest, BootOnInputWaitsForTheToolsFirstBytes)
{
    QProcess program;
    program.start(kProgram,
        { QStringLiteral("--password"), QStringLiteral("97531"), QStringLiteral("--boot-interval"), QStringLiteral("1"),
            QStringLiteral("--boot-on-input") });
    ASSERT_TRUE(program.waitForStarted(20000));
    ASSERT_TRUE(program.waitForReadyRead(20000));
    const QString path = QString::fromLocal8Bit(program.readLine()).trimmed();

    PtyPeer peer;
    ASSERT_TRUE(peer.open(path));
    // 500 ms without "Waiting module" shows the device stays off until bytes arrive. The %DUMPS
    // that wakes it gets no answer.
    EXPECT_FALSE(peer.linesUntil("Waiting module", 500)) << "switched off until the tool speaks";
    peer.write("%DUMPS\r");
    const auto boot = peer.linesUntil("Console started, please login");
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->value(0), QByteArray("Waiting module..."));
    EXPECT_FALSE(boot->contains("CMD ERR")) << "what came during the boot is not answered";

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(20000));
}

// What the device answers a full read with, straight from the device without a line.
QByteArray fullReadAnswer()
{
    sim::SimDevice device(sim::SimModel::builtIn(), "1");
    device.setBootInterval(1);
    device.setSetupWindow(1);
    device.start();
    QElapsedTimer timer;
    timer.start();
    while (device.state() != sim::SimDevice::State::Working && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    device.setLoggedIn(true);
    QByteArray answer;
    QObject::connect(&device, &sim::SimDevice::output, [&answer](const QByteArray& bytes) { answer += bytes; });
    device.receive("%DUMPS\r%DUMPR\r");
    while (!answer.endsWith("DUMPR END\r\nCMD OK\r\n") && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return answer;
}

TEST(SimProgramTest, PaceHoldsTheLineToItsRateAndKeepsEveryByte)
{
    const QByteArray expected = fullReadAnswer();
    ASSERT_GT(expected.size(), 10000);
    // About half a second of line for the whole answer.
    const int pace = int(expected.size()) * 2;

    QProcess program;
    program.start(kProgram,
        { QStringLiteral("--password"), QStringLiteral("97531"), QStringLiteral("--boot-interval"), QStringLiteral("1"),
            QStringLiteral("--pace"), QString::number(pace) });
    ASSERT_TRUE(program.waitForStarted(20000));
    ASSERT_TRUE(program.waitForReadyRead(20000));
    const QString path = QString::fromLocal8Bit(program.readLine()).trimmed();

    PtyPeer peer;
    ASSERT_TRUE(peer.open(path));
    ASSERT_TRUE(peer.linesUntil("Console started, please login"));
    peer.write("97531\r");
    ASSERT_TRUE(peer.linesUntil("Login Success"));
    // Waits for the Login Success line's own line end, so no byte of the login answer arrives
    // after clearRaw and spoils the comparison.
    ASSERT_TRUE(peer.waitFor([&] { return peer.raw().endsWith("Login Success\r\n"); }));
    peer.clearRaw();

    QElapsedTimer timer;
    timer.start();
    peer.write("%DUMPS\r%DUMPR\r");
    // The lower bound below is size*1000/pace ms. With pace at twice the size it is 500 ms: for
    // example, 12000 bytes at a pace of 24000 give 500 ms.
    ASSERT_TRUE(peer.waitFor([&] { return peer.raw().size() >= expected.size(); }, 60000));
    const qint64 elapsedMs = timer.elapsed();
    // Byte for byte equal: pacing delays bytes but neither drops nor reorders them.
    EXPECT_EQ(peer.raw(), expected);
    // A slower run is load, not a fault: only the lower bound is the line's.
    EXPECT_GE(elapsedMs, qint64(expected.size()) * 1000 / pace) << expected.size() << " bytes";

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(20000));
}

TEST(SimProgramTest, RefusesToStartWithoutWhatItNeeds)
{
    const QStringList cases[] = {
        {},
        { QStringLiteral("--password"), QString() },
        { QStringLiteral("--password"), QStringLiteral("1"), QStringLiteral("--fault"), QStringLiteral("sometimes") },
        { QStringLiteral("--password"), QStringLiteral("1"), QStringLiteral("--live"), QStringLiteral("soon") },
        { QStringLiteral("--password"), QStringLiteral("1"), QStringLiteral("--pace"), QStringLiteral("fast") },
        { QStringLiteral("--password"), QStringLiteral("1"), QStringLiteral("--pace"), QStringLiteral("-1") },
        { QStringLiteral("--password"), QStringLiteral("1"), QStringLiteral("--model"),
            QStringLiteral("/nonexistent") },
    };
    // Each bad command line makes the program exit with code 2 before it prints a terminal path.
    // The cases are: no password, an empty one, an unknown fault, a live or pace value that is not
    // a number, a negative pace, and a model file that does not exist.
    for (const QStringList& arguments : cases) {
        QProcess program;
        program.start(kProgram, arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitCode(), 2) << qPrintable(arguments.join(QLatin1Char(' ')));
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

} // namespace
