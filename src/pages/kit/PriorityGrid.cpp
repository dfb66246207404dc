/*
 * Builds, lays out and blanks the two list controls of a priority table. buildPriorityGrids gives
 * both lists identical columns and rows. layOutPriorityGrids puts them with their pictures into a
 * grid layout, nested in a column layout installed on the body. blankPriorityGrids empties the
 * input cells of every row and leaves the label column alone.
 */
#include "pages/kit/PriorityGrid.h"

#include "pages/kit/Controls.h"
#include "pages/kit/Table.h"
#include "ui/ListCtrl.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kit
{

namespace
{

// Column 0 holds the row label and carries the corner text plus "->". Columns 1 to inputs hold
// inputs 0 to inputs-1, so list column k is input k-1: with inputs 4 the headers read "0", "1",
// "2", "3" after the corner.
void buildGrid(CListCtrl& list, const QString& corner, const PriorityGrid& grid)
{
    list.SetSingleSelection(true);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, corner + QStringLiteral("->"), LVCFMT_LEFT, 60);
    for (int k = 1; k <= grid.inputs; ++k)
        list.InsertColumn(k, QString::number(k - 1), LVCFMT_LEFT, 30);
    for (int r = 0; r < grid.phones; ++r)
        list.InsertItem(r, QStringLiteral("CS%1").arg(r));
    // Called last, once every column and row exists, so the fit covers the whole grid.
    fitListToRows(list);
}

QLabel* picture(QWidget* body, int icon)
{
    // The label is a child of body, so it is deleted with the body.
    auto* label = new QLabel(body);
    label->setPixmap(kit::icon(icon).pixmap(32, 32));
    return label;
}

} // namespace

void layOutPriorityGrids(QWidget* body, QWidget* sms, QWidget* ring, int smsIcon, int ringIcon, GridPictures pictures)
{
    auto* grids = new QGridLayout;
    grids->setContentsMargins(0, 0, 0, 0);
    // Beside puts picture, grid, picture, grid in one row, columns 0 to 3. Above puts the pictures
    // in row 0 over their grids in row 1. In both cases the first empty column gets the stretch,
    // which pushes the grids to the left.
    if (pictures == GridPictures::Beside) {
        grids->addWidget(picture(body, smsIcon), 0, 0, Qt::AlignTop);
        grids->addWidget(sms, 0, 1);
        grids->addWidget(picture(body, ringIcon), 0, 2, Qt::AlignTop);
        grids->addWidget(ring, 0, 3);
        grids->setColumnStretch(4, 1);
    } else {
        grids->addWidget(picture(body, smsIcon), 0, 0, Qt::AlignLeft);
        grids->addWidget(sms, 1, 0);
        grids->addWidget(picture(body, ringIcon), 0, 1, Qt::AlignLeft);
        grids->addWidget(ring, 1, 1);
        grids->setColumnStretch(2, 1);
    }
    // The trailing stretch takes the spare height, keeping the grids at the top.
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(grids);
    column->addStretch(1);
}

void buildPriorityGrids(CListCtrl& sms, CListCtrl& ring, const QString& corner, const PriorityGrid& grid)
{
    buildGrid(sms, corner, grid);
    buildGrid(ring, corner, grid);
}

void blankPriorityGrids(CListCtrl& sms, CListCtrl& ring, const PriorityGrid& grid)
{
    // The range starts at column 1, so column 0 with the "CS" labels is kept.
    blank(sms, 1, grid.inputs, 0, grid.phones - 1);
    blank(ring, 1, grid.inputs, 0, grid.phones - 1);
}

} // namespace kit
