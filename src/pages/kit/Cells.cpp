/*
 * Helpers for the cells of the page lists: flag cells hold "O" or "X", a bit mask is spread over
 * consecutive columns, single-cell writes are bounds-checked and skip unchanged text, and small
 * loops reset dialog controls by id. showMask writes each bit through setCell, so a row or column
 * outside the list is dropped, not written. readMask reads the same layout back, so its bits below
 * bits match the ones showMask wrote with the same firstColumn.
 */
#include "pages/kit/Cells.h"

#include "pages/kit/Readers.h"
#include "platform/Dialog.h"
#include "ui/ListCtrl.h"

namespace kit
{

bool isOn(const QString& cell)
{
    return cell == QLatin1String("O");
}

QString flag(bool on)
{
    return on ? QStringLiteral("O") : QStringLiteral("X");
}

bool setCell(CListCtrl& list, qint64 row, int column, const QString& text)
{
    if (!isRow(row, list.GetItemCount()) || !isRow(column, list.GetColumnCount()))
        return false;
    // The device sends the same values again and again: a cell that shows the text
    // already is left as it is, as the item itself would leave it.
    if (const QTableWidgetItem* it = list.item(int(row), column)) {
        const QVariant shown = it->data(Qt::DisplayRole);
        // Only a string display value is compared, so an item that holds another type is always
        // written again.
        if (shown.metaType() == QMetaType::fromType<QString>() && shown.toString() == text)
            return true;
    }
    return list.SetItemText(int(row), column, text);
}

void blank(CListCtrl& list, int firstColumn, int lastColumn, int firstRow, int lastRow)
{
    const int rows = list.GetItemCount();
    // Any negative lastRow, or one past the end, means the last row; an empty list gives -1, so
    // nothing is blanked.
    if (lastRow < 0 || lastRow >= rows)
        lastRow = rows - 1;
    // A negative firstRow starts at row 0.
    for (int row = qMax(firstRow, 0); row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column)
            list.SetItemText(row, column, QString());
    }
}

void showMask(CListCtrl& list, qint64 row, quint32 mask, int firstColumn, int bits)
{
    // The k < 32 limit keeps the shift inside 32 bits. For example, mask 0x5 with firstColumn 1
    // and bits 4 gives O, X, O, X in columns 1 to 4.
    for (int k = 0; k < bits && k < 32; ++k)
        setCell(list, row, firstColumn + k, flag(mask & (quint32(1) << k)));
}

quint32 readMask(const CListCtrl& list, int row, int firstColumn, int bits)
{
    quint32 mask = 0;
    for (int k = 0; k < bits && k < 32; ++k) {
        if (isOn(list.GetItemText(row, firstColumn + k)))
            mask |= quint32(1) << k;
    }
    return mask;
}

int cellNumber(const QString& cell)
{
    return leadingInt(cell);
}

int selectedRow(const CListCtrl& list, int rowCount)
{
    const int row = list.GetFirstSelectedItem();
    // Any row outside 0 to rowCount - 1, including a negative one, becomes -1.
    return row >= 0 && row < rowCount ? row : -1;
}

void uncheck(CDialog& page, std::initializer_list<int> ids)
{
    for (int id : ids)
        page.CheckDlgButton(id, 0);
}

void clearText(CDialog& page, std::initializer_list<int> ids)
{
    for (int id : ids)
        page.SetDlgItemText(id, QString());
}

void clearSelection(CDialog& page, std::initializer_list<int> ids)
{
    for (int id : ids)
        page.ComboSetCurSel(id, -1);
}

} // namespace kit
