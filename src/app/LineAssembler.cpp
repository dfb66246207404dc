#include "app/LineAssembler.h"

#include <algorithm>
#include <cstring>

namespace
{

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

std::size_t findLineEnd(const char* data, std::size_t from, std::size_t to)
{
    if (from >= to) {
        return to;
    }
    // The library's byte search: a received line is long and its end is one of two bytes.
    const char* begin = data + from;
    std::size_t span = to - from;
    std::size_t end = span;
    if (const void* cr = std::memchr(begin, '\r', span)) {
        end = std::size_t(static_cast<const char*>(cr) - begin);
    }
    if (const void* lf = std::memchr(begin, '\n', end)) {
        end = std::size_t(static_cast<const char*>(lf) - begin);
    }
    return from + end;
}

} // namespace

void LineAssembler::feed(std::string_view chunk, const LineHandler& onLine)
{
    if (chunk.empty()) {
        return;
    }
    m_total += chunk.size();
    if (m_feeding) {
        m_nested.append(chunk);
        return;
    }
    struct Busy {
        bool& flag;
        explicit Busy(bool& f)
            : flag(f)
        {
            flag = true;
        }
        ~Busy() { flag = false; }
    } busy(m_feeding);

    process(chunk, onLine);
    while (!m_nested.empty()) {
        std::string more;
        more.swap(m_nested);
        process(more, onLine);
    }
}

std::vector<std::string> LineAssembler::feed(std::string_view chunk)
{
    std::vector<std::string> lines;
    feed(chunk, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

void LineAssembler::process(std::string_view rest, const LineHandler& onLine)
{
    while (!rest.empty()) {
        if (m_skipToLineEnd) {
            const std::size_t end = findLineEnd(rest.data(), 0, rest.size());
            if (end == rest.size()) {
                return;
            }
            // The line end itself is kept: the cut below skips it like any other.
            rest.remove_prefix(end);
            m_skipToLineEnd = false;
        }
        if (m_len + rest.size() >= kCapacity) {
            compact();
        }
        if (m_len == kCapacity) {
            // Full of one run without a line end: it can only end as an overlong line,
            // so drop it now instead of refusing every later byte.
            m_len = m_pos = m_scanned = 0;
            m_skipToLineEnd = true;
            continue;
        }
        const std::size_t n = std::min(rest.size(), kCapacity - m_len);
        std::memcpy(m_buf.data() + m_len, rest.data(), n);
        m_len += n;
        rest.remove_prefix(n);

        std::string_view line;
        while (cut(line)) {
            onLine(line);
        }
    }
}

void LineAssembler::compact()
{
    if (m_pos < m_len) {
        std::memmove(m_buf.data(), m_buf.data() + m_pos, m_len - m_pos);
        m_len -= m_pos;
        m_scanned = m_scanned > m_pos ? m_scanned - m_pos : 0;
    } else {
        m_len = 0;
        m_scanned = 0;
    }
    m_pos = 0;
}

bool LineAssembler::cut(std::string_view& line)
{
    for (;;) {
        while (m_pos < m_len && isLineEnd(m_buf[m_pos])) {
            ++m_pos;
        }
        if (m_pos >= m_len) {
            return false;
        }
        const std::size_t start = m_pos;
        const std::size_t end = findLineEnd(m_buf.data(), std::max(start, m_scanned), m_len);
        if (end == m_len) {
            // Unfinished: it stays for the next chunk, which is searched from here on.
            m_scanned = m_len;
            return false;
        }
        m_scanned = 0;
        m_pos = end + 1;
        const std::size_t length = end - start;
        if (length > kMaxLineLength) {
            continue;
        }
        m_line.assign(m_buf.data() + start, length);
        // The consumed bytes leave the accumulator, so the unread rest starts at 0.
        compact();
        const std::size_t nul = m_line.find('\0');
        if (nul != std::string::npos) {
            m_line.resize(nul);
        }
        if (m_line.empty()) {
            continue;
        }
        line = m_line;
        return true;
    }
}
