/*
 * Wraps a QTableWidget in list-control style calls addressed by row and column index. Each row
 * keeps its data value and its non-selection state bits in its vertical header item, while
 * selection and focus are read live from the selection model. Layout work is deferred: a
 * ColumnBatch or a hidden list sets m_geometriesPending, and heading-fit widths wait in
 * m_headingWidths. layOutPending and fitHeadingWidths settle both when the list is shown,
 * scrolled, or asked for widths or row geometry. Size hints follow the real header lengths, so
 * model and section changes call updateGeometry.
 */
#include "ui/ListCtrl.h"

#include "ui/Metrics.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace
{

Qt::Alignment alignmentOf(int format)
{
    // Only the low two bits choose the alignment; the value 3 and any unknown value fall to the
    // default, left.
    switch (format & 3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

CListCtrl::CListCtrl(QWidget* parent)
    : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setIconSize(QSize(16, 16));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is fixed at the font height plus 4, at least 18; a 16-pixel font gives
    // 20-pixel rows.
    verticalHeader()->setDefaultSectionSize(qMax(18, fontMetrics().height() + 4));
    setReportHeader(horizontalHeader());
    // Never taller than the rows need; a page with room to spare leaves it below the list.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Rows or columns coming and going change sizeHint, so the parent layout is told to ask again.
    const auto changed = [this] { updateGeometry(); };
    connect(model(), &QAbstractItemModel::rowsInserted, this, changed);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model(), &QAbstractItemModel::columnsInserted, this, changed);
    connect(model(), &QAbstractItemModel::columnsRemoved, this, changed);
    connect(model(), &QAbstractItemModel::modelReset, this, changed);
    // Laid out once above; from here on a hidden list waits to be shown or asked.
    m_layOutWhenShown = true;
}

void CListCtrl::setReportHeader(QHeaderView* header)
{
    // The constructor passes the header the list already has; it is only replaced when a different
    // one is given.
    if (header != horizontalHeader())
        setHorizontalHeader(header);
    header->setMinimumSectionSize(0);
    // Columns given no width through InsertColumn stay at 0 rather than taking a default.
    header->setDefaultSectionSize(0); // a column inserted without a width has none yet
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSortIndicatorShown(false);
    // UniqueConnection keeps a second call for the same header from connecting twice.
    connect(header, &QHeaderView::sectionResized, this, &QWidget::updateGeometry, Qt::UniqueConnection);
}

// ---- columns ----

CListCtrl::ColumnBatch::ColumnBatch(CListCtrl& list)
    : m_list(list)
{
    // Batches are counted, so nested batches lay the list out only when the outermost one ends.
    ++m_list.m_columnBatches;
}

CListCtrl::ColumnBatch::~ColumnBatch()
{
    // The 53 pages build their tables hidden at start, and measuring the headings of
    // every one of them was much of the start; a hidden list is laid out when shown.
    if (--m_list.m_columnBatches == 0 && m_list.isVisible())
        m_list.layOutPending();
}

void CListCtrl::updateGeometries()
{
    // Each column added to a hidden list measured every heading again, and most of the
    // 53 pages' tables are filled hidden at start: a hidden list is laid out when shown
    // or asked where its rows are, as one built in a column batch.
    if (m_columnBatches > 0 || (m_layOutWhenShown && !isVisible())) {
        // The flag is what layOutPending looks for; without it the skipped layout would never be
        // done.
        m_geometriesPending = true;
        return;
    }
    m_geometriesPending = false;
    fitHeadingWidths();
    QTableWidget::updateGeometries();
}

void CListCtrl::fitHeadingWidths() const
{
    if (m_headingWidths.isEmpty())
        return;
    // The list is emptied before any section is resized, so a call that comes back here from a
    // resize finds nothing waiting. const_cast lets const getters such as GetColumnWidth settle
    // the widths.
    const QList<HeadingWidth> waiting = std::exchange(const_cast<CListCtrl*>(this)->m_headingWidths, {});
    QHeaderView* header = QTableWidget::horizontalHeader();
    for (int c = 0; c < waiting.size(); ++c) {
        const HeadingWidth& w = waiting.at(c);
        if (!w.heading.isEmpty())
            header->resizeSection(c, std::max(w.least, metrics::textWidth(w.font, w.heading) + w.padding));
    }
}

void CListCtrl::layOutPending() const
{
    fitHeadingWidths();
    // Heading widths are fitted even inside a batch, but the base layout waits until the last
    // batch has ended.
    if (!m_geometriesPending || m_columnBatches > 0)
        return;
    auto* self = const_cast<CListCtrl*>(this);
    self->m_geometriesPending = false;
    self->QTableWidget::updateGeometries();
}

void CListCtrl::showEvent(QShowEvent* event)
{
    // This runs before the base class shows the list, so it appears with its final scroll ranges
    // and column widths.
    layOutPending();
    QTableWidget::showEvent(event);
}

void CListCtrl::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Scrolling needs current scroll ranges, which a deferred layout has not set yet.
    layOutPending();
    QTableWidget::scrollTo(index, hint);
}

