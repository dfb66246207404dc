/*
 * Builds the alarm page from one table: each kSettings row gives a control's id, kind, caption key
 * and placement, and may bind a member, a rule for reading it from device lines and a format for
 * writing it. The constructor creates and lays out the controls from the table, and OnInitDialog
 * captions them from the language file. Reload clears the controls and asks for three dumps; each
 * reply line reaches ParseLine, which applies kParse and passes report-item and analog lines to a
 * callback. OnSave and ExportScript write the kSave lines to the device or a script file.
 */
#include "pages/basic/PageAlarmParams.h"

#include "app/PageRegistry.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Settings.h"

#include <QGridLayout>

namespace
{

using P = CPageAlarmParams;
using kit::Kind;

constexpr const char* kSection = "PageAlarmParams";
constexpr int kContentWidth = 640;
// Tags for the two kParse rules that act by callback; ParseLine tells them apart by rule.id.
constexpr int kTagReportItem = 1;
constexpr int kTagAnalogItem = 2;

// The eight analog boxes bind no member in this table, which is why DoDataExchange binds them to
// m_bAd itself.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kChkAlarmRing, .kind = Kind::Check, .key = "ALARMRING" }, &P::m_bAlarmRing, kit::flagOnFirst("$AR "),
        "%%ARING%d\r" },
    { { .id = P::kChkHungUp, .kind = Kind::Check, .key = "HUNGUP" }, &P::m_bHungUp, kit::flagOnFirst("$AH "),
        "%%AHUNGUP%d\r" },
    { { .id = P::kChkUartEvent, .kind = Kind::Check, .key = "UEVENT" }, &P::m_bUartEvent,
        kit::flagOnFirst("$UARTEVENT "), "%%UARTEVENT%d\r" },
    { { .id = P::kLabelInDelay, .kind = Kind::Label, .key = "INDLY", .buddy = P::kEditInDelay, .hidden = true } },
    { { .id = P::kEditInDelay, .kind = Kind::Edit, .hidden = true }, &P::m_strInDelay, kit::text("$INDLY", 7) },
    { { .id = P::kSpinInDelay, .kind = Kind::UpDown, .buddy = P::kEditInDelay, .hidden = true, .min = 0, .max = 100 } },
    { { .id = P::kLabelOutDelay, .kind = Kind::Label, .key = "OUTDLY", .buddy = P::kEditOutDelay, .hidden = true } },
    { { .id = P::kEditOutDelay, .kind = Kind::Edit, .hidden = true }, &P::m_strOutDelay, kit::text("$OUTDLY", 8) },
    { { .id = P::kSpinOutDelay,
        .kind = Kind::UpDown,
        .buddy = P::kEditOutDelay,
        .hidden = true,
        .min = 0,
        .max = 100 } },
    { { .id = P::kChkSndAlarmDelay, .kind = Kind::Check, .key = "SNDALARMDLY", .hidden = true }, &P::m_bSndAlarmDelay,
        kit::byteAt("$SNDALARMDLY", 13) },
    { { .id = P::kGroupReports, .kind = Kind::Group, .key = "REPORTS" } },
    { { .id = P::kChkDrpTmp, .kind = Kind::Check, .key = "ITEMP", .parent = P::kGroupReports }, &P::m_bDrpTmp, {},
        "%%DRPTMP%d\r" },
    { { .id = P::kChkDrpTid, .kind = Kind::Check, .key = "DEVID", .parent = P::kGroupReports }, &P::m_bDrpTid, {},
        "%%DRPTID%d\r" },
    { { .id = P::kChkDrpDef, .kind = Kind::Check, .key = "ARM", .parent = P::kGroupReports }, &P::m_bDrpDef, {},
        "%%DRPDEF%d\r" },
    { { .id = P::kChkDrpRsi, .kind = Kind::Check, .key = "RSSI", .parent = P::kGroupReports }, &P::m_bDrpRsi, {},
        "%%DRPRSI%d\r" },
    { { .id = P::kChkDrpMem, .kind = Kind::Check, .key = "MEMO", .parent = P::kGroupReports }, &P::m_bDrpMem, {},
        "%%DRPMEM%d\r" },
    { { .id = P::kChkDrpBat, .kind = Kind::Check, .key = "POW", .parent = P::kGroupReports }, &P::m_bDrpBat, {},
        "%%DRPBAT%d\r" },
    { { .id = P::kChkDrpDin, .kind = Kind::Check, .key = "DIN", .parent = P::kGroupReports }, &P::m_bDrpDin, {},
        "%%DRPDIN%d\r" },
    { { .id = P::kChkDrpEtp, .kind = Kind::Check, .key = "ETEMP", .parent = P::kGroupReports, .hidden = true },
        &P::m_bDrpEtp },
    { { .id = P::kChkDrpCnt, .kind = Kind::Check, .key = "COUNTER", .parent = P::kGroupReports, .hidden = true },
        &P::m_bDrpCnt },
    { { .id = P::kChkDrpReg,
          .kind = Kind::Check,
          .key = "MREG",
          .buddy = P::kEditMdSmsCount,
          .parent = P::kGroupReports },
        &P::m_bDrpReg, {}, "%%DRPMREG%d\r" },
    { { .id = P::kEditMdSmsCount, .kind = Kind::Edit, .parent = P::kGroupReports }, &P::m_strMdSmsCount,
        kit::text("$MDSMSS", 8), "%%MDSMSCOUNT%s\r" },
    { { .id = P::kChkDrpGps, .kind = Kind::Check, .fixed = "GPS", .parent = P::kGroupReports }, &P::m_bDrpGps, {},
        "%%DRPGPS%d\r" },
    { { .id = P::kChkAd0, .kind = Kind::Check, .fixed = "AD0", .hidden = true } },
    { { .id = P::kChkAd0 + 1, .kind = Kind::Check, .fixed = "AD1", .hidden = true } },
    { { .id = P::kChkAd0 + 2, .kind = Kind::Check, .fixed = "AD2", .hidden = true } },
    { { .id = P::kChkAd0 + 3, .kind = Kind::Check, .fixed = "AD3", .hidden = true } },
    { { .id = P::kChkAd4, .kind = Kind::Check, .fixed = "AD4", .hidden = true } },
    { { .id = P::kChkAd4 + 1, .kind = Kind::Check, .fixed = "AD5", .hidden = true } },
    { { .id = P::kChkAd4 + 2, .kind = Kind::Check, .fixed = "AD6", .hidden = true } },
    { { .id = P::kChkAd4 + 3, .kind = Kind::Check, .fixed = "AD7", .hidden = true } },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload } },
};

