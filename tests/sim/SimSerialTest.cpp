// The tool's own serial port against the simulator, the way the tool starts: the port
// opens after the device has booted (its banners are purged with the open), the full
// read of the start-up meets a device that wants its password first.
#include "link/PortNames.h"
#include "link/SerialPort.h"
#include "sim/SimDevice.h"
#include "sim/SimTerminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using sim::SimDevice;

namespace
{

// Collects the port's data into lines. CR and LF each end a line and empty pieces are skipped, so
// CR LF gives one line. A tail without a line end waits in m_partial for the next chunk.
class LineOwner : public CSerialOwner
{
public:
    void OnCommData(const char* data, int count) override
    {
        m_partial.append(data, count);
        for (;;) {
            qsizetype end = 0;
            while (end < m_partial.size() && m_partial[end] != '\r' && m_partial[end] != '\n') {
                ++end;
            }
            if (end == m_partial.size()) {
                return;
            }
            if (end > 0) {
                lines.append(m_partial.left(end));
            }
            // end + 1 also drops the terminator.
            m_partial.remove(0, end + 1);
        }
    }

    QList<QByteArray> lines;

private:
    QByteArray m_partial;
};

// Runs the event loop in slices of up to 10 ms until done holds or 20000 ms pass; the final done()
// decides the result.
bool pumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

TEST(SimSerialTest, StartUpReadLeadsThroughTheLoginToAFullRead)
{
    QString error;
    SimDevice device(sim::SimModel::builtIn(&error), "86420");
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    device.setBootInterval(1);
    device.setSetupWindow(1);
    sim::SimTerminal terminal;
    ASSERT_TRUE(terminal.open(&error)) << qPrintable(error);
    terminal.attach(&device);
    device.start();
    // The boot is over before the port opens, as at the tool's start.
    ASSERT_TRUE(pumpUntil([&] { return device.state() == SimDevice::State::Working; }));

    const QString path = terminal.slavePath();
    // Port number 1 maps to the pseudo-terminal and any other number to an empty path. The
    // override is removed after the port's block.
    SetComPathOverride([path](int n) { return n == 1 ? path : QString(); });
    LineOwner owner;
    {
        CSerialPort port;
        port.SetPortNumber(1);
        port.SetBaudRate(115200);
        port.EnableMonitoring(true, &owner);
        ASSERT_TRUE(port.IsOpen());
        const auto write = [&port](const QByteArray& bytes) {
            ASSERT_TRUE(port.WriteToPort(bytes.constData(), unsigned(bytes.size())));
        };
        const auto seen = [&owner](const QByteArray& text) {
            return pumpUntil([&] {
                return std::any_of(
                    owner.lines.cbegin(), owner.lines.cend(), [&](const QByteArray& l) { return l.contains(text); });
            });
        };

        write("%DUMPS\r");
        write("%DUMPR\r");
        // Sent before any login, the reads get the password prompt.
        ASSERT_TRUE(seen("please input password"));
        // The tool answers the prompt with the password and a CR, as two writes.
        write("86420");
        write("\r");
        ASSERT_TRUE(seen("Login Success"));
        write("%DUMPS\r");
        write("%DUMPR\r");
        ASSERT_TRUE(seen("DUMPR"));
        EXPECT_TRUE(owner.lines.contains("$CS0 +8613800000000"));
        EXPECT_TRUE(owner.lines.contains("$IMEI: 860000000000001"));
        // The password, written in two pieces, is recorded as one command between the refused and
        // the accepted reads.
        EXPECT_EQ(device.commands(), (QList<QByteArray> { "%DUMPS", "%DUMPR", "86420", "%DUMPS", "%DUMPR" }));
        port.EnableMonitoring(false, &owner);
    }
    SetComPathOverride(nullptr);
}

} // namespace
