/*
 * Builds the output linkage page inside a scrolling form: a four-row table with alarm action,
 * restore action and source columns, the pulse time edit and two hidden interlock boxes. Three
 * hidden lists, filled from the language file by FillLinkCombo, hold the item texts. Incoming rows
 * and the row editor turn a code into that list's text, and CellValue turns a cell's text back
 * into a code. Save writes the whole table as one setting block, then blanks it and asks for the
 * GPIO and system dumps so the answers refill it.
 */
#include "pages/io/PageOutputLink.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/io/OutputLinkDlg.h"
#include "pages/io/ScrollRequest.h"
#include "pages/kit/Cells.h"
#include "pages/kit/ListBody.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "ui/DataTipListCtrl.h"

#include <QComboBox>
#include <QScrollBar>

namespace
{

using P = CPageCio;
// Used both for the page's captions and for the texts FillLinkCombo reads.
constexpr const char* kSection = "PageLink";

constexpr kit::Control kControls[] = {
    { .id = P::kGroup, .kind = kit::Kind::Group, .key = "TITLE" },
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = P::kBtnSave, .kind = kit::Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
    { .id = P::kLabelPulse, .kind = kit::Kind::Label, .key = "PULSET", .buddy = P::kEditPulse },
    { .id = P::kEditPulse, .kind = kit::Kind::Edit },
    // Only show what the device reports; nothing sends them.
    { .id = P::kChkDisarm, .kind = kit::Kind::Check, .key = "DISARM", .hidden = true },
    { .id = P::kChkUrgent, .kind = kit::Kind::Check, .key = "URGDISARM", .hidden = true },
    // Hold the item texts the cells copy; never shown.
    { .id = P::kCboAlarmAction, .kind = kit::Kind::Combo, .hidden = true },
    { .id = P::kCboRestoreAction, .kind = kit::Kind::Combo, .hidden = true },
    { .id = P::kCboSource, .kind = kit::Kind::Combo, .hidden = true },
    { .id = P::kLabelT1, .kind = kit::Kind::Label, .key = "T1", .hidden = true },
    { .id = P::kLabelT2, .kind = kit::Kind::Label, .key = "T2", .hidden = true },
    { .id = P::kLabelT3, .kind = kit::Kind::Label, .key = "T3", .hidden = true },
    { .id = P::kLabelT4, .kind = kit::Kind::Label, .key = "T4", .hidden = true },
};
// The parts of the table the form lays out (the rest is the page frame's).
constexpr kit::Control kForm[] = {
    { .id = P::kLabelPulse, .kind = kit::Kind::Label, .key = "PULSET", .buddy = P::kEditPulse },
    { .id = P::kEditPulse, .kind = kit::Kind::Edit },
    { .id = P::kChkDisarm, .kind = kit::Kind::Check, .key = "DISARM", .hidden = true },
    { .id = P::kChkUrgent, .kind = kit::Kind::Check, .key = "URGDISARM", .hidden = true },
};

constexpr kit::Column kColumns[] = { { "T1", 140 }, { "T2", 140 }, { "T3", 140 }, { "T4", 200 } };
constexpr int kImages[] = { P::kIconRow };
// One row per output, each marked with the row icon, with tips on the column headings.
constexpr kit::TableSpec kTable {
    .section = kSection,
    .columns = kColumns,
    .rows = P::kOutputCount,
    .rowLabel = " %d",
    .rowPrefixKey = "T1",
    .images = kImages,
    .rowImage = 0,
    .headingTips = true,
};

// The widest the page's column grows on a wide page.
constexpr int kContentWidth = 900;

} // namespace

void FillLinkCombo(int mode, QComboBox* combo)
{
    if (!combo)
        return;
    // Each call opens its own language file, so the lists can be filled before the page's own file
    // is open.
    CIniFile ini;
    kit::openLanguageFile(ini);
    const QString section = QString::fromLatin1(kSection);
    const auto text = [&](const char* key) { return ini.GetString(QString::fromLatin1(key), section); };
    // The list is cleared before the mode is checked, which is why an unknown mode leaves it
    // empty.
    combo->clear();
    if (mode == 0) {
        for (int n = 0; n < P::kLinkTypeCount; ++n) {
            // Codes 0 to 6 have their own keys and code 7 uses LTYPEN; for example, code 3 reads
            // "03: " followed by the LTYPE3 text.
            const QString key = n < 7 ? QStringLiteral("LTYPE%1").arg(n) : QStringLiteral("LTYPEN");
            combo->addItem(QString::fromLatin1(wire::format("%2.2d: ", n)) + ini.GetString(key, section));
        }
    } else if (mode == 1) {
        const auto numbered = [](int n) { return QString::fromLatin1(wire::format("%2.2d: ", n)); };
        combo->addItem(numbered(0) + text("ASOURCEN"));
        for (int n = 1; n <= 4; ++n)
            combo->addItem(numbered(n) + text("ASOURCE_DIN") + QStringLiteral(" %1").arg(n - 1));
        combo->addItem(numbered(5) + text("ASOURCE_ITEMP"));
        combo->addItem(numbered(6) + text("ASOURCE_POW"));
        combo->addItem(numbered(7) + text("ASOURCE_CALL"));
        // Codes 8 to 14 carry no number, so CellValue reads such a cell as 0, not as its code.
        for (int n = 8; n <= 14; ++n)
            combo->addItem(QStringLiteral("NC"));
        combo->addItem(numbered(15) + text("ASOURCE_ARM"));
    }
}

