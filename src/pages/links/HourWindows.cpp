/*
 * Fills, lays out and names the two hour-window list pairs of a link page, addressing every
 * control through a CDialog by id. showHours cuts an answer into fields and selects each list by
 * hour, using the fact that an item's index is its hour. hoursRow and addHoursRows build one row
 * per window. nameHours gives the unlabelled lists accessible names taken from the switch box.
 */
#include "pages/links/HourWindows.h"

#include "pages/kit/Readers.h"
#include "pages/kit/Table.h"
#include "platform/Dialog.h"

#include <QHBoxLayout>
#include <QLabel>

namespace linkpages
{

namespace
{

constexpr kit::Record kHoursRecord { .key = "", .at = 0, .split = kit::Split::Fields, .fields = 4 };

} // namespace

void showHours(CDialog& page, QByteArrayView text, int startId, int endId)
{
    // value() gives an empty array for a missing field, so a short answer still reaches both
    // selections without an out-of-range read.
    const QList<QByteArray> fields = kit::splitRecord(text, kHoursRecord);
    page.ComboSetCurSel(startId, kit::leadingInt(QByteArrayView(fields.value(0))));
    page.ComboSetCurSel(endId, kit::leadingInt(QByteArrayView(fields.value(1))));
}

void showHours(CDialog& page, const HourWindows& windows, int window, QByteArrayView text)
{
    // Window 0 uses the first pair of lists; any other number uses the second.
    if (window == 0)
        showHours(page, text, windows.start1, windows.end1);
    else
        showHours(page, text, windows.start2, windows.end2);
}

QHBoxLayout* hoursRow(CDialog& page, QWidget* parent, int startId, int endId)
{
    auto* hours = new QHBoxLayout;
    hours->addWidget(page.GetDlgItem(startId));
    // The arrow label belongs to parent, and the trailing stretch keeps the row packed to the
    // left.
    hours->addWidget(new QLabel(QStringLiteral("->"), parent));
    hours->addWidget(page.GetDlgItem(endId));
    hours->addStretch(1);
    return hours;
}

void addHoursRows(QBoxLayout* column, CDialog& page, QWidget* parent, const HourWindows& windows)
{
    column->addLayout(hoursRow(page, parent, windows.start1, windows.end1));
    column->addLayout(hoursRow(page, parent, windows.start2, windows.end2));
}

void nameHours(CDialog& page, const HourWindows& windows)
{
    // Example: a box captioned "Hours" gives "Hours (1, from)" through "Hours (2, to)".
    const QString hours = page.GetDlgItemText(windows.box);
    page.SetDlgItemAccessibleName(windows.start1, hours + QStringLiteral(" (1, from)"));
    page.SetDlgItemAccessibleName(windows.end1, hours + QStringLiteral(" (1, to)"));
    page.SetDlgItemAccessibleName(windows.start2, hours + QStringLiteral(" (2, from)"));
    page.SetDlgItemAccessibleName(windows.end2, hours + QStringLiteral(" (2, to)"));
}

} // namespace linkpages
