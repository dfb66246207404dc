// Received bytes through the whole main window, as the port hands them over: one chunk
// per turn of the event loop, with the window shown, every page present ("pages" counts
// them: all 53), the progress popup, the hidden line list and the status line all live,
// and whatever they put off to the end of the turn done within it. Beside each rate
// stands what a 115200 bit/s wire delivers: "wire_ratio" is how many such wires the
// window keeps up with. The port itself is not open (its own pace, 2048 bytes per 50 ms,
// is not measured here).
#include "BenchWindow.h"
#include "WireStreams.h"
#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{

void feedWindow(benchmark::State& state, const wirebench::Stream& stream)
{
    // The control phone page, the one with rows the "$CS" lines fill.
    CVarnexDlg* dlg = &benchwindow::window(benchwindow::Slot::Dispatch, 1);
    wirebench::run(state, stream, [dlg](std::string_view chunk) {
        dlg->OnCommData(chunk.data(), int(chunk.size()));
        QCoreApplication::processEvents();
    });
    benchmark::DoNotOptimize(dlg->m_bAcked);
    // Every page is linked in and registers itself; a page missing here would make the
    // figures look better than the program's.
    state.counters["pages"] = dlg->Pages().Count();
    if (dlg->Pages().Count() != kPageCount)
        state.SkipWithError("not every page is present");
}

void BM_WindowShortDollarLines(benchmark::State& state)
{
    feedWindow(state, wirebench::shortDollarLines(64 * 1024));
}
BENCHMARK(BM_WindowShortDollarLines)->Unit(benchmark::kMillisecond);

void BM_WindowTypicalLines(benchmark::State& state)
{
    feedWindow(state, wirebench::typicalLines(64 * 1024));
}
BENCHMARK(BM_WindowTypicalLines)->Unit(benchmark::kMillisecond);

void BM_WindowLongestLines(benchmark::State& state)
{
    feedWindow(state, wirebench::longestLines());
}
BENCHMARK(BM_WindowLongestLines)->Unit(benchmark::kMillisecond);

void BM_WindowRandomBytes(benchmark::State& state)
{
    feedWindow(state, wirebench::randomBytes(64 * 1024));
}
BENCHMARK(BM_WindowRandomBytes)->Unit(benchmark::kMillisecond);

} // namespace