CPageCio::CPageCio()
    : m_sender(*this, kDefaultWaitRounds)
    , m_scroller(*this)
    , m_frame(*this, kGroup, kIconRow, { kBtnReload, kBtnSave }, m_scroller.content())
{
    m_frame.setPicture(kit::navigationPicture(27, P::kIconRow));
    kit::createControls(*this, m_frame.body(), kControls);
    // Runs after createControls, which makes the two buttons this call places.
    m_frame.placeButtons();
    m_list = RegisterControl(kList, new CDataTipListCtrl(m_frame.body()));

    kit::layOutListBody(m_frame.body(), m_list, kit::formLayout(*this, kForm));
    // On a wide page the buttons stay beside the table rather than at the far edge.
    m_frame.setMaximumContentWidth(kContentWidth);

    m_rows = new kit::RowCommands(*this, *m_list, 0, false);
    connect(m_list, &CListCtrl::listDoubleClicked, this, &CPageCio::OnDblclkList);
    MapCommand(kEditRow, &CPageCio::OnEditRow);
    MapCommand(kBtnSave, &CPageCio::OnSave);
    MapCommand(kBtnReload, &CPageCio::Reload);
    MapCommand(kChkDisarm, &CPageCio::OnDisarmCheck);
    MapCommand(kChkUrgent, &CPageCio::OnUrgentCheck);
}

bool CPageCio::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::buildTable(*m_list, m_ini, kTable);
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    LoadCaptions();
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    // The widths were chosen for another font; a cut item text is unreadable.
    const auto texts = [this](int combo) {
        QStringList all;
        for (int i = 0; i < ComboGetCount(combo); ++i)
            all << ComboGetLBText(combo, i);
        return all;
    };
    // LoadCaptions has filled the three lists by now, so each column is sized to the longest text
    // it can show.
    kit::fitColumn(*m_list, kColAlarm, texts(kCboAlarmAction));
    kit::fitColumn(*m_list, kColRestore, texts(kCboRestoreAction));
    kit::fitColumn(*m_list, kColSource, texts(kCboSource));
    // Four rows that never change: the list is as tall and as wide as they are.
    kit::fitListToRows(*m_list);
    // The scroller is set up last, once the list and columns have their final sizes.
    m_scroller.setup();
    return true;
}

void CPageCio::LoadCaptions()
{
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    // The two interlock boxes are hidden again after the captions are loaded.
    ShowDlgItem(kChkDisarm, false);
    ShowDlgItem(kChkUrgent, false);
    FillLinkCombo(0, GetDlgItemAs<QComboBox>(kCboAlarmAction));
    FillLinkCombo(0, GetDlgItemAs<QComboBox>(kCboRestoreAction));
    FillLinkCombo(1, GetDlgItemAs<QComboBox>(kCboSource));
}

void CPageCio::DoDataExchange(DataExchange& dx)
{
    dx.text(kEditPulse, m_strPulseTime);
    dx.check(kChkDisarm, m_bDisarmInterlock);
    dx.check(kChkUrgent, m_bUrgentInterlock);
}

void CPageCio::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    if (row == RouteRow::C62)
        SetActionSource(text);
    else if (row == RouteRow::C63)
        SetLinkTypes(text);
}

QString CPageCio::itemText(int combo, int index) const
{
    // An index outside the list gives an empty text, which blanks the cell.
    if (index < 0 || index >= ComboGetCount(combo))
        return QString();
    return ComboGetLBText(combo, index);
}

void CPageCio::SetActionSource(QByteArrayView text)
{
    const LineView value(text);
    const char first = value.at(0);
    // The first character is the output's row digit and the code starts two characters later; for
    // example, "2,5" puts item 5, the internal temperature source, in row 2.
    if (first < '0' || first > '9')
        return;
    const int code = kit::leadingInt(value.from(2));
    // A code the source list has no item for leaves the cell as it is.
    if (!kit::isRow(code, kSourceCount))
        return;
    kit::setCell(*m_list, first - '0', kColSource, itemText(kCboSource, code));
}

void CPageCio::SetLinkTypes(QByteArrayView text)
{
    const LineView value(text);
    const auto type = [&](int i) {
        const char c = value.at(i);
        // Characters 0 to 3 are the alarm types of outputs 0 to 3 and characters 4 to 7 their
        // restore types; any character outside 0 to 7 shows as type 7.
        return c >= '0' && c <= '7' ? c - '0' : kLinkTypeCount - 1;
    };
    for (int r = 0; r < kOutputCount; ++r) {
        kit::setCell(*m_list, r, kColAlarm, itemText(kCboAlarmAction, type(r)));
        kit::setCell(*m_list, r, kColRestore, itemText(kCboRestoreAction, type(r + kOutputCount)));
    }
}

