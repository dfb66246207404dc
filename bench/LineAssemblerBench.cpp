// Lines per second through the line assembler, beside what a 115200 bit/s wire can
// deliver: "wire_ratio" is how many such wires one core keeps up with.
#include "app/LineAssembler.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace
{

// 8 data bits, one start and one stop bit per byte.
constexpr double kWireBytesPerSecond = 115200.0 / 10.0;
constexpr std::size_t kChunk = 2048;

void feedStream(benchmark::State& state, const std::string& stream, std::size_t linesPerStream)
{
    LineAssembler assembler;
    std::size_t lines = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += kChunk) {
            assembler.feed(std::string_view(stream).substr(at, kChunk), [&lines](std::string_view line) {
                benchmark::DoNotOptimize(line.data());
                ++lines;
            });
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    if (lines != linesPerStream * state.iterations()) {
        state.SkipWithError("lines lost");
    }
    const double iterations = static_cast<double>(state.iterations());
    const double bytes = static_cast<double>(stream.size()) * iterations;
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["wire_lines_per_s"]
        = kWireBytesPerSecond * static_cast<double>(linesPerStream) / static_cast<double>(stream.size());
    // A plain ratio, so it reads as "times the wire" and not as a rate.
    state.counters["wire_ratio"] = bytes / elapsed.count() / kWireBytesPerSecond;
}

void BM_TypicalLines(benchmark::State& state)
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
    };
    std::string stream;
    std::size_t lines = 0;
    while (stream.size() < 64 * 1024) {
        for (const auto& line : sample) {
            stream += line;
            ++lines;
        }
    }
    feedStream(state, stream, lines);
}
BENCHMARK(BM_TypicalLines);

void BM_LongestLines(benchmark::State& state)
{
    std::string stream;
    const std::size_t lines = 8;
    for (std::size_t i = 0; i < lines; ++i) {
        stream += "$SMS01 " + std::string(LineAssembler::kMaxLineLength - 7, 'A') + "\r\n";
    }
    feedStream(state, stream, lines);
}
BENCHMARK(BM_LongestLines);

} // namespace
