/*
 * Checks that LineAssembler turns a byte stream into lines the same way however the stream is cut
 * into chunks. Hand-picked chunkings cover line ends, the length limit, NULs and overlong runs. A
 * seeded random stream is fed in random chunks and compared with referenceLines, which works on
 * the whole stream at once. Other tests check the position, length and total counters, and bytes
 * fed again from inside a line handler.
 */
#include "app/LineAssembler.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

std::string run(char c, std::size_t n)
{
    return std::string(n, c);
}

// Collects, in order, the lines returned by each feed call, so lines finished by a later chunk
// follow those from earlier chunks.
Lines feedAll(LineAssembler& assembler, const std::vector<std::string>& chunks)
{
    Lines lines;
    for (const auto& chunk : chunks) {
        for (auto& line : assembler.feed(chunk)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// What a stream must give however it is chunked: pieces between line ends, 1 to 6141
// bytes, cut at the first NUL, empty ones left out; the unterminated tail is held back.
Lines referenceLines(const std::string& stream)
{
    Lines lines;
    std::size_t start = 0;
    // Only CR and LF end pieces, so "A\r\nB" gives "A" at the CR, an empty piece at the LF that is
    // skipped, and holds back the tail "B".
    for (std::size_t i = 0; i < stream.size(); ++i) {
        if (stream[i] != '\r' && stream[i] != '\n') {
            continue;
        }
        const std::size_t length = i - start;
        // Pieces longer than kMaxLineLength are dropped whole, not cut down to the limit.
        if (length >= 1 && length <= LineAssembler::kMaxLineLength) {
            std::string line = stream.substr(start, length);
            // find gives npos when there is no NUL, so min keeps the whole piece; "AB\0CD" becomes
            // "AB".
            line.resize(std::min(line.size(), line.find('\0')));
            if (!line.empty()) {
                lines.push_back(line);
            }
        }
        start = i + 1;
    }
    return lines;
}

struct Case {
    const char* name;
    std::vector<std::string> chunks;
    Lines expected;
};

TEST(LineAssemblerTest, CutsLinesAsTheDeviceSendsThem)
{
    // max sits exactly at the limit and over is one byte past it; together they mark where lines
    // stop being delivered.
    const std::string max = run('a', LineAssembler::kMaxLineLength);
    const std::string over = run('b', LineAssembler::kMaxLineLength + 1);
    const std::vector<Case> cases = {
        { "text CR LF text keeps the second text", { "ABC\r\nDEF" }, { "ABC" } },
        { "the second text ends with the next chunk", { "ABC\r\nDEF", "\r\n" }, { "ABC", "DEF" } },
        { "CR LF, lone CR and lone LF all end lines", { "A\r\nB\rC\nD\n\rE\r" }, { "A", "B", "C", "D", "E" } },
        { "empty lines are never delivered", { "\r\n\r\n\n\r", "X\r\r\r\n" }, { "X" } },
        { "a line end split from its line", { "CMD O", "K", "\r", "\n" }, { "CMD OK" } },
        { "6141 bytes are delivered", { max + "\r" }, { max } },
        { "6141 bytes arriving in device-sized chunks",
            { max.substr(0, 2048), max.substr(2048, 2048), max.substr(4096) + "\r\nOK\r" }, { max, "OK" } },
        { "6142 bytes are dropped, the next line is kept", { over + "\r\n", "next\r" }, { "next" } },
        { "a line is cut at its first NUL", { std::string("AB\0CD\r", 6) }, { "AB" } },
        { "a line starting with NUL is empty and left out", { std::string("\0AB\rZ\r", 6) }, { "Z" } },
        { "a run longer than the accumulator is dropped, the stream goes on",
            { run('x', 10000), run('x', 3000), "\r\nCMD OK\r\n" }, { "CMD OK" } },
        { "a run exactly filling the accumulator is dropped", { run('y', LineAssembler::kCapacity), "\rafter\r" },
            { "after" } },
        { "a run of 6143 bytes is dropped at its line end", { run('z', LineAssembler::kCapacity - 1), "\rafter\r" },
            { "after" } },
        // A chunk that does not fit behind a long unfinished line is taken in parts,
        // so the lines after it are not lost.
        { "lines behind a long unfinished line survive",
            { run('q', 5000), run('q', 100) + "\rCMD OK\r" + run('r', 2000) + "\rlast\r" },
            { run('q', 5100), "CMD OK", run('r', 2000), "last" } },
    };
    // Each case gets a new assembler, so bytes held back from one case cannot join the next.
    for (const auto& c : cases) {
        LineAssembler assembler;
        EXPECT_EQ(feedAll(assembler, c.chunks), c.expected) << c.name;
    }
}

TEST(LineAssemblerTest, AnyChunkingGivesTheLinesOfTheWholeStream)
{
    // A fixed seed makes a failing round repeatable; the message at the end names that round.
    std::mt19937 random(7300);
    const std::string alphabet = "ab$%*\r\n\0 09";
    for (int round = 0; round < 300; ++round) {
        std::string stream;
        const int pieces = std::uniform_int_distribution<int>(1, 40)(random);
        for (int p = 0; p < pieces; ++p) {
            // Mostly short text, sometimes runs around the length limits.
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            // Kind 0 makes runs of 6130 to 6150 bytes, on both sides of the 6141-byte limit. Kind
            // 1 makes runs of up to 14000 bytes, which are longer than the accumulator.
            if (kind == 0) {
                const std::size_t n = std::uniform_int_distribution<std::size_t>(6130, 6150)(random);
                stream += run('L', n);
            } else if (kind == 1) {
                stream += run('M', std::uniform_int_distribution<std::size_t>(6000, 14000)(random));
            } else {
                const int n = std::uniform_int_distribution<int>(0, 30)(random);
                for (int i = 0; i < n; ++i) {
                    stream += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
                }
            }
        }
        LineAssembler assembler;
        Lines got;
        for (std::size_t at = 0; at < stream.size();) {
            // Chunks of 1 to 2048 bytes split lines and line ends at random places.
            const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 2048)(random);
            for (auto& line : assembler.feed(std::string_view(stream).substr(at, n))) {
                got.push_back(std::move(line));
            }
            at += n;
            // Checked after every chunk: neither counter may grow past kCapacity, however long the
            // run being dropped.
            ASSERT_LE(assembler.rxPos(), LineAssembler::kCapacity);
            ASSERT_LE(assembler.rxLen(), LineAssembler::kCapacity);
        }
        ASSERT_EQ(got, referenceLines(stream)) << "round " << round;
        // rxTotal counts every byte fed, including bytes in dropped lines and the held-back tail.
        EXPECT_EQ(assembler.rxTotal(), stream.size());
    }
}

TEST(LineAssemblerTest, CountersFollowTheAccumulator)
{
    LineAssembler assembler;
    assembler.feed("ABC\r\n");
    // The LF after the line stays in the accumulator, already read past.
    EXPECT_EQ(assembler.rxPos(), 1u);
    EXPECT_EQ(assembler.rxLen(), 1u);
    assembler.feed("DE");
    EXPECT_EQ(assembler.rxPos(), 1u);
    EXPECT_EQ(assembler.rxLen(), 3u);
    // 5 bytes from the first feed plus 2 from the second give 7.
    EXPECT_EQ(assembler.rxTotal(), 7u);
}

TEST(LineAssemblerTest, BytesFedFromALineHandlerFollowTheCurrentChunk)
{
    LineAssembler assembler;
    Lines got;
    bool nested = false;
    // The nested "ee" is joined to the held-back "thr", so the outer handler receives "three" and
    // then "four".
    assembler.feed("one\rtwo\rthr", [&](std::string_view line) {
        got.emplace_back(line);
        if (!nested) {
            nested = true;
            // The nested handler is never called: the outer feed cuts these bytes.
            assembler.feed(
                "ee\rfour\r", [&](std::string_view inner) { got.emplace_back("nested:" + std::string(inner)); });
        }
    });
    EXPECT_EQ(got, (Lines { "one", "two", "three", "four" }));
}

} // namespace
