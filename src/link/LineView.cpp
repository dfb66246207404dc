#include "link/LineView.h"

#include <cstring>
#include <string.h>

LineView::LineView(QByteArrayView line)
    : m_text(line)
{
    const qsizetype nul = line.indexOf('\0');
    if (nul >= 0)
        m_text = line.first(nul);
}

QByteArrayView LineView::from(qsizetype k) const
{
    if (k < 0)
        k = 0;
    return k < m_text.size() ? m_text.sliced(k) : QByteArrayView();
}

namespace
{

thread_local LineView::SharedIndex* t_shared = nullptr;

} // namespace

LineView::SharedIndex::SharedIndex(QByteArrayView line)
    : m_outer(t_shared)
    , m_line(line)
{
    m_line.indexPairs();
    t_shared = this;
}

LineView::SharedIndex::~SharedIndex()
{
    t_shared = m_outer;
}

void LineView::indexPairs() const
{
    if (const SharedIndex* shared = t_shared) {
        const QByteArrayView text = shared->m_line.m_text;
        if (text.data() == m_text.data() && text.size() == m_text.size()) {
            m_pairs = shared->m_line.m_pairs;
            m_indexed = true;
            return;
        }
    }
    const auto* p = reinterpret_cast<const unsigned char*>(m_text.data());
    const qsizetype n = m_text.size();
    for (qsizetype i = 1; i < n; ++i) {
        const unsigned slot = pairSlot(p[i - 1], p[i]);
        m_pairs[slot >> 6] |= std::uint64_t(1) << (slot & 63);
    }
    m_indexed = true;
}

bool LineView::hasText(const char* key) const
{
    if (!key[0])
        return true;
    if (!key[1])
        return m_text.contains(key[0]);
    if (!m_indexed)
        indexPairs();
    qsizetype size = 1;
    for (; key[size]; ++size) {
        if (!mayHoldPair(static_cast<unsigned char>(key[size - 1]), static_cast<unsigned char>(key[size])))
            return false;
    }
    return search(key, size);
}

bool LineView::has(QByteArrayView key) const
{
    if (key.size() < 2)
        return key.isEmpty() || m_text.contains(key[0]);
    if (key.size() > m_text.size())
        return false;
    if (!m_indexed)
        indexPairs();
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
    return memmem(m_text.data(), size_t(m_text.size()), key, size_t(size)) != nullptr;
}
