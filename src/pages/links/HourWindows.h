// The daily hour windows of the data link pages (GPRS, Wi-Fi, Ethernet): two ranges of
// whole hours, each a pair of lists "0" to "23" shown as "start -> end", filled from an
// answer whose value is the two hours cut at blanks or commas.
#pragma once

#include <QByteArrayView>

class CDialog;
class QBoxLayout;
class QHBoxLayout;
class QWidget;

namespace linkpages
{

// The items of every hour list: "0" to "23", so an item's index is its hour.
inline constexpr const char* kHours[] = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
    "14", "15", "16", "17", "18", "19", "20", "21", "22", "23" };

// A page's two windows: the box that switches them on and their four lists.
struct HourWindows {
    int box;
    int start1;
    int end1;
    int start2;
    int end2;
};

// Selects the window's start and end hour from text (the answer from its value on): up
// to four fields of at most 31 characters, the first the start, the second the end. An
// hour the list has no item for leaves it without a selection.
void showHours(CDialog& page, QByteArrayView text, int startId, int endId);
// The same for window 0 or 1 of the page's two.
void showHours(CDialog& page, const HourWindows& windows, int window, QByteArrayView text);

// The row of one window: the start list, "->", the end list.
QHBoxLayout* hoursRow(CDialog& page, QWidget* parent, int startId, int endId);
// Both windows' rows, one under the other, added to column.
void addHoursRows(QBoxLayout* column, CDialog& page, QWidget* parent, const HourWindows& windows);

// The lists have no labels of their own: they are named after the box that switches
// the windows on ("<box> (1, from)"...).
void nameHours(CDialog& page, const HourWindows& windows);

} // namespace linkpages
