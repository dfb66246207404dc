// The report list every table of the tool is built on: columns with headings, rows of
// text cells, an image and a data value per row, and selection and focus, addressed
// as the page algorithms address them (row, column) with the list operations they use.
//
// A row is known by its item index for its whole life: a list that reorders its rows for
// display (a heading-click sort) moves them on screen only, so row i still holds the
// cells of device entry i and the selected row is still the entry the user picked.
// Display positions, where something needs them, are visualRow(item) and
// verticalHeader()->logicalIndex(position).
#pragma once

#include <QFont>
#include <QIcon>
#include <QList>
#include <QTableWidget>

// Column alignment of InsertColumn (the header text and the column's cells).
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;

// Extended styles.
constexpr unsigned LVS_EX_GRIDLINES = 0x0001;
constexpr unsigned LVS_EX_SUBITEMIMAGES = 0x0002;
constexpr unsigned LVS_EX_FULLROWSELECT = 0x0020;

// Item state bits. Focus and selection are the list's own; the others are kept with
// the row (a sort moves them) for whoever sets them.
constexpr unsigned LVIS_FOCUSED = 0x0001;
constexpr unsigned LVIS_SELECTED = 0x0002;
constexpr unsigned LVIS_CUT = 0x0004;
constexpr unsigned LVIS_DROPHILITED = 0x0008;
constexpr unsigned LVIS_OVERLAYMASK = 0x0F00;
constexpr unsigned LVIS_STATEIMAGEMASK = 0xF000;

// GetNextItem flags.
constexpr int LVNI_ALL = 0x0000;
constexpr int LVNI_FOCUSED = 0x0001;
constexpr int LVNI_SELECTED = 0x0002;

class CListCtrl : public QTableWidget
{
    Q_OBJECT

public:
    explicit CListCtrl(QWidget* parent = nullptr);

    // Columns. InsertColumn puts the column at column (the end when column is past it)
    // and returns its index, or -1 for a negative column. A width of -1 leaves the
    // width unset, which is 0 until SetColumnWidth gives one; any other width is a
    // template's and a minimum: it grows with the font and to show the heading whole.
    // subItem is accepted for the callers' sake; a column always shows its own cells.
    int InsertColumn(int column, const QString& heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    bool DeleteColumn(int column);
    int GetColumnCount() const;
    bool SetColumnWidth(int column, int width); // 0: present but not visible
    int GetColumnWidth(int column) const; // 0 for a column that does not exist
    QString GetColumnHeading(int column) const;
    bool SetColumnHeading(int column, const QString& heading);
    int GetColumnFormat(int column) const; // LVCFMT_*; -1 for a column that does not exist

    // While one lives, inserting columns and rows leaves the list's layout (heading height,
    // scroll ranges) for it to do once at its end: Qt measures every heading anew for
    // each column added, which made building a wide table quadratic. A list that is not
    // shown (at the end, or built without a batch) leaves it until it is shown or asked
    // where its rows are.
    class ColumnBatch
    {
    public:
        explicit ColumnBatch(CListCtrl& list);
        ~ColumnBatch();
        ColumnBatch(const ColumnBatch&) = delete;
        ColumnBatch& operator=(const ColumnBatch&) = delete;

    private:
        CListCtrl& m_list;
    };

    // Rows. InsertItem puts a row at row (the end when row is past it) with text in
    // column 0 and the image of the image list (-1: none); it returns the row's index,
    // or -1 for a negative row. Insert the columns first: a list without columns has no
    // cell to keep the text in. Cell operations outside the rows and columns do nothing
    // and return false, an empty text or 0.
    int InsertItem(int row, const QString& text, int image = -1);
    bool DeleteItem(int row);
    bool DeleteAllItems();
    int GetItemCount() const;
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    bool SetItemData(int row, quintptr data);
    quintptr GetItemData(int row) const;
    // Images of the small image list by index; a cell of another column shows its image
    // only with LVS_EX_SUBITEMIMAGES.
    bool SetItemImage(int row, int image, int column = 0);
    int GetItemImage(int row, int column = 0) const; // -1: none
    void SetImageList(const QList<QIcon>& images);
    const QList<QIcon>& GetImageList() const { return m_images; }

    // State: LVIS_* bits under mask.
    bool SetItemState(int row, unsigned state, unsigned mask);
    unsigned GetItemState(int row, unsigned mask) const;
    // The next row after start (-1: from the first) that has the flags, or -1.
    int GetNextItem(int start, int flags) const;
    // The first selected row by index, or -1: the row a page's editor or delete acts on.
    int GetFirstSelectedItem() const;
    int GetSelectedCount() const;
    // Selects only row (or nothing for -1) and makes it the focused row.
    void SelectItem(int row);
    bool EnsureVisible(int row);

    // Extended styles (LVS_EX_*); SetExtendedStyle returns the previous ones.
    unsigned SetExtendedStyle(unsigned style);
    unsigned GetExtendedStyle() const { return m_nExStyle; }
    // One selected row at most (a template's single-selection list).
    void SetSingleSelection(bool single);

    // Geometry in the list's viewport: the first row shown, the rows that fit whole,
    // and a row's bounds across all columns (empty for a row that does not exist).
    int GetTopIndex() const;
    int GetCountPerPage() const;
    QRect GetItemRect(int row) const;
    QRect GetSubItemRect(int row, int column) const;

    // A list is as tall as its heading and rows and as wide as its columns; given less,
    // it scrolls inside itself down to a few rows and a narrow strip.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = QAbstractItemView::EnsureVisible) override;

signals:
    // A double click or a right click anywhere in the rows' area, on a row or not; the
    // selection has already followed the click. Pages turn them into their row-editor
    // command and their one-item menu.
    void listDoubleClicked();
    void listRightClicked(const QPoint& globalPos);

protected:
    // Puts header in place of the list's horizontal header, set up as a report heading.
    void setReportHeader(QHeaderView* header);
    // Gives the columns of a hidden list the widths their headings need, which waits
    // until the list is shown or its widths are asked for.
    void fitHeadingWidths() const;
    QTableWidgetItem* cell(int row, int column) const;
    QTableWidgetItem* ensureCell(int row, int column);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum Role { ImageRole = Qt::UserRole + 100, DataRole, StateRole };

    void applyDecoration(QTableWidgetItem* item);
    void applyColumnFormat(QTableWidgetItem* item, int column) const;
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }
    bool validColumn(int column) const { return column >= 0 && column < columnCount(); }
    // Does the layout a column batch left for later, if any.
    void layOutPending() const;
    int columnsWidth() const;
    int rowsHeight() const;

    // A column's width from its heading, waiting for the list to be shown or its widths
    // asked for. One entry per column while any is waiting, none otherwise.
    struct HeadingWidth {
        QString heading; // empty: nothing waiting for this column
        QFont font;
        int least = 0; // the template's width in that font
        int padding = 0;
    };
    QList<HeadingWidth> m_headingWidths;

    QList<QIcon> m_images;
    unsigned m_nExStyle = 0;
    int m_columnBatches = 0;
    bool m_geometriesPending = false;
    bool m_layOutWhenShown = false;
};
