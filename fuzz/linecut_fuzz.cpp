// Feeds any byte stream, cut into chunks of any size, through the line assembler and
// checks the one promise it makes: the lines of the whole stream come out, whatever the
// chunking, and the accumulator never holds more than its capacity.
//
// Input: byte 0 seeds the chunk sizes; the rest is the stream, where 0x01 n c stands for
// (n + 1) * 32 copies of c, so a small input can reach the length limits.
#include "app/LineAssembler.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

std::string decode(const uint8_t* data, size_t size)
{
    std::string stream;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x01 && i + 2 < size) {
            stream.append((static_cast<size_t>(data[i + 1]) + 1) * 32, static_cast<char>(data[i + 2]));
            i += 2;
        } else {
            stream.push_back(static_cast<char>(data[i]));
        }
    }
    return stream;
}

std::vector<std::string> reference(const std::string& stream)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < stream.size(); ++i) {
        if (stream[i] != '\r' && stream[i] != '\n') {
            continue;
        }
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