// The first key found in a line wins.
constexpr auto kParse = kit::keyRules(kSettings,
    { P::kChkAlarmRing, P::kChkHungUp, P::kChkUartEvent, P::kChkSndAlarmDelay, P::kEditInDelay,
        kit::KeyRule { "$AINDRP", kit::Act::Call, kTagAnalogItem },
        kit::KeyRule { "$DRP", kit::Act::Call, kTagReportItem }, P::kEditOutDelay, P::kEditMdSmsCount });

// Only these rows are written, in this order, and each carries a format string, so the delays, the
// sound-alarm delay and the hidden report items are never sent.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kChkAlarmRing, P::kChkHungUp, P::kChkUartEvent, P::kChkDrpReg, P::kEditMdSmsCount, P::kChkDrpTmp,
        P::kChkDrpTid, P::kChkDrpDef, P::kChkDrpRsi, P::kChkDrpDin, P::kChkDrpMem, P::kChkDrpBat, P::kChkDrpGps });

// Pairs a three-letter report item name with the box it sets.
struct ReportItem {
    const char* name;
    int box;
};
// In the order they are looked for.
constexpr ReportItem kReportItems[] = {
    { "TMP", P::kChkDrpTmp },
    { "RSI", P::kChkDrpRsi },
    { "MEM", P::kChkDrpMem },
    { "TID", P::kChkDrpTid },
    { "BAT", P::kChkDrpBat },
    { "DEF", P::kChkDrpDef },
    { "DIN", P::kChkDrpDin },
    { "ETP", P::kChkDrpEtp },
    { "CNT", P::kChkDrpCnt },
    { "REG", P::kChkDrpReg },
    { "GPS", P::kChkDrpGps },
};

} // namespace

// m_scroller is declared before m_frame, so its content widget exists when the frame is built
// inside it.
CPageAlarmParams::CPageAlarmParams()
    : m_sender(*this, kDefaultWaitRounds, kit::PageSender::FileBranch::AppendLfWhenFile)
    , m_scroller(*this)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnSave }, m_scroller.content())
{
    kit::createControls(*this, m_frame.body(), kSettings);
    auto* form = kit::formLayout(*this, kSettings);
    // An empty stretching row below the last one keeps the rows packed at the top.
    form->setRowStretch(form->rowCount(), 1);
    m_frame.body()->setLayout(form);
    m_frame.placeButtons();
    m_frame.setPicture(kit::navigationPicture(2, kIconPage));
    m_frame.setMaximumContentWidth(kContentWidth);
    MapCommand(kBtnSave, &CPageAlarmParams::OnSave);
    MapCommand(kBtnReload, &CPageAlarmParams::Reload);
}

