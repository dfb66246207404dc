#include "ui/ColorListCtrl.h"

#include "ui/Colours.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

QMap<int, QColor> g_mapRowColor;

namespace
{

// Paints each cell on its row's colour. The row colour is the device tables' own and
// stays under any palette, so the text keeps the list's colour only where it reads on
// it (a light stripe under a dark palette takes dark text).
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
        if (colour.isValid()) {
            option->backgroundBrush = colour;
            // A disabled list keeps its dimmed text.
            for (const auto group : { QPalette::Active, QPalette::Inactive }) {
                const QColor text = option->palette.color(group, QPalette::Text);
                option->palette.setColor(group, QPalette::Text, ReadableTextOn(colour, text));
            }
        }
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
