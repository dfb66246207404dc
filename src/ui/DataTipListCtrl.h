// The report list most page tables use. Hovering a row shows a tip listing every column
// of the row as "heading: text", one per line; a cut-off heading shows its whole text as
// a tip; a left click on a heading sorts the rows by that column's text, ascending on the
// first click and reversing on each further click of the same column.
//
// Sorting reorders the rows on screen only (see CListCtrl): row i keeps device entry i,
// so the pages, which address rows by the device's index, stay right after a sort.
#pragma once

#include "ui/ListCtrl.h"
#include "ui/ToolTipHeaderCtrl.h"

class CDataTipListCtrl : public CListCtrl
{
    Q_OBJECT

public:
    explicit CDataTipListCtrl(QWidget* parent = nullptr);

    // Inserts the column (InsertColumn) and gives it a heading tip; the column's index,
    // or -1 when it cannot be inserted or its tip cannot be added (the column stays).
    int InsertColumnWithTip(
        int column, const QString& heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);

    // Sorts the rows shown at positions low to high (-1: the last) by the text of
    // column; false, and nothing moves, for a column past the last or fewer than two
    // rows. Rows with equal texts are never swapped with each other, and the order of
    // equal rows is not kept.
    bool SortColumn(int column, bool ascending, int low = 0, int high = -1);

    // A click on heading item with button (0 left, 1 right, 2 middle): only a left click
    // sorts and sets the heading's order mark.
    void OnHeaderItemClick(int item, int button);

    // The row tool under a point of the viewport: row + 1 and the row's area, or -1
    // (outside the rows, or no rows).
    int OnToolHitTest(const QPoint& point, QRect* toolRect = nullptr) const;
    // The text of row tool id ("heading: text" per column, LF between; headings cut to
    // 79 code-page bytes); false for id 0.
    bool OnToolNeedText(int id, QString& text) const;

    CToolTipHeaderCtrl* m_ctlHeader;
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;

protected:
    // rowTipsAndSort false: the heading tips only, no row tips and no heading-click sort.
    CDataTipListCtrl(QWidget* parent, bool rowTipsAndSort);

    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString sortText(int position, int column) const;

    bool m_bRowTipsAndSort;
};
