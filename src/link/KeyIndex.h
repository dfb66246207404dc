// The entries of a table of keys by the first two bytes of their keys, for the tables
// every received line is tested against (the pages' key tables, the routing rows). An
// entry can match only where the line holds the first two bytes of one of its keys.
// Nearly every key starts with "$" or "*", and a line says exactly which bytes follow
// those in it (LineView::Index), so the entries a line can match are the union of a few
// masks; an entry with a key that starts otherwise (one byte, "IMEI: ") is always one.
// The candidates are then tested in table order, as a walk over every entry would.
#pragma once

#include "link/LineView.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class KeyIndex
{
public:
    explicit KeyIndex(std::size_t entries)
        : m_words((entries + 63) / 64)
        , m_always(m_words)
        , m_dollar(256 * m_words)
        , m_star(256 * m_words)
    {
    }

    // Entry n may match where the line holds key (null: wherever, as any key not
    // starting with "$" or "*").
    void Add(std::size_t n, const char* key)
    {
        const std::uint64_t bit = std::uint64_t(1) << (n % 64);
        const std::size_t word = n / 64;
        if (key && key[0] && key[1] && (key[0] == '$' || key[0] == '*')) {
            std::vector<std::uint64_t>& masks = key[0] == '$' ? m_dollar : m_star;
            masks[static_cast<unsigned char>(key[1]) * m_words + word] |= bit;
        } else {
            m_always[word] |= bit;
        }
    }

    // Words of 64 entries each that Candidates fills.
    std::size_t Words() const { return m_words; }

    // The entries that may match the line, one bit each in table order, into out
    // (Words()). Asked once per table and line: made in place.
    [[gnu::always_inline]] void Candidates(const LineView& line, std::uint64_t* out) const
    {
        const LineView::Index& index = line.index();
        constexpr unsigned listed = LineView::Index::kMaxSeconds;
        if (m_words == 1 && index.dollarCount <= listed && index.starCount <= listed) {
            // Nearly every table and line: one word, one or two bytes after a "$".
            std::uint64_t bits = m_always[0];
            for (unsigned i = 0; i < index.dollarCount; ++i)
                bits |= m_dollar[index.dollarSeconds[i]];
            for (unsigned i = 0; i < index.starCount; ++i)
                bits |= m_star[index.starSeconds[i]];
            out[0] = bits;
            return;
        }
        for (std::size_t w = 0; w < m_words; ++w)
            out[w] = m_always[w];
        if (index.dollarCount <= listed)
            add(std::span(index.dollarSeconds).first(index.dollarCount), m_dollar, out);
        else
            add(index.afterDollar, m_dollar, out);
        if (index.starCount <= listed)
            add(std::span(index.starSeconds).first(index.starCount), m_star, out);
        else
            add(index.afterStar, m_star, out);
    }

private:
    void add(std::span<const unsigned char> seconds, const std::vector<std::uint64_t>& masks, std::uint64_t* out) const
    {
        for (const unsigned char second : seconds)
            take(masks, second, out);
    }

    void add(
        const std::array<std::uint64_t, 4>& seconds, const std::vector<std::uint64_t>& masks, std::uint64_t* out) const
    {
        for (std::size_t part = 0; part < seconds.size(); ++part) {
            for (std::uint64_t bits = seconds[part]; bits; bits &= bits - 1)
                take(masks, part * 64 + std::size_t(std::countr_zero(bits)), out);
        }
    }

    void take(const std::vector<std::uint64_t>& masks, std::size_t second, std::uint64_t* out) const
    {
        const std::uint64_t* mask = &masks[second * m_words];
        for (std::size_t w = 0; w < m_words; ++w)
            out[w] |= mask[w];
    }

    std::size_t m_words;
    std::vector<std::uint64_t> m_always;
    std::vector<std::uint64_t> m_dollar; // [second byte][word]
    std::vector<std::uint64_t> m_star;
};
