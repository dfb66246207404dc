#include "ui/DataTipListCtrl.h"

#include "platform/PlainText.h"
#include "ui/AnsiText.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

CDataTipListCtrl::CDataTipListCtrl(QWidget* parent)
    : CDataTipListCtrl(parent, true)
{
}

CDataTipListCtrl::CDataTipListCtrl(QWidget* parent, bool rowTipsAndSort)
    : CListCtrl(parent)
    , m_ctlHeader(new CToolTipHeaderCtrl(this))
    , m_bRowTipsAndSort(rowTipsAndSort)
{
    setReportHeader(m_ctlHeader);
    SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The heading tips follow column resizes, heading changes and horizontal scrolling.
    connect(m_ctlHeader, &QHeaderView::sectionResized, m_ctlHeader, &CToolTipHeaderCtrl::UpdateTipRects);
    connect(m_ctlHeader, &QHeaderView::sectionMoved, m_ctlHeader, &CToolTipHeaderCtrl::UpdateTipRects);
    // Only the column headings count: every inserted row sets a (hidden) row heading,
    // and recounting every column's tip per row slowed the filling of large tables.
    connect(model(), &QAbstractItemModel::headerDataChanged, m_ctlHeader, [this](Qt::Orientation orientation) {
        if (orientation == Qt::Horizontal)
            m_ctlHeader->UpdateTipRects();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_ctlHeader, &CToolTipHeaderCtrl::UpdateTipRects);
    if (m_bRowTipsAndSort)
        connect(m_ctlHeader, &QHeaderView::sectionClicked, this, [this](int item) { OnHeaderItemClick(item, 0); });
}

int CDataTipListCtrl::InsertColumnWithTip(int column, const QString& heading, int format, int width, int subItem)
{
    const int inserted = InsertColumn(column, heading, format, width, subItem);
    if (inserted == -1)
        return -1;
    // The tip's area is the column's as it will be shown.
    fitHeadingWidths();
    return m_ctlHeader->AddItemTip(inserted, heading, format) ? inserted : -1;
}

QString CDataTipListCtrl::sortText(int position, int column) const
{
    return GetItemText(verticalHeader()->logicalIndex(position), column);
}

bool CDataTipListCtrl::SortColumn(int column, bool ascending, int low, int high)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    if (high == -1)
        high = GetItemCount() - 1;
    if (low < 0 || high >= GetItemCount())
        return false;
    int lo = low;
    int hi = high;
    if (hi <= lo)
        return false;

    const QString pivot = sortText((lo + hi) / 2, column);
    const int sign = ascending ? 1 : -1;
    while (lo <= hi) {
        while (lo < high && sign * CompareAnsi(sortText(lo, column), pivot) < 0)
            ++lo;
        while (hi > low && sign * CompareAnsi(sortText(hi, column), pivot) > 0)
            --hi;
        if (lo <= hi) {
            if (CompareAnsi(sortText(lo, column), sortText(hi, column)) != 0)
                verticalHeader()->swapSections(lo, hi); // the whole row: cells, image, data, state
            ++lo;
            --hi;
        }
    }
    if (low < hi)
        SortColumn(column, ascending, low, hi);
    if (lo < high)
        SortColumn(column, ascending, lo, high);
    return true;
}

void CDataTipListCtrl::OnHeaderItemClick(int item, int button)
{
    if (button != 0 || item < 0 || item >= GetColumnCount())
        return;
    m_bSortAscending = item != m_nSortColumn ? true : !m_bSortAscending;
    m_nSortColumn = item;
    // The order mark moves to the clicked heading, even when no row moves.
    m_ctlHeader->setSortIndicatorShown(true);
    m_ctlHeader->setSortIndicator(item, m_bSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    SortColumn(m_nSortColumn, m_bSortAscending, 0, -1);
}

int CDataTipListCtrl::OnToolHitTest(const QPoint& point, QRect* toolRect) const
{
    if (!viewport()->rect().contains(point) || GetItemCount() == 0)
        return -1;
    const int row = rowAt(point.y());
    if (row < 0)
        return -1;
    const QRect bounds = GetItemRect(row);
    if (!bounds.contains(point))
        return -1;
    if (toolRect)
        *toolRect = bounds;
    return row + 1;
}

bool CDataTipListCtrl::OnToolNeedText(int id, QString& text) const
{
    if (id == 0)
        return false;
    const int row = id - 1;
    QStringList lines;
    for (int i = 0; i < GetColumnCount(); ++i)
        lines << AnsiPrefix(GetColumnHeading(i), 79) + QStringLiteral(": ") + GetItemText(row, i);
    text = lines.join(u'\n');
    return true;
}

bool CDataTipListCtrl::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return CListCtrl::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    QRect area;
    QString text;
    const int id = m_bRowTipsAndSort ? OnToolHitTest(help->pos(), &area) : -1;
    if (id < 0 || !OnToolNeedText(id, text)) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The area is the row, so moving into another row asks for that row's text.
    QToolTip::showText(help->globalPos(), PlainToolTip(text), viewport(), area);
    return true;
}

void CDataTipListCtrl::resizeEvent(QResizeEvent* event)
{
    CListCtrl::resizeEvent(event);
    // Tables are laid out after their columns are made, so the visible width that
    // decides which headings are cut off is only known now.
    m_ctlHeader->UpdateTipRects();
}
