#include "tools/FixedList.h"

#include "ui/ListCtrl.h"

#include <QHeaderView>

namespace tools
{

void fitListToRows(CListCtrl& list)
{
    int width = 2 * list.frameWidth() + list.verticalHeader()->width();
    for (int c = 0; c < list.GetColumnCount(); ++c)
        width += list.GetColumnWidth(c);
    const int height
        = list.horizontalHeader()->sizeHint().height() + list.verticalHeader()->length() + 2 * list.frameWidth();
    // Two pixels more, so the last row and column never call for a scroll bar.
    list.setFixedSize(width + 2, height + 2);
}

} // namespace tools
