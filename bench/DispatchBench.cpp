// Lines per second through the whole receive path of the main window (line cutting,
// flags, progress popup, banners, login and end-of-read tests, the parser slots and the
// routing tables), beside what a 115200 bit/s wire can deliver: "wire_ratio" is how many
// such wires one core keeps up with. The window runs on a port that cannot open, with
// no page built, so it measures the frame's own work per line.
#include "app/LineAssembler.h"
#include "app/VarnexDlg.h"
#include "link/RegSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr double kWireBytesPerSecond = 115200.0 / 10.0; // 10 bits a byte on the wire
constexpr std::size_t kChunk = 2048; // the most the port hands over at once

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

void dispatchStream(benchmark::State& state, const std::string& stream, std::size_t linesPerStream)
{
    CVarnexDlg* dlg = &window();
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += kChunk) {
            const std::string_view chunk = std::string_view(stream).substr(at, kChunk);
            dlg->OnCommData(chunk.data(), int(chunk.size()));
        }
        benchmark::DoNotOptimize(dlg->m_bAcked);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    const double iterations = static_cast<double>(state.iterations());
    const double bytes = static_cast<double>(stream.size()) * iterations;
    const double lines = static_cast<double>(linesPerStream) * iterations;
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["lines_per_s"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
    state.counters["wire_lines_per_s"]
        = kWireBytesPerSecond * static_cast<double>(linesPerStream) / static_cast<double>(stream.size());
    state.counters["wire_ratio"] = bytes / elapsed.count() / kWireBytesPerSecond;
}

void BM_DispatchTypicalLines(benchmark::State& state)
{
    const std::vector<std::string> sample = {
        "$CS0 +8613800000000\r\n",
        "$CSNAME0 Admin\r\n",
        "CMD OK\r\n",
        "$RF_FLAG2 00000411\r\n",
        "*IOI:2=1\r\n",
        "$SMS03 Door open\r\n",
        "$RTU:\"1\",\"DIN ALARM SMS\",\"2\",\"1\",\"+8613800000000\",\"Door open\",\"2024-01-01 10:00:00\"\r\n",
        "$PRIOSYS08 0001FFFF\r\n",
        "$M2M_HTTP_URL http://example.invalid/report\r\n",
        "$TMONTH3 1,15,08:00,1\r\n",
    };
    std::string stream;
    std::size_t lines = 0;
    while (stream.size() < 16 * 1024) {
        for (const auto& line : sample) {
            stream += line;
            ++lines;
        }
    }
    dispatchStream(state, stream, lines);
}
BENCHMARK(BM_DispatchTypicalLines);

void BM_DispatchLongestLines(benchmark::State& state)
{
    std::string stream;
    const std::size_t lines = 8;
    for (std::size_t i = 0; i < lines; ++i)
        stream += "$SMS01 " + std::string(LineAssembler::kMaxLineLength - 7, 'A') + "\r\n";
    dispatchStream(state, stream, lines);
}
BENCHMARK(BM_DispatchLongestLines);

} // namespace
