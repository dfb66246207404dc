// Cuts the bytes the device sends into lines. Plain C++ with no Qt, so the fuzz target
// and the benchmark build it alone.
//
// The accumulator holds at most 6144 bytes. A line ends at CR or LF, either one; a run
// of line ends yields no empty lines. A line of 1 to 6141 bytes is delivered, a longer
// one is dropped once its line end has been seen. The rest of the pages read lines as C
// strings, so a line is cut at its first NUL, and a line that is empty after that cut is
// not delivered.
//
// Two limits are handled so that no good line is ever lost: a chunk that does not fit
// behind an unfinished line is taken in parts, cutting lines between the parts, and an
// accumulator filled with one run that holds no line end (which can never become a
// deliverable line) is dropped, together with the rest of that run up to its line end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LineAssembler
{
public:
    static constexpr std::size_t kCapacity = 6144;
    static constexpr std::size_t kMaxLineLength = kCapacity - 3;

    using LineHandler = std::function<void(std::string_view line)>;

    // Appends one received chunk and hands every complete line to onLine, in order. The
    // view is valid during the call only. When onLine feeds more bytes (a nested
    // delivery), they are appended and cut after the current chunk, never in the
    // middle of it.
    void feed(std::string_view chunk, const LineHandler& onLine);
    std::vector<std::string> feed(std::string_view chunk);

    // The counters the communication tool page shows: read position, fill count and
    // bytes received since start-up.
    std::size_t rxPos() const { return m_pos; }
    std::size_t rxLen() const { return m_len; }
    std::uint64_t rxTotal() const { return m_total; }

private:
    void process(std::string_view rest, const LineHandler& onLine);
    void compact();
    bool cut(std::string_view& line);

    std::array<char, kCapacity> m_buf {};
    std::size_t m_len = 0;
    std::size_t m_pos = 0;
    // The unfinished line at m_pos holds no line end before this index: a line that
    // arrives over several chunks is searched once, not again with every chunk.
    std::size_t m_scanned = 0;
    std::uint64_t m_total = 0;
    bool m_skipToLineEnd = false;
    bool m_feeding = false;
    std::string m_nested;
    std::string m_line;
};
