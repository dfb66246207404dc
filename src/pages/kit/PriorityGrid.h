// The two grids of a priority table: a row a control phone ("CS0" to "CS9"), a column
// an input, a ticked cell the phone told of that input's alarm, by message in one grid
// and by call in the other. Each row goes to the device as one line holding the row's
// two masks; how the device reports a mask is the page's own.
//
//     kit::buildPriorityGrids(*m_listSms, *m_listRing, corner, kPriorityGrid);   // OnInitDialog
//     kit::blankPriorityGrids(*m_listSms, *m_listRing, kPriorityGrid);           // reset, reload
//     kit::writePriorityRows(m_sender, toFile, file, *m_listSms, *m_listRing, kPriorityGrid,
//         [](int r, quint32 sms, quint32 ring) { return wire::format("%%DINPRIO=%d,%4.4x,%4.4x\r", r, sms, ring); });
#pragma once

#include "pages/kit/Cells.h"
#include "pages/kit/PageSender.h"

#include <QString>

class CListCtrl;
class QWidget;

namespace kit
{

struct PriorityGrid {
    int phones;
    int inputs;
    // The rounds each row's line waits for its answer.
    int rounds;
};

// Columns: the corner text with "->", then the inputs by number from 0; rows "CS0"...
// The rows never change, so each grid is as tall and as wide as they are.
void buildPriorityGrids(CListCtrl& sms, CListCtrl& ring, const QString& corner, const PriorityGrid& grid);

// Where each grid's picture (message, call) stands: to its left, or above it.
enum class GridPictures { Beside, Above };

// The body: both grids side by side at the top left with their pictures, the room to
// their right and below them left empty.
void layOutPriorityGrids(QWidget* body, QWidget* sms, QWidget* ring, int smsIcon, int ringIcon, GridPictures pictures);

// Every cell of both grids emptied, the row labels kept.
void blankPriorityGrids(CListCtrl& sms, CListCtrl& ring, const PriorityGrid& grid);

// The page's block, to the device or the script: a line a phone, numbered from 0, each
// reading its cells just before it goes, since an answer during the previous wait may
// have changed them. False when the block was refused (another device operation runs):
// nothing was sent.
template<class Line>
bool writePriorityRows(const PageSender& sender, int toFile, CStdioFile* file, const CListCtrl& sms,
    const CListCtrl& ring, const PriorityGrid& grid, Line&& line)
{
    SettingBlock block(sender, toFile, file);
    if (!block)
        return false;
    for (int r = 0; r < grid.phones; ++r)
        block.Line(line(r, readMask(sms, r, 1, grid.inputs), readMask(ring, r, 1, grid.inputs)), grid.rounds);
    block.Commit();
    return true;
}

} // namespace kit
