#include "pages/kit/KeyRules.h"

#include "pages/kit/Readers.h"
#include "platform/Dialog.h"

#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <link.h>
#include <memory>
#include <mutex>
#include <vector>

namespace kit
{

namespace
{

// Where the key occurs followed by digit; false when it never does.
bool hasKeyThen(const LineView& line, const char* key, char digit)
{
    if (!line.has(key))
        return false;
    const QByteArrayView k(key);
    const QByteArrayView text = line.text();
    for (qsizetype i = text.indexOf(k); i >= 0; i = text.indexOf(k, i + 1)) {
        if (line.at(i + k.size()) == digit)
            return true;
    }
    return false;
}

// For a flag rule: 0 clear, 1 tick, -1 the rule does not match.
int flagState(const KeyRule& rule, const LineView& line)
{
    const char first = rule.act == Act::Flag ? '0' : '1';
    const char second = rule.act == Act::Flag ? '1' : '0';
    if (hasKeyThen(line, rule.key, first))
        return first - '0';
    if (hasKeyThen(line, rule.key, second))
        return second - '0';
    return -1;
}

void act(CDialog& page, const KeyRule& rule, const LineView& line, const KeyHandler& handler)
{
    switch (rule.act) {
    case Act::Text:
        page.SetDlgItemText(rule.id, wire::decode(line.from(rule.at), rule.coding));
        break;
    case Act::CheckByte:
        page.CheckDlgButton(rule.id, line.isOne(rule.at) ? 1 : 0);
        break;
    case Act::Check:
        page.CheckDlgButton(rule.id, 1);
        break;
    case Act::Uncheck:
        page.CheckDlgButton(rule.id, 0);
        break;
    case Act::Select: {
        const qint64 index = qint64(leadingInt(line.from(rule.at))) + rule.delta;
        page.ComboSetCurSel(rule.id, index < 0 || index > INT_MAX ? -1 : int(index));
        break;
    }
    case Act::Flag:
    case Act::FlagOnFirst:
        page.CheckDlgButton(rule.id, flagState(rule, line));
        break;
    case Act::Call:
        if (handler)
            handler(rule, line);
        break;
    }
}

const char* keyOf(const KeyColumn& table, std::size_t n)
{
    const char* entry = static_cast<const char*>(table.data) + n * table.stride + table.keyOffset;
    return *reinterpret_cast<const char* const*>(entry);
}

KeyColumn keysOf(std::span<const KeyRule> rules)
{
    return { rules.data(), rules.size(), sizeof(KeyRule), offsetof(KeyRule, key) };
}

// The rules of one table by the first two bytes of their keys. Nearly every key starts
// with "$" or "*", and a line says exactly which bytes follow those in it
// (LineView::Index), so the rules a line can match are the union of a few masks; the
// others (keys of one byte, or starting with another byte) are always tested.
class RuleIndex
{
public:
    explicit RuleIndex(const KeyColumn& table)
        : m_words((table.size + 63) / 64)
        , m_always(m_words)
        , m_dollar(256 * m_words)
        , m_star(256 * m_words)
    {
        for (std::size_t n = 0; n < table.size; ++n) {
            const char* key = keyOf(table, n);
            const std::uint64_t bit = std::uint64_t(1) << (n % 64);
            const std::size_t word = n / 64;
            if (key && key[0] && key[1] && (key[0] == '$' || key[0] == '*')) {
                std::vector<std::uint64_t>& masks = key[0] == '$' ? m_dollar : m_star;
                masks[static_cast<unsigned char>(key[1]) * m_words + word] |= bit;
            } else {
                m_always[word] |= bit;
            }
        }
    }

    std::size_t words() const { return m_words; }

    // The rules that may match the line, one bit each in table order, into out (words()).
    // Asked once per table and line: made in place.
    [[gnu::always_inline]] void candidates(const LineView& line, std::uint64_t* out) const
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
        if (index.dollarCount <= LineView::Index::kMaxSeconds)
            add(std::span(index.dollarSeconds).first(index.dollarCount), m_dollar, out);
        else
            add(index.afterDollar, m_dollar, out);
        if (index.starCount <= LineView::Index::kMaxSeconds)
            add(std::span(index.starSeconds).first(index.starCount), m_star, out);
        else
            add(index.afterStar, m_star, out);
    }

private:
    void add(std::span<const unsigned char> seconds, const std::vector<std::uint64_t>& masks, std::uint64_t* out) const
    {
        for (const unsigned char second : seconds) {
            const std::uint64_t* mask = &masks[std::size_t(second) * m_words];
            for (std::size_t w = 0; w < m_words; ++w)
                out[w] |= mask[w];
        }
    }

    void add(
        const std::array<std::uint64_t, 4>& seconds, const std::vector<std::uint64_t>& masks, std::uint64_t* out) const
    {
        for (std::size_t part = 0; part < seconds.size(); ++part) {
            for (std::uint64_t bits = seconds[part]; bits; bits &= bits - 1) {
                const std::size_t second = part * 64 + std::size_t(std::countr_zero(bits));
                const std::uint64_t* mask = &masks[second * m_words];
                for (std::size_t w = 0; w < m_words; ++w)
                    out[w] |= mask[w];
            }
        }
    }

