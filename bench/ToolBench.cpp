// The whole program against the simulated device's program, each in its own process,
// over a pseudo-terminal: how long a full read takes beside the bytes' time on a
// 115200 bit/s wire, how long the program takes to show its window and how much memory
// it holds beside a bare Qt window, and how much CPU it burns while idle and while a
// save waits for acknowledgements that never come. The probes (probe/) print what they
// measured from inside; these benchmarks only start them and report the figures.
#ifdef GWX_TOOL_PROBE

#include "WireStreams.h"
#include "link/RegSetting.h"
#include "probe/ProbeCommon.h"
#include "sim/SimDevice.h"
#include "sim/SimModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace
{

const QString kPassword = QStringLiteral("97531");

// The simulated device's program, booting when the tool first speaks, as ./run starts
// it; the first line of its output is its terminal.
class SimProgram
{
public:
    explicit SimProgram(QStringList extra)
    {
        QStringList arguments { QStringLiteral("--password"), kPassword, QStringLiteral("--boot-interval"),
            QStringLiteral("5"), QStringLiteral("--boot-on-input") };
        arguments += extra;
        m_process.start(QStringLiteral(GWX_SIM_PROGRAM), arguments);
        if (m_process.waitForStarted(20000) && m_process.waitForReadyRead(20000))
            m_path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~SimProgram()
    {
        m_process.terminate();
        m_process.waitForFinished(20000);
    }
    const QString& path() const { return m_path; }

private:
    QProcess m_process;
    QString m_path;
};

// A settings folder of the tool's own, naming the port and the saved password.
class ToolSettings
{
public:
    explicit ToolSettings(const QString& port)
    {
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_folder.path().toLocal8Bit());
        CRegSetting reg;
        reg.SetComPath(1, port);
        reg.SetCommPort(0);
        reg.SetSvrIp(kPassword);
        qputenv("XDG_CONFIG_HOME", previous);
    }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

struct ProbeRun {
    std::int64_t startedNs = 0;
    QMap<QString, QList<QList<double>>> values; // name -> one list of numbers per line
    bool ok = false;

    double first(const QString& name, int index = 0) const
    {
        const auto lines = values.value(name);
        return lines.isEmpty() || lines.first().size() <= index ? -1 : lines.first().at(index);
    }
    // From the start of the process to the window shown, in milliseconds.
    double shownMs() const { return (first(QStringLiteral("shown_ns")) - double(startedNs)) / 1e6; }
};

ProbeRun runProbe(const QString& program, const QStringList& arguments, const QString& configFolder = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!configFolder.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    process.setProcessEnvironment(env);
    // The program takes its language file from the working folder first.
    process.setWorkingDirectory(QStringLiteral(GWX_LANG_DIR));
    // What the probe says on stderr (the offscreen platform's notices among it) is shown
    // only when it did not report: whoever runs the benchmarks sees figures.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    ProbeRun run;
    run.startedNs = probe::steadyNs();
    process.start(program, arguments);
    if (!process.waitForStarted(20000) || !process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished(20000);
        std::fputs(process.readAllStandardError().constData(), stderr);
        return run;
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() < 2)
            continue;
        QList<double> numbers;
        for (qsizetype i = 1; i < fields.size(); ++i)
            numbers.append(fields[i].toDouble());
        run.values[QString::fromLatin1(fields[0])].append(numbers);
    }
    run.ok = run.values.contains(QStringLiteral("shown_ns")) && !run.values.contains(QStringLiteral("error"));
    if (!run.ok)
        std::fputs(process.readAllStandardError().constData(), stderr);
    return run;
}

ProbeRun runTool(const QStringList& arguments, const QStringList& simArguments = {})
{
    SimProgram sim(simArguments);
    if (sim.path().isEmpty())
        return {};
    ToolSettings settings(sim.path());
    return runProbe(QStringLiteral(GWX_TOOL_PROBE), arguments, settings.path());
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// What the device sends for a full read ("%DUMPS", "%DUMPR"), taken from the device
// itself without a line in between.
qsizetype fullReadBytes()
{
    sim::SimDevice device(sim::SimModel::builtIn(), kPassword.toLatin1());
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
    return answer.size();
}

// A full read of the complete model, the main window with every page present, the
// device paced to a 115200 bit/s wire: from the click to "DUMPR END" handled, beside the
// time the same bytes take on that wire. Goal: the tool adds at most 5 %.
void BM_FullReadAgainstWire(benchmark::State& state)
{
    const int reads = 5;
    const double bytes = double(fullReadBytes());
    const double wireMs = bytes / wirebench::kWireBytesPerSecond * 1000.0;
    std::vector<double> times;
    for (auto _ : state) {
        const ProbeRun run = runTool({ QStringLiteral("--reads"), QString::number(reads) },
            { QStringLiteral("--pace"), QString::number(int(wirebench::kWireBytesPerSecond)) });
        if (!run.ok || run.values.value(QStringLiteral("read_ms")).size() != reads) {
            state.SkipWithError("the tool did not complete its reads");
            return;
        }
        for (const QList<double>& line : run.values.value(QStringLiteral("read_ms")))
            times.push_back(line.value(0));
        state.SetIterationTime(median(times) / 1000.0);
    }
    const double measured = median(times);
    state.counters["bytes"] = bytes;
    state.counters["wire_ms"] = wireMs;
    state.counters["read_ms"] = measured;
    state.counters["read_ms_max"] = *std::max_element(times.begin(), times.end());
    state.counters["overhead_pct"] = (measured - wireMs) / wireMs * 100.0;
}
BENCHMARK(BM_FullReadAgainstWire)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// From exec to the main window shown with all its pages, and the memory held after the
// full read the login ends in, beside a bare QApplication with one QWidget shown,
// started and measured the same way in the same run (offscreen platform). Goals: at
// most 2x the time, 1.5x the memory. Medians of several starts, taken in turns.
void BM_StartUpAndMemory(benchmark::State& state)
{
    // Fifteen: a start takes about a tenth of a second, so fewer medians move with the
    // load of the machine more than with a change of the program.
    const int starts = 15;
    std::vector<double> toolMs, bareMs, toolKb, bareKb;
    for (auto _ : state) {
        for (int i = 0; i < starts; ++i) {
            const ProbeRun bare = runProbe(QStringLiteral(GWX_BARE_PROBE), {});
            const ProbeRun tool = runTool({});
            if (!bare.ok || !tool.ok || tool.first(QStringLiteral("rss_kb")) <= 0) {
                state.SkipWithError("a probe did not report");
                return;
            }
            bareMs.push_back(bare.shownMs());
            toolMs.push_back(tool.shownMs());
            bareKb.push_back(bare.first(QStringLiteral("rss_kb")));
            toolKb.push_back(tool.first(QStringLiteral("rss_kb")));
        }
        state.SetIterationTime(median(toolMs) / 1000.0);
    }
    state.counters["tool_start_ms"] = median(toolMs);
    state.counters["bare_start_ms"] = median(bareMs);
    state.counters["start_ratio"] = median(toolMs) / median(bareMs);
    state.counters["tool_rss_mb"] = median(toolKb) / 1024.0;
    state.counters["bare_rss_mb"] = median(bareKb) / 1024.0;
    state.counters["rss_ratio"] = median(toolKb) / median(bareKb);
}
BENCHMARK(BM_StartUpAndMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// CPU time of the whole program (every thread) while it sits idle after a full read,
// and while the buzzer page's save waits for acknowledgements the device never sends
// ("--fault noack"), as a percentage of one core. Goal: at most 1 % in both.
void BM_IdleAndWaitingCpu(benchmark::State& state)
{
    const int idleMs = 5000;
    for (auto _ : state) {
        const ProbeRun idle = runTool({ QStringLiteral("--idle-ms"), QString::number(idleMs) });
        const ProbeRun waiting
            = runTool({ QStringLiteral("--save") }, { QStringLiteral("--fault"), QStringLiteral("noack") });
        if (!idle.ok || !waiting.ok || idle.first(QStringLiteral("idle"), 1) <= 0
            || waiting.first(QStringLiteral("save"), 1) <= 0) {
            state.SkipWithError("a probe did not report");
            return;
        }
        state.SetIterationTime(
            (idle.first(QStringLiteral("idle"), 1) + waiting.first(QStringLiteral("save"), 1)) / 1000.0);
        state.counters["idle_cpu_ms"] = idle.first(QStringLiteral("idle"), 0);
        state.counters["idle_wall_ms"] = idle.first(QStringLiteral("idle"), 1);
        state.counters["idle_cpu_pct"]
            = idle.first(QStringLiteral("idle"), 0) / idle.first(QStringLiteral("idle"), 1) * 100.0;
        state.counters["wait_cpu_ms"] = waiting.first(QStringLiteral("save"), 0);
        state.counters["wait_wall_ms"] = waiting.first(QStringLiteral("save"), 1);
        // Wake-ups per second of all the program's threads together.
        state.counters["idle_wakeups_per_s"]
            = idle.first(QStringLiteral("idle"), 2) / idle.first(QStringLiteral("idle"), 1) * 1000.0;
        state.counters["wait_wakeups_per_s"]
            = waiting.first(QStringLiteral("save"), 2) / waiting.first(QStringLiteral("save"), 1) * 1000.0;
        state.counters["wait_cpu_pct"]
            = waiting.first(QStringLiteral("save"), 0) / waiting.first(QStringLiteral("save"), 1) * 100.0;
    }
}
BENCHMARK(BM_IdleAndWaitingCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

#endif
