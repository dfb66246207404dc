// The benchmarks' main: a QApplication on the offscreen platform, as the dispatch
// benchmark drives the real main window, and settings in a temporary folder.
#include "BenchWindow.h"
#include "platform/ScriptedPrompts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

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
    QApplication app(argc, argv);
    ScriptedPrompts prompts; // nothing may wait for a click
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Before the application goes, while the windows' timers and pages can still end.
    benchwindow::closeAll();
    return 0;
}