    std::size_t m_words;
    std::vector<std::uint64_t> m_always;
    std::vector<std::uint64_t> m_dollar; // [second byte][word]
    std::vector<std::uint64_t> m_star;
};

// True when the bytes at p can never change: they lie in a read-only part of the program
// or of a library loaded with it (constant tables, whatever their scope's static
// storage). A table elsewhere (on the stack, on the heap) may be another table the next
// time its address is seen, so it is never indexed.
bool isReadOnly(const void* p, std::size_t size)
{
    struct Range {
        std::uintptr_t begin, end;
    };
    static const std::vector<Range> ranges = [] {
        std::vector<Range> found;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                auto& out = *static_cast<std::vector<Range>*>(data);
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                    const bool readOnly = (ph.p_type == PT_LOAD && !(ph.p_flags & PF_W)) || ph.p_type == PT_GNU_RELRO;
                    if (readOnly) {
                        const std::uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
                        out.push_back({ begin, begin + ph.p_memsz });
                    }
                }
                return 0;
            },
            &found);
        return found;
    }();
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    for (const Range& range : ranges) {
        if (begin >= range.begin && begin + size <= range.end)
            return true;
    }
    return false;
}

// The tables' indexes by the tables' addresses. Some dozens of tables; a full map simply
// stops taking more. Each thread finds its tables in a map of its own, which needs no
// lock and no set-up on access; the indexes live as long as the program, as the tables do.
struct Slot {
    const void* data;
    std::size_t size;
    std::size_t stride;
    std::size_t keyOffset; // one table read through two of its columns has two indexes
    const RuleIndex* index; // null: the table is not indexed
};
constexpr std::size_t kSlots = 256;
thread_local Slot t_indexes[kSlots] {};

std::size_t slotOf(const void* data)
{
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    return ((address >> 3) * 0x9E3779B97F4A7C15ull >> 56) % kSlots;
}

// The table found elsewhere than at its own slot, or seen for the first time.
[[gnu::noinline]] const RuleIndex* probeIndex(const KeyColumn& table)
{
    static std::mutex ownersLock;
    static std::vector<std::unique_ptr<const RuleIndex>> owners;
    std::size_t at = slotOf(table.data);
    for (std::size_t probe = 0; probe < kSlots; ++probe, at = (at + 1) % kSlots) {
        Slot& slot = t_indexes[at];
        if (slot.data == table.data && slot.size == table.size && slot.stride == table.stride
            && slot.keyOffset == table.keyOffset)
            return slot.index;
        if (!slot.data) {
            // The keys' texts are constant too (string literals), as the table's pointers
            // to them are.
            if (!isReadOnly(table.data, table.size * table.stride))
                return nullptr;
            const std::lock_guard lock(ownersLock);
            owners.push_back(std::make_unique<const RuleIndex>(table));
            slot = Slot { table.data, table.size, table.stride, table.keyOffset, owners.back().get() };
            return slot.index;
        }
    }
    return nullptr;
}

// The index of a constant table, made on its first use; null for a table that may change.
inline const RuleIndex* indexOf(const KeyColumn& table)
{
    const Slot& slot = t_indexes[slotOf(table.data)];
    if (slot.data == table.data && slot.size == table.size && slot.stride == table.stride
        && slot.keyOffset == table.keyOffset) [[likely]]
        return slot.index;
    return probeIndex(table);
}

} // namespace

namespace
{

// Every candidate rule of every table is tested so: made in place.
[[gnu::always_inline]] inline bool matches(const KeyRule& rule, const LineView& line)
{
    if (rule.act == Act::Flag || rule.act == Act::FlagOnFirst)
        return flagState(rule, line) >= 0;
    return line.has(rule.key);
}

} // namespace

bool ruleMatches(const KeyRule& rule, const LineView& line)
{
    return matches(rule, line);
}

namespace
{

// The entries of the table that match the line (test(n)), in table order, each handed to
// found(n); only the candidates of the table's index are tested when it has one.
template<typename Test, typename Found>
int eachMatch(const LineView& line, const KeyColumn& table, Match match, const Test& test, const Found& found)
{
    int acted = 0;
    const RuleIndex* index = table.size == 0 ? nullptr : indexOf(table);
    if (!index) {
        for (std::size_t n = 0; n < table.size; ++n) {
            if (!test(n))
                continue;
            found(n);
            ++acted;
            if (match == Match::First)
                break;
        }
        return acted;
    }
    // The tables are of some dozens of rules: a few words.
    std::uint64_t small[8];
    std::vector<std::uint64_t> large;
    std::uint64_t* words = small;
    if (index->words() > std::size(small)) {
        large.resize(index->words());
        words = large.data();
    }
    index->candidates(line, words);
    for (std::size_t w = 0; w < index->words(); ++w) {
        for (std::uint64_t bits = words[w]; bits; bits &= bits - 1) {
            const std::size_t n = w * 64 + std::size_t(std::countr_zero(bits));
            if (!test(n))
                continue;
            found(n);
            ++acted;
            if (match == Match::First)
                return acted;
        }
    }
    return acted;
}

template<typename Found>
int eachMatch(const LineView& line, std::span<const KeyRule> rules, Match match, const Found& found)
{
    return eachMatch(
        line, keysOf(rules), match, [&](std::size_t n) { return matches(rules[n], line); },
        [&](std::size_t n) { found(rules[n]); });
}

} // namespace

int forEachMatch(const LineView& line, std::span<const KeyRule> rules, Match match,
    const std::function<void(const KeyRule& rule)>& found)
{
    return eachMatch(line, rules, match, found);
}

int forEachKey(
    const LineView& line, const KeyColumn& table, Match match, const std::function<void(std::size_t n)>& found)
{
    return eachMatch(
        line, table, match, [&](std::size_t n) { return line.has(keyOf(table, n)); }, found);
}

int applyKeyRules(
    CDialog& page, const LineView& line, std::span<const KeyRule> rules, Match match, const KeyHandler& handler)
{
    return eachMatch(line, rules, match, [&](const KeyRule& rule) { act(page, rule, line, handler); });
}

} // namespace kit
