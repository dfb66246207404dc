// The gwx7300-sim program as ./run starts it.
#include "PtyPeer.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace
{

const QString kProgram = QStringLiteral(GWX_SIM_PROGRAM);

TEST(SimProgramTest, PrintsItsTerminalAndPlaysTheDevice)
{
    QProcess program;
    program.start(kProgram,
        { QStringLiteral("--password"), QStringLiteral("97531"), QStringLiteral("--boot-interval"), QStringLiteral("1"),
            QStringLiteral("--fault"), QStringLiteral("cmderr=^CS") });
    ASSERT_TRUE(program.waitForStarted(20000));
    ASSERT_TRUE(program.waitForReadyRead(20000));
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
    EXPECT_TRUE(lines->contains("$CS1 +8613800000001"));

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
    EXPECT_FALSE(peer.linesUntil("Waiting module", 500)) << "switched off until the tool speaks";
    peer.write("%DUMPS\r");
    const auto boot = peer.linesUntil("Console started, please login");
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->value(0), QByteArray("Waiting module..."));
    EXPECT_FALSE(boot->contains("CMD ERR")) << "what came during the boot is not answered";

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
        { QStringLiteral("--password"), QStringLiteral("1"), QStringLiteral("--model"),
            QStringLiteral("/nonexistent") },
    };
    for (const QStringList& arguments : cases) {
        QProcess program;
        program.start(kProgram, arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitCode(), 2) << qPrintable(arguments.join(QLatin1Char(' ')));
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

} // namespace
