/*
 * Shows six daily clock timers, six minute spans and six second spans in three tables and sends
 * them back to the device. OnInitDialog builds the tables and fills the hidden action combo that
 * turns action numbers into names. Answers then come through OnRoute, whose three rows each set
 * one cell through SetEntryField. Reload blanks the cells and asks for a dump. Save takes a device
 * transaction, sends all eighteen entries in one setting block and reloads. A double click opens
 * the timer dialog for the selected row, updates its cells and sends that entry alone, and
 * ExportScript writes the same lines as Save into a script.
 */
#include "tools/PageMTimer.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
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
#include <cstring>

namespace
{

// Language file section for this page's captions and table headings.
constexpr const char* kSection = "PageMtimer";

using P = CPageMTimer;

constexpr kit::Control kControls[] = {
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload },
    { .id = P::kBtnSave, .kind = kit::Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
    { .id = P::kGroupMinuteSpans, .kind = kit::Kind::Group, .key = "FRAME2" },
    { .id = P::kGroupSecondSpans, .kind = kit::Kind::Group, .key = "FRAME3" },
    { .id = P::kGroupClock, .kind = kit::Kind::Group, .key = "TITLE" },
    // Only turns an action number into its name; never shown.
    { .id = P::kCboActions, .kind = kit::Kind::Combo, .hidden = true },
};

// Every row of all three tables shows image 0, the timer picture.
constexpr int kImages[] = { P::kIconTimer };

// Column order follows ClockColumn: the row label, then hour, minute and action.
constexpr kit::Column kClockColumns[] = { { "DINDEX", 140 }, { "HOUR", 80 }, { "MINS", 80 }, { "ACTION", 180 } };
constexpr kit::TableSpec kClockTable { .section = kSection,
    .columns = kClockColumns,
    .rows = P::kEntryCount,
    .rowLabel = " %d",
    .rowPrefixKey = "DINDEX",
    .images = kImages,
    .rowImage = 0,
    .headingTips = true };

// After the row label, column order follows SpanColumn; the second span table below differs only
// in its first two heading keys.
constexpr kit::Column kMinuteColumns[]
    = { { "FRAME2", 140 }, { "MSPAN", 80 }, { "ACTION", 200 }, { "STARTH", 120 }, { "ENDH", 120 } };
constexpr kit::TableSpec kMinuteTable { .section = kSection,
    .columns = kMinuteColumns,
    .rows = P::kEntryCount,
    .rowLabel = " %d",
    .rowPrefixKey = "MSPAN",
    .images = kImages,
    .rowImage = 0,
    .headingTips = true };

constexpr kit::Column kSecondColumns[]
    = { { "FRAME3", 140 }, { "SSPAN", 80 }, { "ACTION", 200 }, { "STARTH", 120 }, { "ENDH", 120 } };
constexpr kit::TableSpec kSecondTable { .section = kSection,
    .columns = kSecondColumns,
    .rows = P::kEntryCount,
    .rowLabel = " %d",
    .rowPrefixKey = "SSPAN",
    .images = kImages,
    .rowImage = 0,
    .headingTips = true };

// The answers' field letters and the columns they fill.
constexpr int kClockFieldColumns[] = { P::kColHour, P::kColMinute, P::kColClockAction };
// Position i in a setter's letters picks column i of its table. For spans "MTSE" gives M the
// period, T the action, S the start hour and E the end hour. For clock timers "HMT" gives H the
// hour, M the minute and T the action, so M means a different column in each table.
constexpr int kSpanFieldColumns[] = { P::kColPeriod, P::kColSpanAction, P::kColStartHour, P::kColEndHour };

// A list in its group box, the box no wider than the list.
QWidget* boxed(CDialog& page, int groupId, CDataTipListCtrl* list)
{
    QWidget* group = page.GetDlgItem(groupId);
    // The group's own layout holds only the list, so the box takes the list's size.
    auto* inside = new QHBoxLayout(group);
    inside->addWidget(list);
    return group;
}

} // namespace