int CListCtrl::columnsWidth() const
{
    fitHeadingWidths();
    // The vertical header is hidden from the constructor on, so this is normally just the total
    // column width.
    return horizontalHeader()->length() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->width());
}

int CListCtrl::rowsHeight() const
{
    // verticalHeader()->length() is the sum of all row heights, so the hint grows with every row.
    return (horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height()) + verticalHeader()->length();
}

QSize CListCtrl::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const int across = verticalScrollBar()->sizeHint().width();
    const int down = horizontalScrollBar()->sizeHint().height();
    // Two pixels more, so the last row and column never call for a scroll bar.
    const int width = frame + columnsWidth() + 2;
    int height = frame + rowsHeight() + 2;
    // Narrower than its columns, the list scrolls sideways and the bar takes its room
    // below the rows, not the last row's.
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && this->width() < width
        && this->width() >= minimumSizeHint().width())
        height += down;
    // Room for the vertical bar is only asked for while that bar is showing.
    return { width + (verticalScrollBar()->isVisible() ? across : 0), height };
}

QSize CListCtrl::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    const int across = verticalScrollBar()->sizeHint().width();
    const int down = horizontalScrollBar()->sizeHint().height();
    const int rowHeight = verticalHeader()->defaultSectionSize();
    const int heading = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    // Room is kept for one to three rows, whatever the row count: none or one row gives 1, ten
    // rows give 3. The sideways bar's height is always added.
    const int fewRows = frame + heading + std::min(3, std::max(1, rowCount())) * rowHeight + down;
    // The narrow width is at most eight row heights of columns; with 20-pixel rows that is 160
    // pixels plus the frame and the bar.
    const int narrow = frame + across + std::min(columnsWidth(), 8 * rowHeight);
    const QSize whole(frame + columnsWidth() + 2, frame + rowsHeight() + 2);
    // Neither part exceeds the whole list's size; the base class minimum is honoured only up to
    // that whole size.
    return QSize(std::min(narrow, whole.width()), std::min(fewRows, whole.height()))
        .expandedTo(QAbstractScrollArea::minimumSizeHint().boundedTo(whole));
}

void CListCtrl::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    // Whether the sideways bar is needed changes the height asked for.
    updateGeometry();
}

int CListCtrl::InsertColumn(int column, const QString& heading, int format, int width, int subItem)
{
    // The parameter is kept for the callers' signature only.
    Q_UNUSED(subItem);
    if (column < 0)
        return -1;
    // A column past the end is appended: with 3 columns, column 10 goes in at 3.
    const int at = qMin(column, columnCount());
    insertColumn(at);
    auto* head = new QTableWidgetItem(heading);
    // The first column of a report list is always left-aligned.
    head->setTextAlignment(alignmentOf(at == 0 ? LVCFMT_LEFT : format));
    // The format is stored on the header item, which is where GetColumnFormat and new cells read
    // their alignment from.
    head->setData(Qt::UserRole, at == 0 ? LVCFMT_LEFT : (format & 3));
    setHorizontalHeaderItem(at, head);
    HeadingWidth fit;
    if (width > 0) {
        const QFont& font = horizontalHeader()->font();
        // The template width grows in proportion to the font's real point size and never shrinks
        // below the template value.
        width = metrics::scaled(width, font);
        const int padding = metrics::headingPadding(*horizontalHeader());
        // A heading in another script loads a font of its own to be measured; a list
        // never shown (the test console) never needs it.
        if (!heading.isEmpty() && isVisible())
            width = std::max(width, metrics::textWidth(font, heading) + padding);
        else if (!heading.isEmpty())
            fit = { heading, font, width, padding };
    }
    // A width of -1 or 0 ends here as a zero-width section.
    horizontalHeader()->resizeSection(at, width < 0 ? 0 : width);
    if (!fit.heading.isEmpty() || !m_headingWidths.isEmpty()) {
        // Every column gets one entry once any heading is waiting. With three columns and none
        // waiting, a hidden insert at 1 pads the list to 3 empty entries, then inserts the new
        // one, making 4.
        m_headingWidths.resize(columnCount() - 1);
        m_headingWidths.insert(at, fit);
    }
    return at;
}

