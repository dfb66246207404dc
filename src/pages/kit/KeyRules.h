// Page parsers as tables. A parser tests a received line for its keys in a fixed order;
// each key found anywhere in the line acts on one control of the page (or calls the
// page), taking its value at a fixed byte of the line:
//
//     static constexpr kit::KeyRule kRules[] = {
//         { "$DAS 0", kit::Act::Uncheck, kChkDas },
//         { "$CSQLOW ", kit::Act::Text, kEditCsqLevel, 8 },
//         { "$FWDSMS ", kit::Act::CheckByte, kChkForward, 8 },
//         { "$FWDKEY ", kit::Act::Text, kEditForwardKey, 8, wire::Coding::Ucs },
//         { "$SYS_TIME ", kit::Act::Select, kComboTimeFormat, 10, wire::Coding::Plain, -1 },
//         { "$PRIOSYS", kit::Act::Call, kPrioRow },
//     };
//     kit::applyKeyRules(*this, line, kRules, kit::Match::First,
//         [this](const kit::KeyRule& rule, const LineView& line) { ... });
//
// Every read is safe on a short line: a value past the end is empty, a byte there NUL.
#pragma once

#include "link/LineView.h"
#include "pages/kit/Wire.h"

#include <cstddef>
#include <functional>
#include <span>

class CDialog;

namespace kit
{

enum class Act : unsigned char {
    Text, // the control's text := the line from byte at, decoded by coding
    CheckByte, // the box is ticked when byte at is "1", cleared otherwise
    Check, // the box is ticked
    Uncheck, // the box is cleared
    Flag, // key then "0" clears the box, key then "1" ticks it (tested in that order)
    FlagOnFirst, // the same, "1" tested first
    Select, // the combo's selection := the leading number from byte at, plus delta
    Call, // the page's handler decides; id is the page's tag for the rule
};

struct KeyRule {
    const char* key;
    Act act;
    int id; // the control's id (the tag for Call)
    int at = 0; // byte offset of the value
    wire::Coding coding = wire::Coding::Plain;
    int delta = 0;
};

enum class Match {
    First, // the first key found in the line acts, the rest of the table is skipped
    Every, // every key found acts, in table order
};

using KeyHandler = std::function<void(const KeyRule& rule, const LineView& line)>;

// Runs the table on one line; returns how many rules acted. Call rules go to handler
// (a Call rule without a handler still counts as found).
int applyKeyRules(
    CDialog& page, const LineView& line, std::span<const KeyRule> rules, Match match, const KeyHandler& handler = {});

// True when the rule's key is in the line (for a flag rule: followed by "0" or "1").
bool ruleMatches(const KeyRule& rule, const LineView& line);

// The rules that act on the line, in table order, each handed to found; returns how many.
// A constant table is indexed by its keys' first bytes on first use, so a line is tested
// only for the rules whose keys' first two bytes it holds; the rules found are the ones
// a walk over the whole table with ruleMatches finds.
int forEachMatch(const LineView& line, std::span<const KeyRule> rules, Match match,
    const std::function<void(const KeyRule& rule)>& found);

// Where a table of any kind keeps its keys: entry n's key is the const char* at
// data + n * stride + keyOffset.
struct KeyColumn {
    const void* data;
    std::size_t size;
    std::size_t stride;
    std::size_t keyOffset;
};

// The entries whose key the line holds, in table order, each handed to found by its place
// in the table; returns how many. A constant table is indexed as forEachMatch does, so the
// entries found are those of a walk over the table testing LineView::has on each key.
int forEachKey(
    const LineView& line, const KeyColumn& table, Match match, const std::function<void(std::size_t n)>& found);

// The first entry of a table of records with a key member (kit::Record, a page's own
// table) whose key the line holds; null for none.
template<class Entry>
const Entry* firstKeyIn(const LineView& line, std::span<const Entry> table, const char* const Entry::*key = &Entry::key)
{
    if (table.empty())
        return nullptr;
    const auto* first = reinterpret_cast<const char*>(table.data());
    const auto* keyAt = reinterpret_cast<const char*>(&(table.front().*key));
    const Entry* entry = nullptr;
    forEachKey(line, { table.data(), table.size(), sizeof(Entry), std::size_t(keyAt - first) }, Match::First,
        [&](std::size_t n) { entry = &table[n]; });
    return entry;
}

} // namespace kit
