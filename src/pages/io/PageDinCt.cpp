/*
 * Builds the input counters page: a four-row channel table, plus edits and check boxes for the
 * page-wide options. Routed rows C15 to C24 each fill one column of a channel row, with the unit
 * text going through name decoding. Reload blanks the options and writes a dump request, and the
 * answers refill both parts. Save sends the option lines in one SettingBlock and posts a reload.
 * Channel values change only through CDinCtDlg, which sends each setting on its own line; a script
 * export writes them from the table cells as file-only lines.
 */
#include "pages/io/PageDinCt.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/io/DinCtDlg.h"
#include "pages/kit/Cells.h"
#include "pages/kit/ListBody.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "ui/ListCtrl.h"

#include <QHeaderView>

namespace
{

using P = CPageDinCt;
// One language-file section serves both the table's column captions and the controls' captions.
constexpr const char* kSection = "PageCounter";
const char* const kModes[] = { "MODE0", "MODE1" };

constexpr kit::Control kControls[] = {
    { .id = P::kGroup, .kind = kit::Kind::Group, .key = "TITLE" },
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = P::kBtnSave, .kind = kit::Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
    { .id = P::kLabelFreqSms, .kind = kit::Kind::Label, .key = "SMSRTOPPS", .buddy = P::kEditFreqSms },
    { .id = P::kEditFreqSms, .kind = kit::Kind::Edit },
    { .id = P::kLabelTotalSms, .kind = kit::Kind::Label, .key = "SMSRTOTOL", .buddy = P::kEditTotalSms },
    { .id = P::kEditTotalSms, .kind = kit::Kind::Edit },
    { .id = P::kLabelMinSms, .kind = kit::Kind::Label, .key = "SMSTO", .buddy = P::kEditMinSms },
    { .id = P::kEditMinSms, .kind = kit::Kind::Edit },
    { .id = P::kLabelUpload, .kind = kit::Kind::Label, .key = "UPTIMER", .buddy = P::kEditUpload },
    { .id = P::kEditUpload, .kind = kit::Kind::Edit },
    { .id = P::kChkAutoUpload, .kind = kit::Kind::Check, .key = "AUTOUP" },
    { .id = P::kChkLog, .kind = kit::Kind::Check, .key = "LOGEN", .buddy = P::kEditLogTime },
    { .id = P::kEditLogTime, .kind = kit::Kind::Edit },
    // Its selection is never read: the mode goes out as the member holds it.
    { .id = P::kCboMode, .kind = kit::Kind::Combo, .hidden = true, .items = kModes },
};

// The order of these columns must match the Column enum, because routed values, the editor and the
// export all reach cells by those numbers.
constexpr kit::Column kColumns[] = { { "LISTC0", 60 }, { "LISTC1", 60 }, { "TOTALHIGH", 80 }, { "TOTALRESET", 80 },
    { "LISTC6", 60 }, { "LISTC5", 80 }, { "FREQEQUIVALENT", 110 }, { "FREQHIGH", 100 }, { "FREQLOW", 100 },
    { "FREQADJUSTMENT", 100 }, { "FREQLAG", 120 } };
constexpr int kImages[] = { P::kIconRow };
constexpr kit::TableSpec kTable {
    .section = kSection,
    .columns = kColumns,
    .rows = P::kChannelCount,
    .rowLabel = "Ct%d",
    .images = kImages,
    .rowImage = 0,
};

} // namespace

CPageDinCt::CPageDinCt()
    : m_sender(*this, kDefaultWaitRounds)
    , m_frame(*this, kGroup, kIconRow, { kBtnReload, kBtnSave })
{
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    m_list = RegisterControl(kList, new CListCtrl(m_frame.body()));
    // The form beneath the list is laid out from the same control table that created its widgets.
    kit::layOutListBody(m_frame.body(), m_list, kit::formLayout(*this, kControls));

    m_rows = new kit::RowCommands(*this, *m_list, 0, false);
    connect(m_list, &CListCtrl::listDoubleClicked, this, &CPageDinCt::OnDblclkList);
    MapCommand(kEditChannel, &CPageDinCt::OnEditChannel);
    MapCommand(kBtnSave, &CPageDinCt::OnSave);
    // The button runs Reload directly; OnSave and the editor reach it by posting this id.
    MapCommand(kBtnReload, &CPageDinCt::Reload);
}

bool CPageDinCt::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::buildTable(*m_list, m_ini, kTable);
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    return true;
}

void CPageDinCt::DoDataExchange(DataExchange& dx)
{
    dx.text(kEditFreqSms, m_strFreqSmsPeriod);
    dx.text(kEditTotalSms, m_strTotalSmsPeriod);
    dx.text(kEditMinSms, m_strMinSmsInterval);
    dx.text(kEditUpload, m_strUploadTime);
    dx.check(kChkAutoUpload, m_bAutoUpload);
    dx.check(kChkLog, m_bLogEnable);
    dx.text(kEditLogTime, m_strLogTime);
}