bool CListCtrl::DeleteColumn(int column)
{
    if (!validColumn(column))
        return false;
    if (!m_headingWidths.isEmpty())
        m_headingWidths.removeAt(column);
    removeColumn(column);
    return true;
}

int CListCtrl::GetColumnCount() const
{
    return columnCount();
}

bool CListCtrl::SetColumnWidth(int column, int width)
{
    if (!validColumn(column))
        return false;
    if (!m_headingWidths.isEmpty())
        m_headingWidths[column].heading.clear();
    horizontalHeader()->resizeSection(column, qMax(0, width));
    return true;
}

int CListCtrl::GetColumnWidth(int column) const
{
    // Waiting heading widths are applied first, so the width returned is the one the column will
    // show.
    fitHeadingWidths();
    return validColumn(column) ? horizontalHeader()->sectionSize(column) : 0;
}

QString CListCtrl::GetColumnHeading(int column) const
{
    const QTableWidgetItem* head = validColumn(column) ? horizontalHeaderItem(column) : nullptr;
    return head ? head->text() : QString();
}

bool CListCtrl::SetColumnHeading(int column, const QString& heading)
{
    if (!validColumn(column))
        return false;
    // Only the text changes; the stored format and any pending width fit stay as they were.
    if (QTableWidgetItem* head = horizontalHeaderItem(column))
        head->setText(heading);
    else
        setHorizontalHeaderItem(column, new QTableWidgetItem(heading));
    return true;
}

int CListCtrl::GetColumnFormat(int column) const
{
    if (!validColumn(column))
        return -1;
    const QTableWidgetItem* head = horizontalHeaderItem(column);
    // A column whose header item was never set reports left alignment.
    return head ? head->data(Qt::UserRole).toInt() : LVCFMT_LEFT;
}

// ---- rows and cells ----

QTableWidgetItem* CListCtrl::cell(int row, int column) const
{
    // This only reads; unlike ensureCell, it never creates an item.
    return validRow(row) && validColumn(column) ? item(row, column) : nullptr;
}

QTableWidgetItem* CListCtrl::ensureCell(int row, int column)
{
    if (!validRow(row) || !validColumn(column))
        return nullptr;
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        // New cells are selectable and enabled but not editable, and they take the column's
        // alignment.
        it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        applyColumnFormat(it, column);
        setItem(row, column, it);
    }
    return it;
}

void CListCtrl::applyColumnFormat(QTableWidgetItem* it, int column) const
{
    it->setTextAlignment(alignmentOf(column == 0 ? LVCFMT_LEFT : GetColumnFormat(column)));
}

int CListCtrl::InsertItem(int row, const QString& text, int image)
{
    if (row < 0)
        return -1;
    const int at = qMin(row, rowCount());
    insertRow(at);
    // The row's own values (data and state bits) live in its header item, which exists
    // whatever columns the list has and moves with the row.
    auto* rowItem = new QTableWidgetItem;
    // A new row starts with data 0 and no state bits, so GetItemData and GetItemState have defined
    // values.
    rowItem->setData(DataRole, QVariant::fromValue<quint64>(0));
    rowItem->setData(StateRole, 0u);
    setVerticalHeaderItem(at, rowItem);
    // With no columns, ensureCell returns null and the text and image are dropped, though the row
    // is still added.
    if (QTableWidgetItem* first = ensureCell(at, 0)) {
        first->setText(text);
        first->setData(ImageRole, image);
        applyDecoration(first);
    }
    return at;
}

bool CListCtrl::DeleteItem(int row)
{
    if (!validRow(row))
        return false;
    removeRow(row);
    return true;
}

bool CListCtrl::DeleteAllItems()
{
    // The rows go, but the columns and their headings stay.
    setRowCount(0);
    return true;
}

