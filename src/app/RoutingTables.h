// The receive path's routing of particular keys to page setters and page controls:
// block R (every row is tested for every line) and chain C (the first row that matches
// acts and ends the chain). Keys are found anywhere in the line; the value is then taken
// at a fixed byte offset from the start of the line, as the device puts its keys first.
#pragma once

#include "app/PageHooks.h"
#include "app/PageRegistry.h"
#include "link/LineView.h"

#include <QByteArrayView>
#include <array>
#include <span>

class PageSet;

namespace routing
{

// What a row does to one page.
enum class Action : unsigned char {
    None,
    Route, // PageHooks::OnRoute(row, text from the offset, index)
    Parse, // PageHooks::ParseLine(the whole line)
    Check, // check box `control` := the byte at the offset is '1'
    CheckOn, // check box `control` checked
    CheckOff, // check box `control` unchecked
    Text, // control `control` text := the text from the offset
};

// Where the row's index comes from.
enum class Index : unsigned char {
    None, // -1
    DigitAt3, // the row matches only when byte 3 is a digit; index = that digit
    DigitAt4, // the same with byte 4
    Byte7, // byte 7 minus '0', whatever it is
};

struct Target {
    PageId page;
    Action action;
    int control = 0;
};

struct Row {
    RouteRow row;
    std::array<const char*, 3> keys; // the row matches when the line holds any of them
    int offset;
    Index index;
    std::array<Target, 3> targets; // in order; Action::None ends the list
};

extern const std::array<Row, 7> kBlockR;
extern const std::array<Row, 78> kChainC;

// True when the row's test matches the line; index gets the row's index (-1 for none).
bool Matches(const Row& row, const LineView& line, int& index);

// A row that acts on a line, with its index.
struct Routed {
    const Row* row;
    int index;
};

// The rows of block R that act on the line, in block order, into out; returns how many.
// Where R7 does not match, its otherwise row (R7 again, for the pages' ParseLine) stands
// in its place when it matches.
int BlockRowsFor(const LineView& line, std::array<Routed, 7>& out);

// Block R, then chain C, over the present pages. A row whose pages are absent still
// matches and still ends the chain.
void RouteLine(const PageSet& pages, QByteArrayView line);

// The row of chain C that takes the line, or null when none does.
const Row* ChainRowFor(QByteArrayView line);

} // namespace routing
