/*
 * Builds the timer page's two tables, fills them from the device's answers and turns their rows
 * back into command lines. The constructor creates the controls and layout and maps the reload,
 * save and double-click commands; OnInitDialog then loads captions and builds and sizes both
 * tables. OnRoute hands each weekly or monthly answer to SetWeekTimer or SetMonthTimer, which
 * write one cell or one whole row. Reload blanks both tables before asking for a dump, Save writes
 * all sixteen lines and then reloads, and each row editor sends only its own line. The hidden
 * action combo is shared by all of these: it turns action numbers into names, and ActionText falls
 * back to the bare number when the combo has no such item.
 */
#include "tools/WeekTimerPage.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "link/TextCoding.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "tools/SetupDailyTimer.h"
#include "ui/DataTipListCtrl.h"
#include "ui/NameLists.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr const char* kSection = "PageMtimer";

using P = CWeekTimerPage;

// The constructor creates the controls from this list and OnInitDialog loads their captions from
// it, so an entry added here gets both.
constexpr kit::Control kControls[] = {
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload },
    { .id = P::kBtnSave, .kind = kit::Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
    // Only turns an action number into its name; never shown.
    { .id = P::kCboActions, .kind = kit::Kind::Combo, .hidden = true },
};

constexpr int kImages[] = { P::kIconTimer };

// The order follows WeekColumn: column 0 holds the row label, then weekday (1) through action (4).
// Reordering these would move the cells that SetWeekTimer and WeekLine address by those numbers.
constexpr kit::Column kWeekColumns[]
    = { { "WTIMER", 140 }, { "DOW", 80 }, { "HOUR", 80 }, { "MINS", 80 }, { "ACTION", 240 } };
constexpr kit::TableSpec kWeekTable { .section = kSection,
    .columns = kWeekColumns,
    .rows = P::kEntryCount,
    .rowLabel = " %d",
    .rowPrefixKey = "WTIMER",
    .images = kImages,
    .rowImage = 0,
    .headingTips = true };

// The order follows MonthColumn: after the label come month (1) through action (5), which
// SetMonthTimer and MonthLine address by number.
constexpr kit::Column kMonthColumns[]
    = { { "MTIMER", 140 }, { "MONTH", 80 }, { "DOM", 80 }, { "HOUR", 80 }, { "MINS", 80 }, { "ACTION", 240 } };
constexpr kit::TableSpec kMonthTable { .section = kSection,
    .columns = kMonthColumns,
    .rows = P::kEntryCount,
    .rowLabel = " %d",
    .rowPrefixKey = "MTIMER",
    .images = kImages,
    .rowImage = 0,
    .headingTips = true };

// The fields of a monthly answer keep at most 31 characters each.
constexpr int kMonthFieldSize = 32;

} // namespace

CWeekTimerPage::CWeekTimerPage()
    : m_sender(*this, kDefaultWaitRounds)
    , m_scroller(*this)
    , m_frame(*this, kFrame, kIconTimer, { kBtnReload, kBtnSave }, m_scroller.content())
{
    kit::PageFrame& frame = m_frame;
    frame.setPicture(kit::navigationPicture(21, P::kIconTimer));
    kit::createControls(*this, frame.body(), kControls);
    frame.placeButtons();
    m_btnReload = GetDlgItemAs<QToolButton>(kBtnReload);
    m_btnSave = GetDlgItemAs<QPushButton>(kBtnSave);
    m_cboActions = GetDlgItemAs<QComboBox>(kCboActions);
    m_listMonthly = RegisterControl(kListMonthly, new CDataTipListCtrl(frame.body()));
    m_listWeekly = RegisterControl(kListWeekly, new CDataTipListCtrl(frame.body()));

    // The weekly table above the monthly one, each as large as its rows.
    auto* body = new QVBoxLayout(frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    for (CDataTipListCtrl* list : { m_listWeekly, m_listMonthly }) {
        auto* row = new QHBoxLayout;
        row->addWidget(list);
        row->addStretch(1);
        body->addLayout(row);
    }
    body->addStretch(1);

    // Each table's double click posts its own edit command, and the MapCommand lines below route
    // that command to the matching editor.
    m_weekRows = new kit::RowCommands(*this, *m_listWeekly, kEditWeekTimer);
    m_monthRows = new kit::RowCommands(*this, *m_listMonthly, kEditMonthTimer);
    MapCommand(kEditWeekTimer, &CWeekTimerPage::OnEditWeekTimer);
    MapCommand(kEditMonthTimer, &CWeekTimerPage::OnEditMonthTimer);
    MapCommand(kBtnReload, &CWeekTimerPage::Reload);
    MapCommand(kBtnSave, &CWeekTimerPage::OnSave);
}

bool CWeekTimerPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    // The Reload button has no tip here; assistive tools still need its name.
    SetDlgItemAccessibleName(kBtnReload, QStringLiteral("Reload"));
    SetDlgItemAccessibleName(kFrame, m_ini.GetString(QStringLiteral("PAGE_WEEK_TIMERS"), QStringLiteral("TABS")));
    FillActionCombo(m_cboActions);
    // The action names are gathered once the combo is filled, so both action columns can be
    // widened to fit the longest name.
    QStringList actions;
    for (int a = 0; a < m_cboActions->count(); ++a)
        actions << m_cboActions->itemText(a);
    kit::buildTable(*m_listWeekly, m_ini, kWeekTable);
    kit::buildTable(*m_listMonthly, m_ini, kMonthTable);
    // The widths were chosen for another font; a cut name is unreadable.
    kit::fitColumn(*m_listWeekly, kColWeekAction, actions);
    kit::fitColumn(*m_listMonthly, kColMonthAction, actions);
    kit::fitListToRows(*m_listWeekly);
    kit::fitListToRows(*m_listMonthly);
    m_imlTimers = m_listWeekly->GetImageList();
    SetDlgItemAccessibleName(kListWeekly, m_ini.GetString(QStringLiteral("WTIMER"), QString::fromLatin1(kSection)));
    SetDlgItemAccessibleName(kListMonthly, m_ini.GetString(QStringLiteral("MTIMER"), QString::fromLatin1(kSection)));
    // The buttons stay beside the tables rather than at the far end of the scrolled area.
    m_frame.setMaximumContentWidth(m_frame.body()->sizeHint().width());
    m_scroller.setup();
    return true;
}