int CListCtrl::GetItemCount() const
{
    return rowCount();
}

bool CListCtrl::SetItemText(int row, int column, const QString& text)
{
    QTableWidgetItem* it = ensureCell(row, column);
    if (!it)
        return false;
    it->setText(text);
    return true;
}

QString CListCtrl::GetItemText(int row, int column) const
{
    const QTableWidgetItem* it = cell(row, column);
    return it ? it->text() : QString();
}

bool CListCtrl::SetItemData(int row, quintptr data)
{
    if (!validRow(row))
        return false;
    QTableWidgetItem* rowItem = verticalHeaderItem(row);
    // A row added by other means than InsertItem may have no header item yet.
    if (!rowItem) {
        rowItem = new QTableWidgetItem;
        setVerticalHeaderItem(row, rowItem);
    }
    rowItem->setData(DataRole, QVariant::fromValue<quint64>(data));
    return true;
}

quintptr CListCtrl::GetItemData(int row) const
{
    const QTableWidgetItem* rowItem = validRow(row) ? verticalHeaderItem(row) : nullptr;
    // A row without a header item or a stored value reads as 0.
    return rowItem ? static_cast<quintptr>(rowItem->data(DataRole).toULongLong()) : 0;
}

bool CListCtrl::SetItemImage(int row, int image, int column)
{
    QTableWidgetItem* it = ensureCell(row, column);
    if (!it)
        return false;
    it->setData(ImageRole, image);
    applyDecoration(it);
    return true;
}

int CListCtrl::GetItemImage(int row, int column) const
{
    const QTableWidgetItem* it = cell(row, column);
    if (!it)
        return -1;
    const QVariant image = it->data(ImageRole);
    // A cell that exists but never had an image set also reports -1.
    return image.isValid() ? image.toInt() : -1;
}

void CListCtrl::SetImageList(const QList<QIcon>& images)
{
    // Every existing cell has its icon looked up again. An index past the new list's end loses its
    // icon, but keeps the stored index.
    m_images = images;
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem* it = item(r, c))
                applyDecoration(it);
        }
    }
}

void CListCtrl::applyDecoration(QTableWidgetItem* it)
{
    const QVariant stored = it->data(ImageRole);
    const int image = stored.isValid() ? stored.toInt() : -1;
    // Cells of column 0 show their image always; other columns show it only under
    // LVS_EX_SUBITEMIMAGES.
    const bool shown = it->column() <= 0 || (m_nExStyle & LVS_EX_SUBITEMIMAGES);
    if (shown && image >= 0 && image < m_images.size())
        it->setData(Qt::DecorationRole, m_images.at(image));
    else
        it->setData(Qt::DecorationRole, QVariant());
}

// ---- state and selection ----

bool CListCtrl::SetItemState(int row, unsigned state, unsigned mask)
{
    if (!validRow(row))
        return false;
    QItemSelectionModel* selection = selectionModel();
    const QModelIndex index = model()->index(row, 0);
    if (mask & LVIS_SELECTED) {
        if (state & LVIS_SELECTED) {
            // In single-selection mode, selecting a row first clears the others; otherwise the row
            // is added to the selection.
            const auto how = selectionMode() == QAbstractItemView::SingleSelection ? QItemSelectionModel::ClearAndSelect
                                                                                   : QItemSelectionModel::Select;
            if (index.isValid())
                selection->select(index, how | QItemSelectionModel::Rows);
        } else if (index.isValid()) {
            selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
    }
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED) {
            // Focus moves to the row but keeps the current column, clamped to the columns there
            // are; with none current, it goes to column 0.
            const int column = qMax(0, currentColumn());
            selection->setCurrentIndex(
                model()->index(row, qMin(column, columnCount() - 1)), QItemSelectionModel::NoUpdate);
        } else if (currentRow() == row) {
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    }
    const unsigned kept = mask & ~(LVIS_SELECTED | LVIS_FOCUSED);
    if (kept) {
        QTableWidgetItem* rowItem = verticalHeaderItem(row);
        if (!rowItem) {
            rowItem = new QTableWidgetItem;
            setVerticalHeaderItem(row, rowItem);
        }
        const unsigned old = rowItem->data(StateRole).toUInt();
        // Only the bits in mask change. With old 0x0C, mask 0x04 and state 0, the result is 0x08.
        rowItem->setData(StateRole, (old & ~kept) | (state & kept));
    }
    return true;
}