int CPageCio::CellValue(int row, int column) const
{
    // For example, a cell reading "05: " plus text gives 5.
    return kit::cellNumber(m_list->GetItemText(row, column));
}

void CPageCio::blankTable()
{
    // Columns 1 to 3 of every row are blanked, and the cleared pulse time and boxes are pushed
    // back into the controls.
    kit::blank(*m_list, kColAlarm, kColSource, 0, kOutputCount - 1);
    m_strPulseTime.clear();
    m_bDisarmInterlock = 0;
    m_bUrgentInterlock = 0;
    UpdateData(false);
}

void CPageCio::ResetControls()
{
    blankTable();
}

void CPageCio::Reload()
{
    blankTable();
    // The routed answers to the two dumps refill the table, the pulse time and the boxes.
    m_sender.Write(wire::format("%%DUMP_GPIO\r"));
    m_sender.Write(wire::format("%%DUMP_SYS\r"));
}

void CPageCio::OnSave()
{
    // The page is marked busy before the block goes out, and the reload afterwards shows what the
    // device kept.
    m_sender.PostPageBusy();
    WriteSettings(0, nullptr);
    Reload();
}

AckResult CPageCio::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds)
{
    return m_sender.SendLine(toFile, line, file, waitRounds);
}

void CPageCio::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    // When the block does not open, nothing is written to the device or the file.
    if (!block)
        return;
    // Rows keep their output through a heading-click sort, so row r is output r here.
    QByteArray types = wire::format("%%IOOC");
    for (int column : { kColAlarm, kColRestore }) {
        for (int r = 0; r < kOutputCount; ++r)
            types += wire::format("%d", CellValue(r, column));
    }
    types += wire::format("\r");
    block.Line(types);
    // Each source is read as its line goes: an answer meanwhile may have changed it.
    for (int r = 0; r < kOutputCount; ++r)
        block.Line(wire::format("%%IOOA%d,%d\r", r, CellValue(r, kColSource)));
    // The pulse time goes out as the text in the edit, without checks.
    block.Line(wire::format("%%IOPO%s\r", m_strPulseTime));
    block.Commit();
}

void CPageCio::ExportScript(CStdioFile& file)
{
    // The comment line heads the script section before the setting block.
    SendLine(1, wire::format("\r\n//Page Interlock actions\r\n"), &file, 0);
    WriteSettings(1, &file);
}

void CPageCio::OnDblclkList()
{
    PostCommand(kEditRow);
}

void CPageCio::OnEditRow()
{
    m_rows->withRow(m_sender, kOutputCount, [this](int r) {
        CSetupCio dlg(this);
        dlg.m_nAlarmAction = CellValue(r, kColAlarm);
        dlg.m_nRestoreAction = CellValue(r, kColRestore);
        dlg.m_nSource = CellValue(r, kColSource);
        if (dlg.DoModal() != IDOK)
            return;
        // The cells change before anything is sent, so they show the choice whether or not the
        // device takes it.
        m_list->SetItemText(r, kColAlarm, itemText(kCboAlarmAction, dlg.m_nAlarmAction));
        m_list->SetItemText(r, kColRestore, itemText(kCboRestoreAction, dlg.m_nRestoreAction));
        m_list->SetItemText(r, kColSource, itemText(kCboSource, dlg.m_nSource));
        // Each setting goes as its own command without waiting, in the per-output form rather than
        // the block's "%IOOC" line.
        SendLine(0, wire::format("%%IOOCA%d,%d\r", r, dlg.m_nAlarmAction), nullptr, 0);
        SendLine(0, wire::format("%%IOOCR%d,%d\r", r, dlg.m_nRestoreAction), nullptr, 0);
        SendLine(0, wire::format("%%IOOA%d,%d\r", r, dlg.m_nSource), nullptr, 0);
    });
}

void CPageCio::OnDisarmCheck()
{
    UpdateData(true);
    // The two boxes exclude each other, but only the control is unchecked; its member keeps its
    // value until the next exchange.
    if (m_bDisarmInterlock)
        CheckDlgButton(kChkUrgent, 0);
}

void CPageCio::OnUrgentCheck()
{
    UpdateData(true);
    if (m_bUrgentInterlock)
        CheckDlgButton(kChkDisarm, 0);
}

int CPageCio::GetScrollTarget(int orientation, int code, int track) const
{
    // This only computes the position and does not move the form.
    return io::scrollRequestPosition(m_scroller.bar(orientation), code, track);
}

void CPageCio::ScrollStep(int orientation, int code, int track)
{
    m_scroller.scroll(orientation, code, track);
}

GWX_REGISTER_PAGE(CPageCio, PageId::Cio)