// m_frame is built from m_scroller.content(); this works because m_scroller is declared, and so
// constructed, before m_frame.
CPageMTimer::CPageMTimer()
    : m_sender(*this, kDefaultWaitRounds)
    , m_scroller(*this)
    , m_frame(*this, kFrame, kIconTimer, { kBtnReload, kBtnSave }, m_scroller.content())
{
    kit::PageFrame& frame = m_frame;
    frame.setPicture(kit::navigationPicture(20, P::kIconTimer));
    kit::createControls(*this, frame.body(), kControls);
    frame.placeButtons();
    m_btnReload = GetDlgItemAs<QToolButton>(kBtnReload);
    m_btnSave = GetDlgItemAs<QPushButton>(kBtnSave);
    m_cboActions = GetDlgItemAs<QComboBox>(kCboActions);
    // The group boxes exist only after createControls, so the lists are made here, each inside its
    // box.
    m_listMinuteSpans = RegisterControl(kListMinuteSpans, new CDataTipListCtrl(GetDlgItem(kGroupMinuteSpans)));
    m_listSecondSpans = RegisterControl(kListSecondSpans, new CDataTipListCtrl(GetDlgItem(kGroupSecondSpans)));
    m_listClockTimers = RegisterControl(kListClockTimers, new CDataTipListCtrl(GetDlgItem(kGroupClock)));

    // The three tables one below the other, each as large as its rows.
    auto* body = new QVBoxLayout(frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    // Each box sits in a row with a stretch after it, so a wide window does not widen the table.
    for (auto [group, list] : { std::pair { kGroupMinuteSpans, m_listMinuteSpans },
             std::pair { kGroupSecondSpans, m_listSecondSpans }, std::pair { kGroupClock, m_listClockTimers } }) {
        auto* row = new QHBoxLayout;
        row->addWidget(boxed(*this, group, list));
        row->addStretch(1);
        body->addLayout(row);
    }
    body->addStretch(1);

    // Each table has its own edit command: its double click posts it, and MapCommand sends it to
    // that table's handler.
    m_clockRows = new kit::RowCommands(*this, *m_listClockTimers, kEditClockTimer);
    m_minuteRows = new kit::RowCommands(*this, *m_listMinuteSpans, kEditMinuteSpan);
    m_secondRows = new kit::RowCommands(*this, *m_listSecondSpans, kEditSecondSpan);
    MapCommand(kEditClockTimer, &CPageMTimer::OnEditClockTimer);
    MapCommand(kEditMinuteSpan, &CPageMTimer::OnEditMinuteSpan);
    MapCommand(kEditSecondSpan, &CPageMTimer::OnEditSecondSpan);
    MapCommand(kBtnReload, &CPageMTimer::Reload);
}

bool CPageMTimer::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    // Captions are loaded first because the accessible names below read the group boxes' captions.
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    // The Reload button has no tip here; assistive tools still need its name.
    SetDlgItemAccessibleName(kBtnReload, QStringLiteral("Reload"));
    SetDlgItemAccessibleName(kFrame, m_ini.GetString(QStringLiteral("PAGE_TIMERS"), QStringLiteral("TABS")));
    // The combo is filled before the tables so the action columns can be fitted to its items and
    // answers can turn numbers into names.
    FillActionCombo(m_cboActions);
    QStringList actions;
    for (int a = 0; a < m_cboActions->count(); ++a)
        actions << m_cboActions->itemText(a);
    const std::pair<CDataTipListCtrl*, const kit::TableSpec*> tables[] = {
        { m_listClockTimers, &kClockTable },
        { m_listMinuteSpans, &kMinuteTable },
        { m_listSecondSpans, &kSecondTable },
    };
    for (auto [list, spec] : tables) {
        kit::buildTable(*list, m_ini, *spec);
        // The widths were chosen for another font; a cut name is unreadable.
        kit::fitColumn(*list, list == m_listClockTimers ? int(kColClockAction) : int(kColSpanAction), actions);
        kit::fitListToRows(*list);
    }
    m_imlTimers = m_listClockTimers->GetImageList();
    SetDlgItemAccessibleName(kListClockTimers, GetDlgItemText(kGroupClock));
    SetDlgItemAccessibleName(kListMinuteSpans, GetDlgItemText(kGroupMinuteSpans));
    SetDlgItemAccessibleName(kListSecondSpans, GetDlgItemText(kGroupSecondSpans));
    // The buttons stay beside the tables rather than at the far end of the scrolled area.
    m_frame.setMaximumContentWidth(m_frame.body()->sizeHint().width());
    // Runs last, after the content width has been capped above.
    m_scroller.setup();
    return true;
}