unsigned CListCtrl::GetItemState(int row, unsigned mask) const
{
    if (!validRow(row))
        return 0;
    unsigned state = 0;
    // Selection and focus are read from the view, so clicks by the user are reflected too.
    if (selectionModel()->rowIntersectsSelection(row, QModelIndex()))
        state |= LVIS_SELECTED;
    if (currentIndex().isValid() && currentRow() == row)
        state |= LVIS_FOCUSED;
    if (const QTableWidgetItem* rowItem = verticalHeaderItem(row))
        state |= rowItem->data(StateRole).toUInt() & ~(LVIS_SELECTED | LVIS_FOCUSED);
    return state & mask;
}

int CListCtrl::GetNextItem(int start, int flags) const
{
    // A start of -1 begins at row 0. With LVNI_ALL the next row is returned; with both flags, a
    // row must be selected and focused.
    for (int r = qMax(0, start + 1); r < rowCount(); ++r) {
        const unsigned state = GetItemState(r, LVIS_SELECTED | LVIS_FOCUSED);
        if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED))
            continue;
        if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED))
            continue;
        return r;
    }
    return -1;
}

int CListCtrl::GetFirstSelectedItem() const
{
    return GetNextItem(-1, LVNI_SELECTED);
}

int CListCtrl::GetSelectedCount() const
{
    int n = 0;
    for (int r = 0; r < rowCount(); ++r) {
        // A row counts once however many of its cells are selected.
        if (selectionModel()->rowIntersectsSelection(r, QModelIndex()))
            ++n;
    }
    return n;
}

void CListCtrl::SelectItem(int row)
{
    // Nothing stays selected for an invalid row or a list without columns; the current index is
    // left as it was.
    clearSelection();
    if (!validRow(row) || columnCount() == 0)
        return;
    selectionModel()->setCurrentIndex(
        model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool CListCtrl::EnsureVisible(int row)
{
    if (!validRow(row) || columnCount() == 0)
        return false;
    // Only the rows scroll; the columns stay where the user put them.
    const int across = horizontalScrollBar()->value();
    // Goes through the override, so a deferred layout is done before scrolling.
    scrollTo(model()->index(row, 0), QAbstractItemView::EnsureVisible);
    // Restoring the sideways offset undoes any horizontal scroll scrollTo made.
    horizontalScrollBar()->setValue(across);
    return true;
}

unsigned CListCtrl::SetExtendedStyle(unsigned style)
{
    const unsigned old = m_nExStyle;
    m_nExStyle = style;
    setShowGrid(style & LVS_EX_GRIDLINES);
    // Icons are reapplied only when the sub-item image bit actually changes.
    if ((old ^ style) & LVS_EX_SUBITEMIMAGES)
        SetImageList(m_images);
    return old;
}

void CListCtrl::SetSingleSelection(bool single)
{
    setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

// ---- geometry ----

int CListCtrl::GetTopIndex() const
{
    layOutPending();
    const int top = rowAt(0);
    // With no rows, rowAt returns -1, so 0 is returned.
    return top < 0 ? 0 : top;
}

int CListCtrl::GetCountPerPage() const
{
    layOutPending();
    const int height = verticalHeader()->defaultSectionSize();
    // Only whole rows count: a 210-pixel viewport with 20-pixel rows gives 10.
    return height > 0 ? viewport()->height() / height : 0;
}

QRect CListCtrl::GetItemRect(int row) const
{
    layOutPending();
    if (!validRow(row))
        return {};
    // x starts at minus the sideways scroll offset, so the rectangle spans every column even where
    // they are scrolled out of view.
    return QRect(-horizontalOffset(), rowViewportPosition(row), horizontalHeader()->length(), rowHeight(row));
}

QRect CListCtrl::GetSubItemRect(int row, int column) const
{
    layOutPending();
    if (!validRow(row) || !validColumn(column))
        return {};
    // The rectangle is empty for a cell whose row or column is hidden.
    return visualRect(model()->index(row, column));
}

// ---- notifications ----

void CListCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, so the selection has moved to the clicked row before the signal
    // is sent.
    QTableWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit listRightClicked(event->globalPosition().toPoint());
}

void CListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    // Only a left double click is reported; the base handler has already updated the selection.
    if (event->button() == Qt::LeftButton)
        emit listDoubleClicked();
}
