// The benchmarks' main: a QApplication on the offscreen platform, as the dispatch
// benchmark drives the real main window, and settings in a temporary folder.
#include "BenchWindow.h"
#include "platform/ScriptedPrompts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{

// The console's figures as the library prints them, less its note that it was itself
// built without optimisation (as the distribution's package is): that note concerns the
// library's bookkeeping, not the code measured, and whoever runs the benchmarks is to
// see figures only.
class FiguresReporter : public benchmark::ConsoleReporter
{
public:
    FiguresReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None)
    {
    }

    bool ReportContext(const Context& context) override
    {
        name_field_width_ = context.name_field_width;
        printed_header_ = false;
        prev_counters_.clear();
        std::ostringstream basic;
        PrintBasicContext(&basic, context);
        std::istringstream lines(basic.str());
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("***WARNING*** Library was built as DEBUG", 0) != 0)
                GetErrorStream() << line << '\n';
        }
        return true;
    }
};

// The offscreen platform says of every window operation it leaves out (a raise, a size
// hint for a window manager) that it does so; the benchmarks run on it by design. Every
// other message goes on as before.
QtMessageHandler g_previousHandler = nullptr;

void dropOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Output options of the library's own (another format, colour or table) take its own
// reporter.
bool outputOptionsGiven(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : { "--benchmark_format", "--benchmark_color", "--benchmark_counters_tabular" }) {
            if (std::strncmp(argv[i], option, std::strlen(option)) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    // Qt wants a runtime folder of the user's own and says so on every start without one
    // (a session without a login manager); the probes started from here inherit it.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
    g_previousHandler = qInstallMessageHandler(dropOffscreenNotices);
    QApplication app(argc, argv);
    ScriptedPrompts prompts; // nothing may wait for a click
    // Asked before the library takes its options out of argv.
    const bool libraryReporter = outputOptionsGiven(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (libraryReporter) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        FiguresReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    // Before the application goes, while the windows' timers and pages can still end.
    benchwindow::closeAll();
    return 0;
}
