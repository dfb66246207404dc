// Lines per second through the line assembler, beside what a 115200 bit/s wire can
// deliver.
#include "WireStreams.h"

namespace
{

void feedStream(benchmark::State& state, const wirebench::Stream& stream)
{
    // One assembler serves every iteration; both streams end on "\r\n", so no part of a line
    // carries into the next pass.
    LineAssembler assembler;
    std::size_t lines = 0;
    wirebench::run(state, stream, [&](std::string_view chunk) {
        assembler.feed(chunk, [&lines](std::string_view line) {
            benchmark::DoNotOptimize(line.data());
            ++lines;
        });
    });
    // Every line must come out on every pass: the 8 longest lines over 3 iterations must count 24,
    // and fewer means the assembler dropped some.
    if (lines != stream.lines * state.iterations())
        state.SkipWithError("lines lost");
}

void BM_TypicalLines(benchmark::State& state)
{
    feedStream(state, wirebench::typicalLines(64 * 1024));
}
BENCHMARK(BM_TypicalLines);

void BM_LongestLines(benchmark::State& state)
{
    feedStream(state, wirebench::longestLines());
}
BENCHMARK(BM_LongestLines);

} // namespace