void CPageMTimer::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    switch (row) {
    case RouteRow::C67:
        SetClockTimer(text);
        break;
    case RouteRow::C68:
        SetMinuteSpan(text);
        break;
    case RouteRow::C69:
        SetSecondSpan(text);
        break;
    default:
        break;
    }
}

QString CPageMTimer::ActionText(int v) const
{
    return v >= 0 && v < m_cboActions->count() ? m_cboActions->itemText(v) : QString::number(v);
}

void CPageMTimer::SetEntryField(CDataTipListCtrl& list, QByteArrayView text, const char* letters, const int* columns)
{
    const LineView view(text);
    const char letter = view.at(0);
    // The check on letter is needed because std::strchr finds the string's terminating zero when
    // asked for '\0', which would pick a column past the end of columns.
    const char* found = letter ? std::strchr(letters, letter) : nullptr;
    if (!found)
        return;
    const int column = columns[found - letters];
    // The entry digit is at offset 1, and the value starts at offset 3, after a one-byte
    // separator. For 'T', '4', a separator and "7", row 4's action column gets ActionText(7). For
    // 'H', '2', a separator and "14" in the clock table, row 2's hour column gets "14".
    const int n = kit::leadingInt(view.from(1));
    const int v = kit::leadingInt(view.from(3));
    const bool action = letter == 'T';
    kit::setCell(list, n, column, action ? ActionText(v) : QString::number(v));
}

void CPageMTimer::SetClockTimer(QByteArrayView text)
{
    SetEntryField(*m_listClockTimers, text, "HMT", kClockFieldColumns);
}

void CPageMTimer::SetMinuteSpan(QByteArrayView text)
{
    SetEntryField(*m_listMinuteSpans, text, "MTSE", kSpanFieldColumns);
}

void CPageMTimer::SetSecondSpan(QByteArrayView text)
{
    SetEntryField(*m_listSecondSpans, text, "MTSE", kSpanFieldColumns);
}

void CPageMTimer::BlankTables()
{
    // Column 0, the row label, is kept; the other columns are emptied.
    kit::blank(*m_listMinuteSpans, kColPeriod, kColEndHour);
    kit::blank(*m_listSecondSpans, kColPeriod, kColEndHour);
    kit::blank(*m_listClockTimers, kColHour, kColClockAction);
}

void CPageMTimer::ResetControls()
{
    BlankTables();
}

void CPageMTimer::Reload()
{
    BlankTables();
    // Blanked first so that a cell the device does not answer stays empty instead of showing an
    // old value.
    m_sender.Write(wire::format("%%DUMP_TIMER\r"));
}

void CPageMTimer::OnOK()
{
    // The block and the reload after it are one device operation: while another runs,
    // nothing is sent and the tables keep what the user typed.
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    m_sender.PostPageBusy();
    WriteSettings(0, nullptr);
    // The transaction is held until this function returns, so the reload also runs inside it.
    Reload();
}

AckResult CPageMTimer::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds)
{
    return m_sender.SendLine(toFile, line, file, waitRounds);
}

QByteArray CPageMTimer::SpanLine(CDataTipListCtrl& list, int n, bool seconds, bool withRange) const
{
    // The period and the hours go out as their cell text, the action as the number read from its
    // cell. Row 1 with period 5, action 3 and hours 8 and 17 gives "%MSPAN1=5,3,8,17"; without a
    // range it gives "%MSPAN1=5,3"; each ends with a carriage return.
    const QString period = list.GetItemText(n, kColPeriod);
    const int action = kit::cellNumber(list.GetItemText(n, kColSpanAction));
    const QString start = list.GetItemText(n, kColStartHour);
    const QString end = list.GetItemText(n, kColEndHour);
    if (seconds) {
        return withRange ? wire::format("%%SSPAN%d=%s,%d,%s,%s\r", n, period, action, start, end)
                         : wire::format("%%SSPAN%d=%s,%d\r", n, period, action);
    }
    return withRange ? wire::format("%%MSPAN%d=%s,%d,%s,%s\r", n, period, action, start, end)
                     : wire::format("%%MSPAN%d=%s,%d\r", n, period, action);
}

