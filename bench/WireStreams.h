// What both receive benchmarks feed and report: a stream of typical device lines or of
// the longest lines the tool takes, cut into the chunks the port hands over, and the
// rates beside a 115200 bit/s wire ("wire_ratio": how many such wires one core keeps
// up with).
#pragma once

#include "app/LineAssembler.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace wirebench
{

// 8 data bits, one start and one stop bit per byte.
constexpr double kWireBytesPerSecond = 115200.0 / 10.0;
constexpr std::size_t kChunk = 2048; // the most the port hands over at once

struct Stream {
    std::string bytes;
    std::size_t lines = 0;
};

inline Stream typicalLines(std::size_t atLeastBytes)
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
    Stream stream;
    while (stream.bytes.size() < atLeastBytes) {
        for (const auto& line : sample) {
            stream.bytes += line;
            ++stream.lines;
        }
    }
    return stream;
}

// Short setting answers, the commonest lines of a full read.
inline Stream shortDollarLines(std::size_t atLeastBytes)
{
    const std::vector<std::string> sample = {
        "$CS0 +8613800000000\r\n",
        "$CS1 +8613800000001\r\n",
        "$CSNAME1 Admin\r\n",
        "$PRIOSRABI 00FF\r\n",
        "$SMS03 Door open\r\n",
        "$ITP1 2\r\n",
        "$DINDLY1 5\r\n",
        "$TMP 1,25\r\n",
    };
    Stream stream;
    while (stream.bytes.size() < atLeastBytes) {
        for (const auto& line : sample) {
            stream.bytes += line;
            ++stream.lines;
        }
    }
    return stream;
}

// Noise on the line: bytes of any value, so lines of any length and content end
// wherever a CR or LF happens to fall.
inline Stream randomBytes(std::size_t bytes)
{
    Stream stream;
    std::uint32_t seed = 0x2545F491u;
    stream.bytes.reserve(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const char c = static_cast<char>(seed >> 24);
        stream.bytes.push_back(c);
        if (c == '\r' || c == '\n')
            ++stream.lines;
    }
    return stream;
}

inline Stream longestLines()
{
    Stream stream;
    stream.lines = 8;
    for (std::size_t i = 0; i < stream.lines; ++i)
        stream.bytes += "$SMS01 " + std::string(LineAssembler::kMaxLineLength - 7, 'A') + "\r\n";
    return stream;
}

// Runs feed(chunk) over the stream for every iteration and sets the counters.
template<typename Feed> void run(benchmark::State& state, const Stream& stream, Feed&& feed)
{
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.bytes.size(); at += kChunk)
            feed(std::string_view(stream.bytes).substr(at, kChunk));
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    const double iterations = static_cast<double>(state.iterations());
    const double bytes = static_cast<double>(stream.bytes.size()) * iterations;
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["lines_per_s"]
        = benchmark::Counter(static_cast<double>(stream.lines) * iterations, benchmark::Counter::kIsRate);
    state.counters["wire_lines_per_s"]
        = kWireBytesPerSecond * static_cast<double>(stream.lines) / static_cast<double>(stream.bytes.size());
    // A plain ratio, so it reads as "times the wire" and not as a rate.
    state.counters["wire_ratio"] = bytes / elapsed.count() / kWireBytesPerSecond;
}

} // namespace wirebench
