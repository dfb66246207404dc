// Feeds any byte stream, cut into chunks of any size, through the line assembler and
// checks the one promise it makes: the lines of the whole stream come out, whatever the
// chunking, and the accumulator never holds more than its capacity.
//
// Input: byte 0 seeds the chunk sizes; the rest is the stream, where 0x01 n c stands for
// (n + 1) * 32 copies of c, so a small input can reach the length limits. The stream is
// cut at two accumulators' worth.
#include "app/LineAssembler.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Two accumulators' worth reaches every limit (the longest line, one byte more, a
// full accumulator without a line end and what follows it); longer streams only repeat.
constexpr size_t kMaxStream = 2 * LineAssembler::kCapacity + 1024;

std::string decode(const uint8_t* data, size_t size)
{
    std::string stream;
    for (size_t i = 0; i < size && stream.size() < kMaxStream; ++i) {
        if (data[i] == 0x01 && i + 2 < size) {
            stream.append((static_cast<size_t>(data[i + 1]) + 1) * 32, static_cast<char>(data[i + 2]));
            i += 2;
        } else {
            stream.push_back(static_cast<char>(data[i]));
        }
    }
    return stream;
}

// The next CR or LF at or after from, or the end (a library search, so the fuzzer's
// comparison hooks see the code under test rather than this one).
size_t nextLineEnd(const std::string& stream, size_t from)
{
    const size_t n = stream.size() - from;
    size_t end = n;
    if (const void* cr = std::memchr(stream.data() + from, '\r', n)) {
        end = size_t(static_cast<const char*>(cr) - (stream.data() + from));
    }
    if (const void* lf = std::memchr(stream.data() + from, '\n', end)) {
        end = size_t(static_cast<const char*>(lf) - (stream.data() + from));
    }
    return from + end;
}

std::vector<std::string> reference(const std::string& stream)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = nextLineEnd(stream, 0); i < stream.size(); i = nextLineEnd(stream, i + 1)) {
        const size_t length = i - start;
        if (length >= 1 && length <= LineAssembler::kMaxLineLength) {
            std::string line = stream.substr(start, length);
            const size_t nul = line.find('\0');
            if (nul != std::string::npos) {
                line.resize(nul);
            }
            if (!line.empty()) {
                lines.push_back(line);
            }
        }
        start = i + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    uint32_t seed = data[0] * 2654435761u + 1;
    const std::string stream = decode(data + 1, size - 1);

    LineAssembler assembler;
    std::vector<std::string> got;
    for (size_t at = 0; at < stream.size();) {
        seed = seed * 1664525u + 1013904223u;
        // Mostly small chunks, now and then a full 2048-byte read.
        const size_t n = (seed >> 28) == 0 ? 2048 : 1 + (seed >> 16) % 64;
        assembler.feed(
            std::string_view(stream).substr(at, n), [&got](std::string_view line) { got.emplace_back(line); });
        at += n;
        if (assembler.rxLen() > LineAssembler::kCapacity || assembler.rxPos() > LineAssembler::kCapacity) {
            std::abort();
        }
    }
    if (got != reference(stream) || assembler.rxTotal() != stream.size()) {
        std::abort();
    }
    return 0;
}