void CWeekTimerPage::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    // Rows other than C70 and C71 are ignored, and the index is not used.
    if (row == RouteRow::C70)
        SetWeekTimer(text);
    else if (row == RouteRow::C71)
        SetMonthTimer(text);
}

QString CWeekTimerPage::ActionText(int v) const
{
    // With a combo of 20 items, 5 gives item 5's text, while 25 or -1 gives "25" or "-1".
    return v >= 0 && v < m_cboActions->count() ? m_cboActions->itemText(v) : QString::number(v);
}

void CWeekTimerPage::SetWeekTimer(QByteArrayView text)
{
    const LineView view(text);
    int column = 0;
    // A letter other than W, H, M or T leaves the table unchanged.
    switch (view.at(0)) {
    case 'W':
        column = kColWeekday;
        break;
    case 'H':
        column = kColWeekHour;
        break;
    case 'M':
        column = kColWeekMinute;
        break;
    case 'T':
        column = kColWeekAction;
        break;
    default:
        return;
    }
    const int n = kit::leadingInt(view.from(1));
    // The value is read from offset 3, just past a one-digit entry number. For example, "H3=12"
    // gives column kColWeekHour, n 3 and v 12, so cell (3, 2) shows "12". Non-action values are
    // reprinted as numbers, so "07" is shown as "7".
    const int v = kit::leadingInt(view.from(3));
    kit::setCell(*m_listWeekly, n, column, column == kColWeekAction ? ActionText(v) : QString::number(v));
}

void CWeekTimerPage::SetMonthTimer(QByteArrayView text)
{
    const LineView view(text);
    // A two-digit entry number puts a blank where the fields would start.
    const QByteArrayView fields = view.from(view.at(2) == ' ' ? 3 : 2);
    QByteArray month, day, hour, minute, action;
    SplitFields5(fields, month, kMonthFieldSize, day, kMonthFieldSize, hour, kMonthFieldSize, minute, kMonthFieldSize,
        action, kMonthFieldSize);
    // The entry number is read from the start of the whole text, and a number kit::isRow rejects
    // for kEntryCount leaves the table untouched.
    const int n = kit::leadingInt(view.text());
    if (!kit::isRow(n, kEntryCount))
        return;
    // Unlike the weekly fields, month, day, hour and minute keep their decoded text as received
    // and are not reparsed as numbers.
    kit::setCell(*m_listMonthly, n, kColMonth, wire::decode(month));
    kit::setCell(*m_listMonthly, n, kColDay, wire::decode(day));
    kit::setCell(*m_listMonthly, n, kColMonthHour, wire::decode(hour));
    kit::setCell(*m_listMonthly, n, kColMonthMinute, wire::decode(minute));
    const int v = kit::leadingInt(QByteArrayView(action));
    // A name from the list goes into a field as long as the others; a number the
    // list has no name for stays as received.
    const QString name = v >= 0 && v < m_cboActions->count() ? m_cboActions->itemText(v).left(kMonthActionChars)
                                                             : wire::decode(action);
    kit::setCell(*m_listMonthly, n, kColMonthAction, name);
}

void CWeekTimerPage::BlankTables()
{
    // Blanks the cells from the first data column to the action column, which leaves column 0's
    // row labels in place.
    kit::blank(*m_listWeekly, kColWeekday, kColWeekAction);
    kit::blank(*m_listMonthly, kColMonth, kColMonthAction);
}

void CWeekTimerPage::ResetControls()
{
    // Clears the cells without asking the device again, unlike Reload.
    BlankTables();
}

void CWeekTimerPage::Reload()
{
    // The tables are blanked first, so an entry missing from the dump shows empty rather than
    // keeping its old values.
    BlankTables();
    m_sender.Write(wire::format("%%DUMP_TIMER\r"));
}

void CWeekTimerPage::OnSave()
{
    m_sender.PostPageBusy();
    WriteSettings(0, nullptr);
    // The reload after the write shows what the device accepted rather than what was typed.
    Reload();
}

