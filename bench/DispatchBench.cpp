// Lines per second through the whole receive path of the main window (line cutting,
// flags, progress popup, banners, login and end-of-read tests, the parser slots and the
// routing tables), beside what a 115200 bit/s wire can deliver: "wire_ratio" is how many
// such wires one core keeps up with. The window runs on a port that cannot open, with
// no page built, so it measures the frame's own work per line.
#include "WireStreams.h"
#include "app/VarnexDlg.h"
#include "link/RegSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

// One window for every run: the benchmark library calls a benchmark several times.
CVarnexDlg& window()
{
    static std::unique_ptr<CVarnexDlg> dlg = [] {
        CRegSetting().SetComPath(1, QDir::temp().filePath(QStringLiteral("gwx-bench-no-such-tty")));
        auto made = std::make_unique<CVarnexDlg>();
        made->OnInitDialog();
        QCoreApplication::processEvents();
        return made;
    }();
    return *dlg;
}

void dispatchStream(benchmark::State& state, const wirebench::Stream& stream)
{
    CVarnexDlg* dlg = &window();
    wirebench::run(state, stream, [dlg](std::string_view chunk) { dlg->OnCommData(chunk.data(), int(chunk.size())); });
    benchmark::DoNotOptimize(dlg->m_bAcked);
}

void BM_DispatchTypicalLines(benchmark::State& state)
{
    dispatchStream(state, wirebench::typicalLines(16 * 1024));
}
BENCHMARK(BM_DispatchTypicalLines);

void BM_DispatchLongestLines(benchmark::State& state)
{
    dispatchStream(state, wirebench::longestLines());
}
BENCHMARK(BM_DispatchLongestLines);

} // namespace
