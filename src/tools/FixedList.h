// Tables whose rows never change (the timer tables, a fixed number of device entries):
// the list is exactly as wide as its columns and as tall as its rows, so it neither
// stretches across a wide page nor needs a scroll bar of its own.
#pragma once

class CListCtrl;

namespace tools
{

// Fixes the list's size to its columns and rows as they are now.
void fitListToRows(CListCtrl& list);

} // namespace tools
