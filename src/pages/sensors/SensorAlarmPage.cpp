/*
 * Implements the part of the temperature and humidity alarm pages that they share. The constructor
 * ties Save and Reload to their button ids. OnRoute sends lines from either of the page's routes
 * to ParseLine. Save goes through kit::save with the page's sender. Two small parsers handle
 * answers: one turns a linked-output answer into a selection in one of three lists, the other
 * turns a flags answer into two check box states. A selection made before FillOutputCombos fills
 * the lists falls outside an empty list, so it is cleared instead.
 */
#include "pages/sensors/SensorAlarmPage.h"

#include "pages/kit/Readers.h"
#include "ui/DigitsOnly.h"

#include <QLineEdit>
#include <algorithm>

// m_frame is placed inside m_scroller.content(), which works only because m_scroller is declared
// before m_frame and so is constructed first.
CSensorAlarmPage::CSensorAlarmPage(int iconPage, int comboAlarm, RouteRow route, RouteRow readingRoute)
    : m_sender(*this, kSendRounds)
    , m_scroller(*this)
    , m_frame(*this, kGroup, iconPage, { kBtnReload, kBtnSave }, m_scroller.content())
    , m_nComboAlarm(comboAlarm)
    , m_route(route)
    , m_readingRoute(readingRoute)
{
    MapCommand(kBtnSave, &CSensorAlarmPage::OnSave);
    // Reload is pure virtual here, so a click runs the derived page's Reload.
    MapCommand(kBtnReload, [this] { Reload(); });
}

void CSensorAlarmPage::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    // Lines from both routes reach the same ParseLine, so it must tell the answers apart by their
    // text; lines from any other route are dropped.
    if (row == m_route || row == m_readingRoute)
        ParseLine(text);
}

void CSensorAlarmPage::OnSave()
{
    kit::save(*this, m_sender, kit::PageBusy::Quiet, [this] { Reload(); });
}

AckResult CSensorAlarmPage::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CSensorAlarmPage::FillOutputCombos()
{
    // Every list gets the same items in the same order, so an item index means the same output in
    // all three lists.
    const int combos[] = { kComboHigh, kComboLow, m_nComboAlarm };
    // Items 0 to 3 come from keys OUTPUT0 to OUTPUT3, and the text added after the loop becomes
    // item 4, the index kLastOutputItem clamps to.
    for (int i = 0; i < 4; ++i) {
        const QString name = m_ini.GetString(QStringLiteral("OUTPUT%1").arg(i), QStringLiteral("PageDIN"));
        for (int id : combos)
            ComboAddString(id, name);
    }
    const QString any = m_ini.GetString(QStringLiteral("ASOURCEN"), QStringLiteral("PageLink"));
    for (int id : combos) {
        ComboAddString(id, any);
        // The lists start with no selection, as the page's values do.
        ComboSetCurSel(id, -1);
    }
}

void CSensorAlarmPage::SetLinkCombo(QByteArrayView text)
{
    const LineView value(text);
    int combo = 0;
    switch (value.at(0)) {
    case 'H':
        combo = kComboHigh;
        break;
    case 'L':
        // A line starting "LO" is not a low-list link, so it leaves every list alone.
        if (value.at(1) != 'O')
            combo = kComboLow;
        break;
    case 'C':
        combo = m_nComboAlarm;
        break;
    default:
        break;
    }
    if (!combo)
        return;
    const int number = kit::leadingInt(value.from(1));
    // Example: "H2" selects item 2 of the high list, "C9" is clamped to item 4, and "L-1" clears
    // the low list's selection.
    ComboSetCurSel(combo, number < 0 ? -1 : std::min(number, kLastOutputItem));
}

void CSensorAlarmPage::ApplyFlags(QByteArrayView fields)
{
    // Fields end at a comma or a CR; each keeps its first 31 characters.
    qsizetype start = 0;
    const LineView text(fields);
    // Example: "1,0,0,1\r" ticks the log box from field 1 and the range box from field 4; fields 2
    // and 3 are read but not used.
    for (int field = 1; field <= 4; ++field) {
        // Past the end means the text ran out before this field. Start equal to size still gives
        // an empty field.
        if (start > text.size())
            return;
        qsizetype end = start;
        while (end < text.size() && text.at(end) != ',' && text.at(end) != '\r')
            ++end;
        const QByteArrayView value = text.text().sliced(start, std::min<qsizetype>(end - start, 31));
        if (field == 1)
            CheckDlgButton(kChkLog, kit::leadingInt(value));
        else if (field == 4)
            CheckDlgButton(kChkRange, kit::leadingInt(value));
        // Skips the comma or CR that ended this field.
        start = end + 1;
    }
}

void CSensorAlarmPage::SetDigitsOnlyEdits()
{
    for (int id : { kEditMessageGap, kEditRepeat, kEditDelay, kEditHysteresis, kEditSmsLag, kEditAlarmSmsStep })
        SetDigitsOnly(GetDlgItemAs<QLineEdit>(id));
}

void CSensorAlarmPage::ScrollBy(int orientation, int code, int track, int& remembered)
{
    m_scroller.scroll(orientation, code, track);
    // Read back from the scroller after it has moved, so the page remembers the position actually
    // applied, not the requested track.
    remembered = m_scroller.position(orientation);
}
