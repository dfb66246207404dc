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
    const QList<QByteArray> fields = kit::splitRecord(text, kHoursRecord);
    page.ComboSetCurSel(startId, kit::leadingInt(QByteArrayView(fields.value(0))));
    page.ComboSetCurSel(endId, kit::leadingInt(QByteArrayView(fields.value(1))));
}

QHBoxLayout* hoursRow(CDialog& page, QWidget* parent, int startId, int endId)
{
    auto* hours = new QHBoxLayout;
    hours->addWidget(page.GetDlgItem(startId));
    hours->addWidget(new QLabel(QStringLiteral("->"), parent));
    hours->addWidget(page.GetDlgItem(endId));
    hours->addStretch(1);
    return hours;
}

void nameHours(CDialog& page, int boxId, int start1, int end1, int start2, int end2)
{
    const QString hours = page.GetDlgItemText(boxId);
    page.SetDlgItemAccessibleName(start1, hours + QStringLiteral(" (1, from)"));
    page.SetDlgItemAccessibleName(end1, hours + QStringLiteral(" (1, to)"));
    page.SetDlgItemAccessibleName(start2, hours + QStringLiteral(" (2, from)"));
    page.SetDlgItemAccessibleName(end2, hours + QStringLiteral(" (2, to)"));
}

} // namespace linkpages
