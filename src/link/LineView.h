// A received line as the page parsers read it: keys are found anywhere in the line, and
// values are taken at fixed byte offsets counted from its first byte. Every read is
// safe past the end: a byte there is NUL and a text there is empty, which is what a
// parser of the device's answers sees when a line is shorter than its key's offset.
// The view does not own the bytes; it is valid while the line is, and the bytes must
// not change while it is in use.
//
// Every line is tested for some hundreds of keys, nearly all of them absent. The first
// test builds a small set of the byte pairs the line holds; a key with a pair the line
// lacks is absent without a search, so a test costs a few bit lookups. While a line is
// handed round (SharedIndex), every view of the whole line takes its end and that set
// from the one made first instead of looking for its NUL and building its own.
#pragma once

#include <QByteArrayView>
#include <array>
#include <cstdint>

class LineView
{
public:
    // What is known of a line's bytes without searching it.
    struct Index {
        // The byte pairs of the line, hashed into 256 bits.
        std::array<std::uint64_t, 4> pairs;
        // Exactly which bytes follow a "$" and which follow a "*" somewhere in the line:
        // nearly every key starts with one of them.
        std::array<std::uint64_t, 4> afterDollar;
        std::array<std::uint64_t, 4> afterStar;
        // The same bytes listed, each once, in the order first met: a line has one or two
        // of them, and a list is quicker to go through than the sets. A count past
        // kMaxSeconds says the line has more; the sets then hold them all.
        static constexpr unsigned kMaxSeconds = 8;
        std::array<unsigned char, kMaxSeconds> dollarSeconds;
        std::array<unsigned char, kMaxSeconds> starSeconds;
        unsigned char dollarCount;
        unsigned char starCount;
    };

    constexpr LineView() = default;
    // The line ends at its first NUL, as a C text would. Every parser makes a view of each
    // line: a view of the line being handed round is made in place.
    LineView(QByteArrayView line);
    LineView(const LineView& other);
    LineView& operator=(const LineView& other);

    QByteArrayView text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    // True when key occurs anywhere in the line.
    bool has(QByteArrayView key) const;
    // The same for a C text, which need not be measured when a pair of it is missing.
    bool has(const char* key) const
    {
        // Most keys are told absent by their first pair: that test is made here.
        if (key[0] && key[1]) {
            if (!mayHoldPair(static_cast<unsigned char>(key[0]), static_cast<unsigned char>(key[1])))
                return false;
        }
        return hasText(key);
    }
    // Where key first occurs, or -1.
    qsizetype find(QByteArrayView key) const { return m_text.indexOf(key); }
    // The byte at i; NUL before the start or past the end.
    char at(qsizetype i) const { return i >= 0 && i < m_text.size() ? m_text[i] : '\0'; }
    // The rest of the line from byte k; empty past the end.
    QByteArrayView from(qsizetype k) const;
    // A check box set from byte i is ticked exactly when that byte is "1".
    bool isOne(qsizetype i) const { return at(i) == '1'; }
    bool isDigit(qsizetype i) const { return at(i) >= '0' && at(i) <= '9'; }

    // The line's index, built on first use.
    const Index& index() const { return m_index ? *m_index : indexPairs(); }
    // True when the line holds first then second somewhere. Exact for a first byte of
    // "$" or "*"; for any other it may say true of a pair that is not there.
    bool mayHoldPair(unsigned char first, unsigned char second) const { return holds(index(), first, second); }

    // For its lifetime, views of exactly these bytes (same address and size) on this
    // thread share the end and the index of line; the bytes must not change meanwhile,
    // and a view made in the scope must not outlive it. Scopes nest.
    class SharedIndex;

private:
    static bool holds(const Index& index, unsigned char first, unsigned char second)
    {
        const std::array<std::uint64_t, 4>* set = nullptr;
        unsigned slot = second;
        if (first == '$')
            set = &index.afterDollar;
        else if (first == '*')
            set = &index.afterStar;
        else {
            set = &index.pairs;
            slot = pairSlot(first, second);
        }
        return ((*set)[slot >> 6] >> (slot & 63)) & 1u;
    }
    // The innermost SharedIndex of this thread, or null.
    static constinit thread_local const SharedIndex* t_shared;
    // For a line not handed round: ends it at its first NUL.
    void cutAtNul();

    static unsigned pairSlot(unsigned char a, unsigned char b) { return ((unsigned(a) << 8 | b) * 0x9E3779B1u) >> 24; }
    const Index& indexPairs() const;
    bool hasText(const char* key) const;
    // The search proper, once every pair of the key is known to be in the line.
    bool search(const char* key, qsizetype size) const;

    QByteArrayView m_text;
    // The index in use: the shared one, m_own, or none yet.
    mutable const Index* m_index = nullptr;
    mutable Index m_own;
};

class LineView::SharedIndex
{
public:
    explicit SharedIndex(QByteArrayView line);
    ~SharedIndex();
    SharedIndex(const SharedIndex&) = delete;
    SharedIndex& operator=(const SharedIndex&) = delete;

private:
    friend class LineView;
    const SharedIndex* m_outer;
    QByteArrayView m_whole; // the bytes as given, before the NUL cut
    LineView m_line;
};

inline LineView::LineView(QByteArrayView line)
    : m_text(line)
{
    const SharedIndex* shared = t_shared;
    if (shared && line.data() == shared->m_whole.data() && line.size() == shared->m_whole.size()) {
        m_text = shared->m_line.m_text;
        m_index = shared->m_line.m_index;
        return;
    }
    cutAtNul();
}
