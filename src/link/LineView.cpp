/*
 * Holds a received line cut at its first NUL and answers whether a key occurs in it. It first
 * checks the key's byte pairs against a bit index, which is built once per view. The index lives
 * in the view's own m_own, or in the view kept by a SharedIndex for the same bytes while that
 * scope is open on this thread. In that second case m_index points there.
 */
#include "link/LineView.h"

#include <cstring>
#include <string.h>

constinit thread_local const LineView::SharedIndex* LineView::t_shared = nullptr;

void LineView::cutAtNul()
{
    const qsizetype nul = m_text.indexOf('\0');
    if (nul >= 0)
        m_text = m_text.first(nul);
}

LineView::LineView(const LineView& other)
    : m_text(other.m_text)
    , m_index(other.m_index)
{
    // If other built its own index, copying the pointer would leave this view reading other's
    // m_own, which ends when other does. A shared index lives as long as its scope, so that
    // pointer is kept as it is.
    if (other.m_index == &other.m_own) {
        m_own = other.m_own;
        m_index = &m_own;
    }
}

LineView& LineView::operator=(const LineView& other)
{
    if (this != &other) {
        m_text = other.m_text;
        m_index = other.m_index;
        if (other.m_index == &other.m_own) {
            m_own = other.m_own;
            m_index = &m_own;
        }
    }
    return *this;
}

QByteArrayView LineView::from(qsizetype k) const
{
    if (k < 0)
        k = 0;
    return k < m_text.size() ? m_text.sliced(k) : QByteArrayView();
}

LineView::SharedIndex::SharedIndex(QByteArrayView line)
    : m_outer(t_shared)
    , m_whole(line)
    , m_line(line)
{
    // The index is built before the scope is published, so views made inside can take
    // m_line.m_index. m_line itself was made while t_shared still named the outer scope, so it may
    // share that scope's index.
    m_line.index();
    t_shared = this;
}

LineView::SharedIndex::~SharedIndex()
{
    // Restores the outer scope. Nested scopes must therefore end innermost first, as block
    // lifetimes do.
    t_shared = m_outer;
}

const LineView::Index& LineView::indexPairs() const
{
    if (const SharedIndex* shared = t_shared) {
        const QByteArrayView text = shared->m_line.m_text;
        // Compares against the NUL-cut text, so this also matches a view made by copying rather
        // than through the constructor.
        if (text.data() == m_text.data() && text.size() == m_text.size()) {
            m_index = &shared->m_line.index();
            return *m_index;
        }
    }
    Index& index = m_own;
    index = Index {};
    const auto* p = reinterpret_cast<const unsigned char*>(m_text.data());
    const qsizetype n = m_text.size();
    const auto add
        = [](std::array<std::uint64_t, 4>& set, unsigned slot) { set[slot >> 6] |= std::uint64_t(1) << (slot & 63); };
    const auto addSecond = [](std::array<std::uint64_t, 4>& set, std::array<unsigned char, Index::kMaxSeconds>& list,
                               unsigned char& count, unsigned char b) {
        std::uint64_t& word = set[b >> 6];
        const std::uint64_t bit = std::uint64_t(1) << (b & 63);
        if (word & bit)
            return;
        word |= bit;
        // The list keeps the first eight distinct bytes. The count stops at nine, so a ninth byte
        // and any later one leave it at 9, which marks the list as incomplete.
        if (count < Index::kMaxSeconds)
            list[count] = b;
        if (count <= Index::kMaxSeconds)
            ++count;
    };
    // Starts at 1 so each byte is paired with the one before it. A line under two bytes leaves
    // every set empty.
    for (qsizetype i = 1; i < n; ++i) {
        const unsigned char a = p[i - 1];
        const unsigned char b = p[i];
        add(index.pairs, pairSlot(a, b));
        if (a == '$')
            addSecond(index.afterDollar, index.dollarSeconds, index.dollarCount, b);
        else if (a == '*')
            addSecond(index.afterStar, index.starSeconds, index.starCount, b);
    }
    m_index = &index;
    return index;
}

bool LineView::hasText(const char* key) const
{
    if (!key[0])
        return true;
    if (!key[1])
        return m_text.contains(key[0]);
    // has() has found the first pair.
    const Index& index = this->index();
    // has() already tested key[0] with key[1]. This loop tests each later pair while measuring the
    // key: for "$AB" it tests ('A','B') and ends with size 3.
    qsizetype size = 2;
    for (; key[size]; ++size) {
        if (!holds(index, static_cast<unsigned char>(key[size - 1]), static_cast<unsigned char>(key[size])))
            return false;
    }
    return search(key, size);
}

bool LineView::has(QByteArrayView key) const
{
    // An empty key is in every line, and a one-byte key has no pair to test.
    if (key.size() < 2)
        return key.isEmpty() || m_text.contains(key[0]);
    if (key.size() > m_text.size())
        return false;
    for (qsizetype i = 1; i < key.size(); ++i) {
        if (!mayHoldPair(static_cast<unsigned char>(key[i - 1]), static_cast<unsigned char>(key[i])))
            return false;
    }
    return search(key.data(), key.size());
}

bool LineView::search(const char* key, qsizetype size) const
{
    if (size > m_text.size())
        return false;
    // Short lines: the first byte of a key is rare in them ("$" once, at the start).
    if (m_text.size() < 256) {
        const char* at = m_text.data();
        // last is the final position where the whole key still fits, so memchr never returns a
        // start whose memcmp would run past the end.
        const char* const last = m_text.data() + (m_text.size() - size);
        while (at <= last) {
            at = static_cast<const char*>(std::memchr(at, key[0], size_t(last - at + 1)));
            if (!at)
                return false;
            if (std::memcmp(at + 1, key + 1, size_t(size - 1)) == 0)
                return true;
            ++at;
        }
        return false;
    }
    // Longer lines go to memmem, which string.h declares on glibc and the BSDs.
    return memmem(m_text.data(), size_t(m_text.size()), key, size_t(size)) != nullptr;
}