void CPageDinCt::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    // Every row but C18 is a plain channel value. C18 carries the unit text, which is name-coded
    // and parsed by its leading index instead.
    switch (row) {
    case RouteRow::C15:
        SetChannelCell(text, kColTotal);
        break;
    case RouteRow::C16:
        SetChannelCell(text, kColTotalHigh);
        break;
    case RouteRow::C17:
        SetChannelCell(text, kColTotalReset);
        break;
    case RouteRow::C18:
        SetUnitText(text);
        break;
    case RouteRow::C19:
        SetChannelCell(text, kColInterlock);
        break;
    case RouteRow::C20:
        SetChannelCell(text, kColEquivalent);
        break;
    case RouteRow::C21:
        SetChannelCell(text, kColFreqHigh);
        break;
    case RouteRow::C22:
        SetChannelCell(text, kColFreqLow);
        break;
    case RouteRow::C23:
        SetChannelCell(text, kColAdjust);
        break;
    case RouteRow::C24:
        SetChannelCell(text, kColFreqLag);
        break;
    default:
        break;
    }
}

void CPageDinCt::SetChannelCell(QByteArrayView text, int column)
{
    const LineView value(text);
    const char first = value.at(0);
    // "2 75": a one-digit channel; "12,75": two digits and one separator.
    const bool oneDigit = value.at(1) == ' ';
    // Traced: "2 75" gives row 2 and the value from offset 2, "75". "12,75" gives leadingInt of
    // "12", so row 12, and the value from offset 3, "75". qMin keeps first(2) inside a value
    // shorter than two bytes.
    const int row = oneDigit ? (first >= '0' && first <= '9' ? first - '0' : -1)
                             : kit::leadingInt(value.text().first(qMin<qsizetype>(2, value.size())));
    // The two-digit form must start with a digit, or nothing is written.
    if (!oneDigit && (first < '0' || first > '9'))
        return;
    kit::setCell(*m_list, row, column, wire::decode(value.from(oneDigit ? 2 : 3)));
}

void CPageDinCt::SetUnitText(QByteArrayView text)
{
    const auto indexed = kit::leadingIndex(LineView(text).text());
    if (!indexed)
        return;
    // The leading number picks the row, and the rest, name-decoded, goes into the unit column.
    kit::setCell(*m_list, indexed->index, kColUnit, wire::decode(indexed->rest, wire::Coding::Name));
}

void CPageDinCt::OnSave()
{
    // This sends to the device only (toFile 0). The posted reload runs after this returns and
    // reads the values back.
    WriteSettings(0, nullptr);
    PostCommand(kBtnReload);
}

void CPageDinCt::blank()
{
    // The three edits and the auto-upload box are cleared in the controls, but the log box and
    // time are cleared in the members. So UpdateData(true) first copies the controls in, and
    // UpdateData(false) then writes all of them back.
    kit::clearText(*this, { kEditFreqSms, kEditTotalSms, kEditUpload });
    kit::uncheck(*this, { kChkAutoUpload });
    UpdateData(true);
    m_bLogEnable = 0;
    m_strLogTime.clear();
    UpdateData(false);
}

void CPageDinCt::ResetControls()
{
    blank();
}

void CPageDinCt::Reload()
{
    blank();
    m_sender.Write(wire::format("%%DUMP_GPIO\r"));
}

AckResult CPageDinCt::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageDinCt::WriteSettings(int toFile, CStdioFile* file)
{
    // This takes the controls' current values into the members before any line is built.
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    // When the block can't start, nothing is sent or written.
    if (!block)
        return;
    block.Line(wire::format("%%DINCSMST%s\r", wire::name(m_strSmsText)));
    block.Line(wire::format("%%DINCSNAME%s\r", wire::name(m_strName)));
    block.Line(wire::format("%%DINCSMSRTOPPS%s\r", m_strFreqSmsPeriod));
    block.Line(wire::format("%%DINCSMSRTOTOL%s\r", m_strTotalSmsPeriod));
    block.Line(wire::format("%%DINCSMSTO%s\r", m_strMinSmsInterval));
    // m_nMode goes out as it stands, so with its initial value the line is "%DINCMODE-1".
    block.Line(wire::format("%%DINCMODE%d\r", m_nMode));
    block.Line(wire::format("%%DINCTAUTO%d\r", m_bAutoUpload ? 1 : 0));
    block.Line(wire::format("%%DINCUT%s\r", m_strUploadTime));
    block.Line(wire::format("%%DINCST%s\r", m_strLogTime));
    block.Line(wire::format("%%DINCLOG%d\r", m_bLogEnable ? 1 : 0));
    // The channels go to the device only through their editor.
    for (int c = 0; c < kChannelCount; ++c) {
        // Cells are read as shown. Channel 2 with a high limit of 500 writes "%DINCUNITM2,500",
        // and its unit is written with a two-digit number: "%Z02" followed by the name-coded text.
        const auto cell = [&](int column) { return m_list->GetItemText(c, column); };
        block.FileOnly(wire::format("%%DINCUNITM%d,%s\r", c, cell(kColTotalHigh)));
        block.FileOnly(wire::format("%%DINCTOLRST%d,%s\r", c, cell(kColTotalReset)));
        block.FileOnly(wire::format("%%DINCIOC%d,%s\r", c, cell(kColInterlock)));
        block.FileOnly(wire::format("%%DINCUNITV%d,%s\r", c, cell(kColEquivalent)));
        block.FileOnly(wire::format("%%DINCPPSHI%d,%s\r", c, cell(kColFreqHigh)));
        block.FileOnly(wire::format("%%DINCPPSLO%d,%s\r", c, cell(kColFreqLow)));
        block.FileOnly(wire::format("%%DINCADJ%d,%s\r", c, cell(kColAdjust)));
        block.FileOnly(wire::format("%%DINCPPSLAG%d,%s\r", c, cell(kColFreqLag)));
        block.FileOnly(wire::format("%%Z%2.2d%s\r", c, wire::name(cell(kColUnit))));
    }
    block.Commit();
}

