#include "pages/kit/KeyRules.h"

#include "link/KeyIndex.h"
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

// The rules of one table by the first two bytes of their keys; null keys (rules that
// test no key) are always candidates.
KeyIndex indexRules(const KeyColumn& table)
{
    KeyIndex index(table.size);
    for (std::size_t n = 0; n < table.size; ++n)
        index.Add(n, keyOf(table, n));
    return index;
}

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
    const KeyIndex* index; // null: the table is not indexed
};
constexpr std::size_t kSlots = 256;
thread_local Slot t_indexes[kSlots] {};

std::size_t slotOf(const void* data)
{
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    return ((address >> 3) * 0x9E3779B97F4A7C15ull >> 56) % kSlots;
}

// The table found elsewhere than at its own slot, or seen for the first time.
[[gnu::noinline]] const KeyIndex* probeIndex(const KeyColumn& table)
{
    static std::mutex ownersLock;
    static std::vector<std::unique_ptr<const KeyIndex>> owners;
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
            owners.push_back(std::make_unique<const KeyIndex>(indexRules(table)));
            slot = Slot { table.data, table.size, table.stride, table.keyOffset, owners.back().get() };
            return slot.index;
        }
    }
    return nullptr;
}

// The index of a constant table, made on its first use; null for a table that may change.
inline const KeyIndex* indexOf(const KeyColumn& table)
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
    const KeyIndex* index = table.size == 0 ? nullptr : indexOf(table);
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
    if (index->Words() > std::size(small)) {
        large.resize(index->Words());
        words = large.data();
    }
    index->Candidates(line, words);
    for (std::size_t w = 0; w < index->Words(); ++w) {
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
