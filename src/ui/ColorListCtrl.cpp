#include "ui/ColorListCtrl.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

QMap<int, QColor> g_mapRowColor;

namespace
{

// Paints each cell on its row's colour; the text colour stays the list's own.
class RowColorDelegate : public QStyledItemDelegate
{
public:
    explicit RowColorDelegate(QTableView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor colour = CColorListctrl::RowColor(m_view->verticalHeader()->visualIndex(index.row()));
        if (colour.isValid())
            option->backgroundBrush = colour;
    }

private:
    QTableView* m_view;
};

} // namespace

CColorListctrl::CColorListctrl(QWidget* parent)
    : CDataTipListCtrl(parent, false)
{
    setItemDelegate(new RowColorDelegate(this));
}

QColor CColorListctrl::RowColor(int position)
{
    return g_mapRowColor.value(position);
}

void CColorListctrl::SetRowColor(int row, const QColor& colour)
{
    g_mapRowColor.insert(row, colour);
    viewport()->update(GetItemRect(row));
    setFocus(Qt::OtherFocusReason);
    viewport()->repaint();
}