QByteArray CWeekTimerPage::WeekLine(int n) const
{
    const CDataTipListCtrl& list = *m_listWeekly;
    // Hour and minute go out as their cell text, while weekday and action go through
    // kit::cellNumber and are printed as integers. For example, row 2 giving weekday 3, hour "07",
    // minute "30" and action 5 becomes "%MDATE2=3,07,30,5" followed by a carriage return.
    return wire::format("%%MDATE%d=%d,%s,%s,%d\r", n, kit::cellNumber(list.GetItemText(n, kColWeekday)),
        list.GetItemText(n, kColWeekHour), list.GetItemText(n, kColWeekMinute),
        kit::cellNumber(list.GetItemText(n, kColWeekAction)));
}

QByteArray CWeekTimerPage::MonthLine(int n) const
{
    const CDataTipListCtrl& list = *m_listMonthly;
    // Only the action goes through kit::cellNumber; month, day, hour and minute are sent as their
    // cell text.
    return wire::format("%%MMONTH%d=%s,%s,%s,%s,%d\r", n, list.GetItemText(n, kColMonth), list.GetItemText(n, kColDay),
        list.GetItemText(n, kColMonthHour), list.GetItemText(n, kColMonthMinute),
        kit::cellNumber(list.GetItemText(n, kColMonthAction)));
}

void CWeekTimerPage::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    // When the block cannot be opened, nothing is written.
    if (!block)
        return;
    for (int n = 0; n < kEntryCount; ++n)
        block.Line(WeekLine(n), 2000);
    // All eight weekly lines go before the eight monthly ones, and Commit closes the block only
    // after all sixteen are in it.
    for (int n = 0; n < kEntryCount; ++n)
        block.Line(MonthLine(n), 2000);
    block.Commit();
}

void CWeekTimerPage::OnEditWeekTimer()
{
    // withRow hands the lambda the chosen entry number. A cancelled editor returns before any cell
    // changes or any line is sent.
    m_weekRows->withRow(m_sender, kEntryCount, [this](int n) {
        CDataTipListCtrl& list = *m_listWeekly;
        CSetupDailyTimer dlg(this);
        dlg.m_nMode = CSetupDailyTimer::kWeekly;
        dlg.m_nWeekday = kit::cellNumber(list.GetItemText(n, kColWeekday));
        dlg.m_strHour = list.GetItemText(n, kColWeekHour);
        dlg.m_strMinute = list.GetItemText(n, kColWeekMinute);
        dlg.m_nAction = kit::cellNumber(list.GetItemText(n, kColWeekAction));
        if (dlg.DoModal() != IDOK)
            return;
        list.SetItemText(n, kColWeekday, QString::number(dlg.m_nWeekday));
        list.SetItemText(n, kColWeekHour, dlg.m_strHour);
        list.SetItemText(n, kColWeekMinute, dlg.m_strMinute);
        list.SetItemText(n, kColWeekAction, ActionText(dlg.m_nAction));
        // The edited entry goes out at once as a single line, with 0 and no file, unlike
        // ExportScript's 1 with its file.
        m_sender.SendLine(0, WeekLine(n), nullptr, 2000);
    });
}

void CWeekTimerPage::OnEditMonthTimer()
{
    m_monthRows->withRow(m_sender, kEntryCount, [this](int n) {
        CDataTipListCtrl& list = *m_listMonthly;
        CSetupDailyTimer dlg(this);
        dlg.m_nMode = CSetupDailyTimer::kMonthly;
        dlg.m_nMonthStart = kit::cellNumber(list.GetItemText(n, kColMonth));
        // The day list starts at day 1; an empty day cell opens it without a
        // selection.
        dlg.m_nDayEnd = kit::cellNumber(list.GetItemText(n, kColDay)) - 1;
        dlg.m_strHour = list.GetItemText(n, kColMonthHour);
        dlg.m_strMinute = list.GetItemText(n, kColMonthMinute);
        dlg.m_nAction = kit::cellNumber(list.GetItemText(n, kColMonthAction));
        if (dlg.DoModal() != IDOK)
            return;
        list.SetItemText(n, kColMonth, QString::number(dlg.m_nMonthStart));
        // The +1 undoes the -1 above: day-list index 14 is stored as day "15".
        list.SetItemText(n, kColDay, QString::number(dlg.m_nDayEnd + 1));
        list.SetItemText(n, kColMonthHour, dlg.m_strHour);
        list.SetItemText(n, kColMonthMinute, dlg.m_strMinute);
        list.SetItemText(n, kColMonthAction, ActionText(dlg.m_nAction));
        m_sender.SendLine(0, MonthLine(n), nullptr, 2000);
    });
}

void CWeekTimerPage::ExportScript(CStdioFile& file)
{
    m_sender.SendLine(1, wire::format("\r\n//Page Weekly timer commands\r\n"), &file, 0);
    // The same sixteen entry lines that Save sends follow the heading comment in the script.
    WriteSettings(1, &file);
}

GWX_REGISTER_PAGE(CWeekTimerPage, PageId::WeekTimer)
