/*
 * Keeps a tool tip per column heading, keyed by column + 1, and works out each tool's area lazily.
 * AddItemTip places a tool at once from the column's current place. UpdateTipRects only bumps a
 * move counter. ToolAt and ToolRect call placeTools, which recomputes every tool whose stamp lags
 * that counter by walking the sections in visual order. viewportEvent answers tool-tip events by
 * showing the text of the tool under the pointer.
 */
#include "ui/ToolTipHeaderCtrl.h"

#include "platform/PlainText.h"
#include "ui/AnsiText.h"
#include "ui/ListCtrl.h"
#include "ui/Metrics.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

CToolTipHeaderCtrl::CToolTipHeaderCtrl(QAbstractItemView* list)
    : QHeaderView(Qt::Horizontal, list)
    , m_list(list)
{
}

QRect CToolTipHeaderCtrl::TipRect(int left, int right, int height, int textWidth, int format, int clientRight)
{
    const int width = right - left;
    int start;
    int end;
    // The low two bits pick the alignment; any other value falls to left alignment.
    switch (format & 3) {
    case LVCFMT_CENTER:
        start = right - width / 2 - textWidth / 2;
        end = start + textWidth;
        break;
    case LVCFMT_RIGHT:
        start = right - 6 - textWidth;
        end = right - 6;
        break;
    default:
        start = left + 6;
        end = start + textWidth;
        break;
    }
    // Example: left 0, right 100, textWidth 50, left aligned gives start 6 and end 56; with
    // clientRight 40 the third test returns QRect(8, 0, 92, height).
    const int trim = width > 24 ? 8 : 0;
    // The heading is wider than the column less 6 pixels each side, so a 100-pixel column tips any
    // heading over 88 pixels.
    if (textWidth > width - 12)
        return QRect(left + trim, 0, width - 2 * trim, height);
    if (start < 0)
        return QRect(left, 0, width - trim, height);
    if (end > clientRight)
        return QRect(left + trim, 0, width - trim, height);
    return {};
}

int CToolTipHeaderCtrl::headingFormat(int item) const
{
    // A CListCtrl reports its own column format; any other view's heading alignment comes from the
    // model.
    if (auto* list = qobject_cast<const CListCtrl*>(m_list))
        return list->GetColumnFormat(item);
    const Qt::Alignment align
        = Qt::Alignment(model() ? model()->headerData(item, orientation(), Qt::TextAlignmentRole).toInt() : 0);
    if (align & Qt::AlignRight)
        return LVCFMT_RIGHT;
    if (align & Qt::AlignHCenter)
        return LVCFMT_CENTER;
    return LVCFMT_LEFT;
}

int CToolTipHeaderCtrl::clientRight() const
{
    return m_list ? m_list->viewport()->width() : width();
}

bool CToolTipHeaderCtrl::AddItemTip(int item, const QString& text, int format)
{
    if (item < 0 || item >= count())
        return false;
    const int left = sectionPosition(item);
    const int right = left + sectionSize(item);
    // The list has just measured this heading in this font for its column's width.
    const int textWidth = metrics::textWidth(font(), text);
    // Ids start at 1 so that ToolAt can return 0 for none; the stamp keeps this area until the
    // next UpdateTipRects.
    m_tools.insert(item + 1, { text, TipRect(left, right, height(), textWidth, format, clientRight()), m_moves });
    return true;
}

void CToolTipHeaderCtrl::UpdateTipRects()
{
    ++m_moves;
}

void CToolTipHeaderCtrl::placeTools() const
{
    // If every stamp is current, the walk is skipped.
    bool stale = false;
    for (const Tool& tool : std::as_const(m_tools))
        stale = stale || tool.placedAt != m_moves;
    if (!stale)
        return;
    const int scroll = offset();
    const int edge = clientRight();
    int x = -scroll;
    for (int position = 0; position < count(); ++position) {
        const int item = logicalIndex(position);
        const int size = sectionSize(item);
        auto tool = m_tools.find(item + 1);
        if (tool != m_tools.end() && tool->placedAt != m_moves) {
            // The current heading from the model is measured here, not the stored tip text.
            const QString heading = AnsiPrefix(model()->headerData(item, orientation()).toString(), 79);
            const QRect rect
                = TipRect(x, x + size, height(), fontMetrics().horizontalAdvance(heading), headingFormat(item), edge);
            tool->rect = rect.isEmpty() ? QRect() : rect.translated(scroll, 0);
            tool->placedAt = m_moves;
        }
        x += size;
    }
}

int CToolTipHeaderCtrl::ToolAt(const QPoint& viewportPos) const
{
    placeTools();
    // Only x is tested, so any height within the header hits.
    const int x = viewportPos.x() + offset();
    for (auto it = m_tools.cbegin(); it != m_tools.cend(); ++it) {
        const QRect& r = it->rect;
        if (!r.isEmpty() && x >= r.left() && x <= r.right())
            return it.key();
    }
    return 0;
}

QString CToolTipHeaderCtrl::ToolText(int id) const
{
    return m_tools.value(id).text;
}

QRect CToolTipHeaderCtrl::ToolRect(int id) const
{
    placeTools();
    return m_tools.value(id).rect;
}

bool CToolTipHeaderCtrl::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QHeaderView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const int id = ToolAt(help->pos());
    // Hide any tip and consume the event so the base view shows none of its own.
    if (id == 0) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const QRect r = ToolRect(id);
    // The area is returned in viewport coordinates, so the tip closes once the pointer leaves it.
    QToolTip::showText(help->globalPos(), PlainToolTip(ToolText(id)), viewport(),
        QRect(r.left() - offset(), 0, r.width(), viewport()->height()));
    return true;
}
