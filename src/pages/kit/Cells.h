// List cells as the pages use them: a device index names a row only when it is one (an
// index from the device is checked before a cell changes), flag cells hold "O" or "X",
// masks spread one bit per column, and a reload or a full read blanks the columns the
// device will fill again.
#pragma once

#include <QString>
#include <initializer_list>

class CDialog;
class CListCtrl;

namespace kit
{

// A flag cell counts as on only when it is exactly "O".
bool isOn(const QString& cell);
// "O" or "X".
QString flag(bool on);

// Sets cell (row, column) when the list has that row and column; false, and nothing
// changes, for any other index.
bool setCell(CListCtrl& list, qint64 row, int column, const QString& text);
// Empties columns firstColumn to lastColumn of rows firstRow to lastRow (-1: the last
// row); column 0 keeps the row labels unless it is named.
void blank(CListCtrl& list, int firstColumn, int lastColumn, int firstRow = 0, int lastRow = -1);

// Bit k of mask shown as a flag in column firstColumn + k, for k below bits.
void showMask(CListCtrl& list, qint64 row, quint32 mask, int firstColumn, int bits);
// The mask whose bit k is set when column firstColumn + k is on; empty cells are off.
quint32 readMask(const CListCtrl& list, int row, int firstColumn, int bits);

// A type or code read back from a cell: the leading decimal number of its text.
int cellNumber(const QString& cell);

// The row a row editor or a delete acts on: the first selected row when it is one of
// the first rowCount rows, else -1 (nothing is selected: the command does nothing).
int selectedRow(const CListCtrl& list, int rowCount);

// Reset helpers by control id.
void uncheck(CDialog& page, std::initializer_list<int> ids);
void clearText(CDialog& page, std::initializer_list<int> ids);
void clearSelection(CDialog& page, std::initializer_list<int> ids);

} // namespace kit