void CPageDinCt::ExportScript(CStdioFile& file)
{
    // The heading goes to the file alone (toFile 1), ahead of the settings block.
    SendLine(1, wire::format("\r\n//Page Din Counter\r\n"), &file, 0);
    WriteSettings(1, &file);
}

void CPageDinCt::OnDblclkList()
{
    // The command is posted, so the editor runs from the command map after the click handler
    // returns.
    PostCommand(kEditChannel);
}

void CPageDinCt::OnEditChannel()
{
    m_rows->withRow(m_sender, kChannelCount, [this](int c) {
        CDinCtDlg dlg(this);
        dlg.m_strSetValue = m_list->GetItemText(c, kColTotal);
        dlg.m_strTotalHigh = m_list->GetItemText(c, kColTotalHigh);
        dlg.m_strTotalReset = m_list->GetItemText(c, kColTotalReset);
        dlg.m_strUnits = m_list->GetItemText(c, kColUnit);
        // The interlock cell is turned into a number for the dialog's output choice.
        dlg.m_nInterlockOutput = kit::cellNumber(m_list->GetItemText(c, kColInterlock));
        dlg.m_strPulseEquivalent = m_list->GetItemText(c, kColEquivalent);
        dlg.m_strFreqHigh = m_list->GetItemText(c, kColFreqHigh);
        dlg.m_strFreqLow = m_list->GetItemText(c, kColFreqLow);
        dlg.m_strAdjust = m_list->GetItemText(c, kColAdjust);
        dlg.m_strFreqLag = m_list->GetItemText(c, kColFreqLag);
        if (dlg.DoModal() != IDOK)
            return;
        // The count is set only when the dialog's set flag is on. Every other setting is sent each
        // time, changed or not.
        if (dlg.m_bSetValue)
            SendLine(0, wire::format("%%DINCSET%d,%s\r", c, dlg.m_strSetValue), nullptr, 0);
        SendLine(0, wire::format("%%DINCUNITM%d,%s\r", c, dlg.m_strTotalHigh), nullptr, 0);
        SendLine(0, wire::format("%%DINCTOLRST%d,%s\r", c, dlg.m_strTotalReset), nullptr, 0);
        SendLine(0, wire::format("%%DINCPPSHI%d,%s\r", c, dlg.m_strFreqHigh), nullptr, 0);
        SendLine(0, wire::format("%%DINCPPSLO%d,%s\r", c, dlg.m_strFreqLow), nullptr, 0);
        SendLine(0, wire::format("%%DINCPPSLAG%d,%s\r", c, dlg.m_strFreqLag), nullptr, 0);
        SendLine(0, wire::format("%%DINCUNITV%d,%s\r", c, dlg.m_strPulseEquivalent), nullptr, 0);
        SendLine(0, wire::format("%%DINCADJ%d,%s\r", c, dlg.m_strAdjust), nullptr, 0);
        // Any choice at or above kNoneIndex is sent as kNoOutput instead of its index.
        const int output
            = dlg.m_nInterlockOutput >= CDinCtDlg::kNoneIndex ? CDinCtDlg::kNoOutput : dlg.m_nInterlockOutput;
        SendLine(0, wire::format("%%DINCIOC%d,%d\r", c, output), nullptr, 0);
        SendLine(0, wire::format("%%Z%2.2d%s\r", c, wire::name(dlg.m_strUnits)), nullptr, 0);
        // Once all the lines are sent, the posted reload refreshes the table from the device.
        PostCommand(kBtnReload);
    });
}

GWX_REGISTER_PAGE(CPageDinCt, PageId::DinCt)
