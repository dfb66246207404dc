#include "ui/XListCtrl.h"

#include "ui/Colours.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QStyledItemDelegate>

namespace
{

// Draws each cell itself: its fill, then its text 5 pixels in from the left at the
// top. No selection highlight and no images are drawn. The fills are the grid's own
// colours under any palette, so a filled cell's text is picked to read on its fill;
// an unfilled cell has the list's text on the list's background.
class CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(CXListCtrl* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QRect rect = option.rect;
        // The cell is drawn on the erased background, so the view's row highlight of a
        // selected row never shows.
        const QColor fill = m_grid->CellFill(index.row(), index.column());
        painter->fillRect(rect, fill.isValid() ? QBrush(fill) : option.palette.base());
        rect.translate(5, 0);
        painter->save();
        const QColor text = option.palette.color(QPalette::Active, QPalette::Text);
        painter->setPen(fill.isValid() ? ReadableTextOn(fill, text) : text);
        painter->setFont(option.font);
        painter->drawText(
            rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    CXListCtrl* m_grid;
};

} // namespace

CXListCtrl::CXListCtrl(QWidget* parent)
    : CListCtrl(parent)
{
    setItemDelegate(new CellDelegate(this));
}

QRect CXListCtrl::CellRect(int row, int column) const
{
    return GetSubItemRect(row, column);
}

QColor CXListCtrl::CellFill(int row, int column) const
{
    if (row == m_nCursorRow && column == m_nCursorCol && row >= 0 && column >= 0)
        return hasFocus() ? kCursorFocused : kCursorUnfocused;
    if (GetItemText(row, column) == QLatin1String("O"))
        return kOnCell;
    return {};
}

void CXListCtrl::repaintCell(int row, int column)
{
    const QRect rect = CellRect(row, column);
    if (!rect.isEmpty())
        viewport()->update(rect);
}

void CXListCtrl::moveCellCursor(int row, int column)
{
    const bool hadCell = cursorOnCell();
    repaintCell(m_nCursorRow, m_nCursorCol);
    m_nCursorRow = row;
    m_nCursorCol = column;
    repaintCell(m_nCursorRow, m_nCursorCol);
    if (hadCell != cursorOnCell())
        viewport()->update(); // the focus frame goes or comes back
}

void CXListCtrl::OnClick(int row, int column)
{
    moveCellCursor(row, column);
    const QString text = GetItemText(row, column);
    if (text == QLatin1String("O"))
        SetItemText(row, column, QStringLiteral("X"));
    else if (text == QLatin1String("X"))
        SetItemText(row, column, QStringLiteral("O"));
}

void CXListCtrl::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const int rows = GetItemCount();
    const int cols = GetColumnCount();
    int row = m_nCursorRow;
    int col = m_nCursorCol;
    const bool ctrl = modifiers & Qt::ControlModifier;
    bool focusRow = false;
    switch (key) {
    case Qt::Key_Left:
        col = qMax(0, col - 1);
        break;
    case Qt::Key_Right:
        col = qMin(cols - 1, col + 1);
        break;
    case Qt::Key_Up:
        row = qMax(0, row - 1);
        break;
    case Qt::Key_Down:
        row = qMin(rows - 1, row + 1);
        break;
    case Qt::Key_PageUp:
        row = 0;
        break;
    case Qt::Key_PageDown:
        row = rows - 1;
        break;
    case Qt::Key_Home:
        col = 0;
        if (ctrl)
            row = 0;
        focusRow = true;
        break;
    case Qt::Key_End:
        col = cols - 1;
        if (ctrl)
            row = rows - 1;
        focusRow = true;
        break;
    default:
        return;
    }
    moveCellCursor(row, col);
    if (focusRow && row >= 0 && row < rows)
        SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
}

void CXListCtrl::mousePressEvent(QMouseEvent* event)
{
    CListCtrl::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    OnClick(rowAt(at.y()), columnAt(at.x()));
}

void CXListCtrl::keyPressEvent(QKeyEvent* event)
{
    OnKeyDown(event->key(), event->modifiers());
    CListCtrl::keyPressEvent(event); // the list's own key handling still runs
}

bool CXListCtrl::cursorOnCell() const
{
    return m_nCursorRow >= 0 && m_nCursorRow < GetItemCount() && m_nCursorCol >= 0 && m_nCursorCol < GetColumnCount();
}

void CXListCtrl::repaintFocus()
{
    if (cursorOnCell())
        repaintCell(m_nCursorRow, m_nCursorCol); // the cursor's colour follows the focus
    else
        viewport()->update();
}

void CXListCtrl::focusInEvent(QFocusEvent* event)
{
    CListCtrl::focusInEvent(event);
    repaintFocus();
}

void CXListCtrl::focusOutEvent(QFocusEvent* event)
{
    CListCtrl::focusOutEvent(event);
    repaintFocus();
}

void CXListCtrl::paintEvent(QPaintEvent* event)
{
    CListCtrl::paintEvent(event);
    if (!hasFocus() || cursorOnCell())
        return;
    // A grid reached by the keyboard has no cursor cell until one is clicked or moved
    // to: the focus frame goes round its cells meanwhile (drawn, as every focus frame,
    // once the focus has moved by the keyboard).
    QPainter painter(viewport());
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.backgroundColor = palette().color(QPalette::Base);
    focus.rect = viewport()->rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}
