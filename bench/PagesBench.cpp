// Two loads a page puts on the receive path, through the whole main window with every
// page present: the Modbus page's full dump (its 32 x 29 register table filled key by
// key, the page shown), and a flood of device text with the comm tool page shown, whose
// terminal takes every chunk. "longest_chunk_ms" is the longest the UI thread spent on
// one chunk of the flood (the terminal must never hold it past a frame, 16 ms).
#include "BenchWindow.h"
#include "WireStreams.h"
#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"
#include "sim/SimModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace
{

CVarnexDlg& shownWindow(int pageId)
{
    CVarnexDlg& dlg = benchwindow::window(benchwindow::Slot::Pages);
    dlg.ShowPage(pageId);
    QCoreApplication::processEvents();
    return dlg;
}

// The lines the simulated device answers "%DUMP_MODBUS" with, as it sends them.
wirebench::Stream modbusDump()
{
    const sim::SimModel model = sim::SimModel::builtIn();
    wirebench::Stream stream;
    for (const QByteArray& key : model.groupKeys("DUMP_MODBUS")) {
        stream.bytes += model.initialLines().value(key).toStdString();
        stream.bytes += "\r\n";
        ++stream.lines;
    }
    stream.bytes += "CMD OK\r\n";
    ++stream.lines;
    return stream;
}

void BM_ModbusFullDump(benchmark::State& state)
{
    CVarnexDlg* dlg = &shownWindow(33);
    static const wirebench::Stream stream = modbusDump();
    wirebench::run(state, stream, [dlg](std::string_view chunk) {
        dlg->OnCommData(chunk.data(), int(chunk.size()));
        QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_ModbusFullDump)->Unit(benchmark::kMillisecond);

void BM_CommToolFlood(benchmark::State& state)
{
    CVarnexDlg* dlg = &shownWindow(16);
    static const wirebench::Stream stream = wirebench::typicalLines(1024 * 1024);
    qint64 longest = 0;
    wirebench::run(state, stream, [dlg, &longest](std::string_view chunk) {
        QElapsedTimer timer;
        timer.start();
        dlg->OnCommData(chunk.data(), int(chunk.size()));
        QCoreApplication::processEvents();
        longest = std::max(longest, timer.nsecsElapsed());
    });
    state.counters["longest_chunk_ms"] = double(longest) / 1e6;
}
BENCHMARK(BM_CommToolFlood)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