void CPageMTimer::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    // If the block cannot start, nothing is sent at all.
    if (!block)
        return;
    // Minute spans, then second spans, then clock timers: eighteen lines, one for every entry
    // whether it changed or not.
    for (auto [list, seconds] : { std::pair { m_listMinuteSpans, false }, std::pair { m_listSecondSpans, true } }) {
        for (int n = 0; n < kEntryCount; ++n) {
            // Equal start and end hours mean no hour range.
            const bool withRange = list->GetItemText(n, kColStartHour) != list->GetItemText(n, kColEndHour);
            block.Line(SpanLine(*list, n, seconds, withRange), 2000);
        }
    }
    for (int n = 0; n < kEntryCount; ++n) {
        block.Line(wire::format("%%MTIMER%d=%s,%s,%d\r", n, m_listClockTimers->GetItemText(n, kColHour),
                       m_listClockTimers->GetItemText(n, kColMinute),
                       kit::cellNumber(m_listClockTimers->GetItemText(n, kColClockAction))),
            2000);
    }
    // Reached only after every line has been handed to the block.
    block.Commit();
}

void CPageMTimer::OnEditClockTimer()
{
    m_clockRows->withRow(m_sender, kEntryCount, [this](int n) {
        CDataTipListCtrl& list = *m_listClockTimers;
        CSetupDailyTimer dlg(this);
        dlg.m_nMode = CSetupDailyTimer::kDaily;
        dlg.m_strHour = list.GetItemText(n, kColHour);
        dlg.m_strMinute = list.GetItemText(n, kColMinute);
        dlg.m_nAction = kit::cellNumber(list.GetItemText(n, kColClockAction));
        if (dlg.DoModal() != IDOK)
            return;
        // The cells are set first and the line is built from them, so what is sent matches what
        // the table shows; no reload follows.
        list.SetItemText(n, kColHour, dlg.m_strHour);
        list.SetItemText(n, kColMinute, dlg.m_strMinute);
        list.SetItemText(n, kColClockAction, ActionText(dlg.m_nAction));
        SendLine(0,
            wire::format("%%MTIMER%d=%s,%s,%d\r", n, list.GetItemText(n, kColHour), list.GetItemText(n, kColMinute),
                kit::cellNumber(list.GetItemText(n, kColClockAction))),
            nullptr, 2000);
    });
}

void CPageMTimer::EditSpan(kit::RowCommands& rows, CDataTipListCtrl& list, int mode, bool seconds)
{
    rows.withRow(m_sender, kEntryCount, [&, this](int n) {
        CSetupDailyTimer dlg(this);
        dlg.m_nMode = mode;
        dlg.m_strMinute = list.GetItemText(n, kColPeriod);
        dlg.m_nAction = kit::cellNumber(list.GetItemText(n, kColSpanAction));
        // The hours are read from the first two characters of their cells.
        dlg.m_nMonthStart = kit::cellNumber(list.GetItemText(n, kColStartHour).left(2));
        dlg.m_nDayEnd = kit::cellNumber(list.GetItemText(n, kColEndHour).left(2));
        if (dlg.DoModal() != IDOK)
            return;
        list.SetItemText(n, kColPeriod, dlg.m_strMinute);
        list.SetItemText(n, kColSpanAction, ActionText(dlg.m_nAction));
        // Without a range both hours become "0". Equal hours are what WriteSettings reads as no
        // range, so a later Save also leaves the range out.
        const bool withRange = dlg.m_bRange != 0;
        list.SetItemText(n, kColStartHour, withRange ? QString::number(dlg.m_nMonthStart) : QStringLiteral("0"));
        list.SetItemText(n, kColEndHour, withRange ? QString::number(dlg.m_nDayEnd) : QStringLiteral("0"));
        // Built from the cells just set, the same line a Save would send for this entry.
        SendLine(0, SpanLine(list, n, seconds, withRange), nullptr, 2000);
    });
}

void CPageMTimer::OnEditMinuteSpan()
{
    EditSpan(*m_minuteRows, *m_listMinuteSpans, CSetupDailyTimer::kMinuteSpan, false);
}

void CPageMTimer::OnEditSecondSpan()
{
    EditSpan(*m_secondRows, *m_listSecondSpans, CSetupDailyTimer::kSecondSpan, true);
}

void CPageMTimer::ExportScript(CStdioFile& file)
{
    // toFile 1 writes into the script file; the heading line waits 0 rounds.
    SendLine(1, wire::format("\r\n//Page System mtimers\r\n"), &file, 0);
    WriteSettings(1, &file);
}

GWX_REGISTER_PAGE(CPageMTimer, PageId::MTimer)