bool CPageAlarmParams::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    // The group title comes from key PAGE_ALARM in the TABS section, not from this page's own
    // section.
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("PAGE_ALARM"), QStringLiteral("TABS")));
    SetDlgItemAccessibleName(kBtnReload, QStringLiteral("Reload"));
    m_scroller.setup();
    return true;
}

void CPageAlarmParams::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
    // k follows m_bAd order; channel 5, for example, is kChkAd4 + 1, box 1318.
    for (int k = 0; k < 8; ++k)
        dx.check(k < 4 ? kChkAd0 + k : kChkAd4 + k - 4, m_bAd[k]);
}

void CPageAlarmParams::ParseLine(QByteArrayView line)
{
    kit::applyKeyRules(
        *this, LineView(line), kParse, kit::Match::First, [this](const kit::KeyRule& rule, const LineView& view) {
            // A "$DRP" item's text starts after the 4-byte key; for "$AINDRP" the channel digit is
            // byte 7, right after the 7-byte key, and the state is byte 9, so "$AINDRP3 1" checks
            // channel 3's box, 1306.
            if (rule.id == kTagReportItem)
                ParseReportItem(view.from(4));
            else
                setAnalogChannel(view.at(7), view.at(9));
        });
}

void CPageAlarmParams::ParseReportItem(QByteArrayView text)
{
    const LineView item(text);
    // Every name present takes the same state: with "$DRPTMP 1" the text is "TMP 1", byte 4 is '1'
    // and the TMP box is checked, while any byte but '1' unchecks the named boxes.
    const bool on = item.at(4) == '1';
    for (const ReportItem& r : kReportItems) {
        if (item.has(r.name))
            CheckDlgButton(r.box, on ? 1 : 0);
    }
}

void CPageAlarmParams::SetAnalogReportItem(QByteArrayView text)
{
    const LineView value(text);
    // The same bytes as the $AINDRP branch of ParseLine, counted from the end of the key.
    setAnalogChannel(value.at(0), value.at(2));
}

void CPageAlarmParams::setAnalogChannel(char channel, char state)
{
    // A byte outside '0' to '7' names no box and is ignored.
    if (channel < '0' || channel > '7')
        return;
    const int k = channel - '0';
    CheckDlgButton(k < 4 ? kChkAd0 + k : kChkAd4 + k - 4, state == '1' ? 1 : 0);
}

void CPageAlarmParams::SetControlText(int id, const QString& text)
{
    SetDlgItemText(id, text);
}

void CPageAlarmParams::ResetControls()
{
    kit::clearText(*this, { kEditMdSmsCount, kEditInDelay, kEditOutDelay });
    // The GPS item keeps its state until the device names it again.
    kit::uncheck(*this,
        { kChkAlarmRing, kChkHungUp, kChkAd0 + 3, kChkAd0 + 2, kChkAd0 + 1, kChkAd0, kChkAd4, kChkAd4 + 1, kChkAd4 + 2,
            kChkAd4 + 3, kChkUartEvent, kChkSndAlarmDelay, kChkDrpCnt, kChkDrpTmp, kChkDrpTid, kChkDrpDef, kChkDrpRsi,
            kChkDrpMem, kChkDrpBat, kChkDrpEtp, kChkDrpDin, kChkDrpReg });
}

void CPageAlarmParams::Reload()
{
    // Clearing first keeps a value the device no longer reports from lingering; the dump replies
    // refill the controls through ParseLine.
    ResetControls();
    m_sender.Write(wire::format("%%DUMP_SYS\r%%DUMP_ADS\r%%DUMP_GPIO\r"));
}

void CPageAlarmParams::OnSave()
{
    // The page is marked busy before the lines go out, and Reload afterwards reads back what the
    // device now holds.
    m_sender.PostPageBusy();
    WriteSettings(0, nullptr);
    Reload();
}

void CPageAlarmParams::WriteSettings(int toFile, CStdioFile* file)
{
    // Control values are copied into the members first, since the lines are built from the
    // members.
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    // When the block tests false nothing is written or committed.
    if (!block)
        return;
    kit::writeLines(*this, block, kSave);
    block.Commit();
}

AckResult CPageAlarmParams::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageAlarmParams::ExportScript(CStdioFile& file)
{
    // With toFile 1 and 0 rounds this comment line goes only to the script, ahead of the same
    // lines OnSave sends.
    SendLine(1, wire::format("\r\n//Page System Alarm Params\r\n"), &file, 0);
    WriteSettings(1, &file);
}

GWX_REGISTER_PAGE(CPageAlarmParams, PageId::AlarmParams)
