/*
 * Builds a page's list control from a declared TableSpec, then fills its rows from device lines
 * described by Record entries. buildTable empties the list and lays down its columns (headings
 * read from the ini file), labelled rows, icons and colours. It must run first, because a record
 * reaches only a row that both the spec and the list already have. applyRecords and applyRecord
 * read the fields and row through readRecord and splitRecord, and fillRow writes each declared
 * cell before calling the page's handler.
 */
#include "pages/kit/Table.h"

#include "link/IniFile.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Readers.h"
#include "pages/kit/Wire.h"
#include "ui/ColorListCtrl.h"
#include "ui/DataTipListCtrl.h"
#include "ui/Metrics.h"

#include <QColor>
#include <QHeaderView>
#include <algorithm>

namespace kit
{

namespace
{

// A null key gives an empty heading without reading the ini; a null section is read as the empty
// section name.
QString heading(CIniFile& ini, const TableSpec& spec, const char* key)
{
    if (!key)
        return {};
    return ini.GetString(QString::fromLatin1(key), QString::fromLatin1(spec.section ? spec.section : ""));
}

void addColumn(CListCtrl& list, const TableSpec& spec, int column, const QString& text, int format, int width)
{
    // Tips are used only when asked for and the list really is a CDataTipListCtrl; any other list
    // gets a plain column.
    if (spec.headingTips) {
        if (auto* tips = qobject_cast<CDataTipListCtrl*>(&list)) {
            tips->InsertColumnWithTip(column, text, format, width);
            return;
        }
    }
    list.InsertColumn(column, text, format, width);
}

bool allDigits(QByteArrayView text)
{
    // Empty text is not a number, so a record with an empty index field is ignored under
    // Index::AllDigits.
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

QString rowLabel(CIniFile& ini, const TableSpec& spec, int row)
{
    QString label;
    // The prefix's section falls back to the table's own. Without a prefix key the label is the
    // number alone: rowLabel "%2.2d" for row 3 gives "03", and after a prefix text "Zone " it
    // gives "Zone 03".
    if (spec.rowPrefixKey) {
        label = ini.GetString(QString::fromLatin1(spec.rowPrefixKey),
            QString::fromLatin1(spec.rowPrefixSection ? spec.rowPrefixSection : spec.section));
    }
    const wire::detail::Arg args[] = { wire::detail::Arg(row) };
    return label + QString::fromLatin1(wire::detail::formatArgs(spec.rowLabel ? spec.rowLabel : "%d", args));
}

void buildTable(CListCtrl& list, CIniFile& ini, const TableSpec& spec)
{
    // Rows and columns are removed first, so building twice gives the same table instead of adding
    // to it.
    list.DeleteAllItems();
    while (list.GetColumnCount() > 0)
        list.DeleteColumn(0);
    list.SetSingleSelection(spec.singleSelection);
    unsigned style = list.GetExtendedStyle() | LVS_EX_FULLROWSELECT;
    if (spec.gridLines)
        style |= LVS_EX_GRIDLINES;
    // Subitem images are turned on only when row 0 has an image of its own.
    if (spec.firstRowImage >= 0)
        style |= LVS_EX_SUBITEMIMAGES;
    list.SetExtendedStyle(style);
    if (!spec.images.empty()) {
        QList<QIcon> images;
        for (int id : spec.images)
            images.append(icon(id));
        list.SetImageList(images);
    }
    // The batch object lives to the end of the function and spans every column, row and colour
    // change below.
    const CListCtrl::ColumnBatch batch(list);
    int column = 0;
    for (const Column& c : spec.columns) {
        addColumn(list, spec, column, heading(ini, spec, c.key), c.format, c.width);
        ++column;
    }
    // Pattern columns are keyed by their column index, which continues after the declared columns.
    // With no declared columns, "LISTC%d" reads LISTC0 and LISTC1; after two declared ones it
    // reads LISTC2 and LISTC3.
    if (spec.headingPattern) {
        for (int width : spec.widths) {
            const wire::detail::Arg args[] = { wire::detail::Arg(column) };
            const QByteArray key = wire::detail::formatArgs(spec.headingPattern, args);
            addColumn(list, spec, column, heading(ini, spec, key.constData()), LVCFMT_LEFT, width);
            ++column;
        }
    }
    for (int r = 0; r < spec.rows; ++r) {
        // Row 0 takes firstRowImage when one is set; every other row, and row 0 otherwise, takes
        // rowImage (-1: none).
        const int image = r == 0 && spec.firstRowImage >= 0 ? spec.firstRowImage : spec.rowImage;
        list.InsertItem(r, rowLabel(ini, spec, r), image);
    }
    if (spec.stripes) {
        if (auto* colours = qobject_cast<CColorListctrl*>(&list)) {
            // Rows 1, 3, 5 and so on are tinted, and only on a CColorListctrl.
            for (int r = 1; r < spec.rows; r += 2)
                colours->SetRowColor(r, QColor(241, 254, 221));
        }
    }
}

QList<QByteArray> splitRecord(QByteArrayView text, const Record& record)
{
    // At least one field is cut, even when fields is 0 or negative.
    const int count = std::max(record.fields, 1);
    QList<QByteArray> fields(count);
    // Text stops at the first NUL.
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text = text.first(nul);
    int field = 0;
    int position = 0;
    for (const char c : text) {
        // Each separator moves on to the next field, so with three fields "3  x" gives "3", "" and
        // "x".
        if (c == ',' || (record.split == Split::Fields && c == ' ')) {
            ++field;
            position = 0;
            continue;
        }
        // Once past the last field the rest is dropped: with two fields, "3 abc def" gives "3" and
        // "abc".
        if (field >= count)
            break;
        const int size = field == record.indexField ? record.indexSize : record.valueSize;
        // A field keeps its first size - 1 characters and skips the rest: with valueSize 4,
        // "abcdef" becomes "abc".
        if (position < size - 1)
            fields[field].append(c);
        ++position;
    }
    return fields;
}

RecordFields readRecord(const LineView& line, const Record& record)
{
    RecordFields out;
    // Fields are cut from byte record.at of the line onward.
    out.fields = splitRecord(line.from(record.at), record);
    const QByteArrayView index = out.field(record.indexField);
    // Under AllDigits, a field that holds any non-digit leaves row at -1: "07" gives row 7, and
    // "7a" gives -1.
    if (record.index == Index::AllDigits && !allDigits(index))
        return out;
    // A long run of digits is a row no table has, never a small one by overflow.
    const qint64 row
        = record.index == Index::AllDigits ? (index.size() > 10 ? -1 : index.toLongLong()) : qint64(leadingInt(index));
    out.row = row;
    return out;
}

namespace
{

void fillRow(CListCtrl& list, const Record& record, const RecordFields& fields, const RecordHandler& handler,
    const Lookup& lookup)
{
    // The caller has already checked the row against the list's item count, so narrowing it to int
    // is exact.
    const int row = int(fields.row);
    for (const FieldCell& cell : record.cells) {
        const QByteArrayView value = fields.field(cell.field);
        QString text;
        switch (cell.from) {
        case CellFrom::Text:
            text = wire::decode(value);
            break;
        case CellFrom::Number:
            text = QString::number(leadingInt(value));
            break;
        case CellFrom::Name:
            text = wire::decode(value, wire::Coding::Name);
            break;
        case CellFrom::Lookup:
            // With no lookup function, a Lookup cell is cleared to empty text.
            text = lookup ? lookup(cell.lookup, leadingInt(value)) : QString();
            break;
        }
        setCell(list, row, cell.column, text);
    }
    // The handler runs after every declared cell is written, so it can overwrite those cells or
    // add to them.
    if (handler)
        handler(record, fields);
}

bool isTableRow(const CListCtrl& list, qint64 row, int rows)
{
    // A row must be below both the declared count and the list's own row count, so a list built
    // with fewer rows is never written past its end.
    return row >= 0 && row < rows && row < list.GetItemCount();
}

} // namespace

bool applyRecord(CListCtrl& list, QByteArrayView text, const Record& record, int rows, const RecordHandler& handler,
    const Lookup& lookup)
{
    // The copy with at set to 0 reads fields from the first byte, while fillRow and the handler
    // still get the caller's record.
    Record fromStart = record;
    fromStart.at = 0;
    const RecordFields fields = readRecord(LineView(text), fromStart);
    if (!isTableRow(list, fields.row, rows))
        return false;
    fillRow(list, record, fields, handler, lookup);
    return true;
}

void fitListToRows(CListCtrl& list)
{
    // The frame is counted on both sides, plus the width of the row header.
    int width = 2 * list.frameWidth() + list.verticalHeader()->width();
    for (int c = 0; c < list.GetColumnCount(); ++c)
        width += list.GetColumnWidth(c);
    const int height
        = list.horizontalHeader()->sizeHint().height() + list.verticalHeader()->length() + 2 * list.frameWidth();
    // Two pixels more, so the last row and column never call for a scroll bar.
    list.setFixedSize(width + 2, height + 2);
}

void fitColumn(CListCtrl& list, int column, const QStringList& texts)
{
    // Room a cell leaves around its text.
    constexpr int kCellPadding = 16;
    const QFont font = list.font();
    // Starting from the current width means a column only widens. Example: a width of 60 and a
    // text 70 pixels wide give 86.
    int width = list.GetColumnWidth(column);
    for (const QString& text : texts)
        width = std::max(width, metrics::textWidth(font, text) + kCellPadding);
    list.SetColumnWidth(column, width);
}

int applyRecords(CListCtrl& list, const LineView& line, std::span<const Record> records, Match match, int rows,
    const RecordHandler& handler, const Lookup& lookup)
{
    int acted = 0;
    for (const Record& record : records) {
        // A record whose key is absent is skipped and not counted.
        if (!line.has(record.key))
            continue;
        // A record counts once its key is found, whether or not its row is in the table.
        ++acted;
        const RecordFields fields = readRecord(line, record);
        if (isTableRow(list, fields.row, rows))
            fillRow(list, record, fields, handler, lookup);
        // With Match::First, the first record found ends the scan even when its row was out of
        // range.
        if (match == Match::First)
            break;
    }
    return acted;
}

} // namespace kit
