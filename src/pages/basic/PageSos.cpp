/*
 * Builds the SOS page: the SOS numbers, the alarm-behaviour boxes, an alarm output with its pulse
 * and type, one-row SMS and ring mask grids over the control phones, and an alarm text. Device
 * lines arrive through OnRoute. C27 lines go to ParseLine, which sets the controls of the matching
 * "$SSOS_" record, and C28 lines set one number row. Save reads the controls into members through
 * data exchange and takes the masks back from the grids. It then sends the whole block through
 * m_sender and reloads. ExportScript writes the same block into a file, with the numbers added as
 * file-only lines.
 */
#include "pages/basic/PageSos.h"

#include "app/PageRegistry.h"
#include "link/IniFile.h"
#include "link/LineView.h"
#include "link/TextCoding.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "platform/StdioFile.h"
#include "ui/InputPhone.h"
#include "ui/XListCtrl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

using P = CPageSos;
using kit::Kind;

// Captions and mask headings are looked up under this language-file section.
constexpr const char* kSection = "PageRFZone";
constexpr int kContentWidth = 760;

// The combo index is what WriteSettings sends, so OC_PULSE is type 0.
constexpr const char* kOcTypes[] = { "OC_PULSE", "OC_ON", "OC_OFF" };

constexpr kit::Control kControls[] = {
    { .id = P::kChkSosSound, .kind = Kind::Check, .key = "LIST0C5" },
    { .id = P::kChkSosSms, .kind = Kind::Check, .key = "LIST0C7" },
    { .id = P::kChkSosCall, .kind = Kind::Check, .key = "LIST0C8" },
    { .id = P::kChk24HourSound, .kind = Kind::Check, .key = "LIST0C16" },
    { .id = P::kChkSosInterlock, .kind = Kind::Check, .key = "LIST0C9" },
    { .id = P::kLabelAlarmOutput, .kind = Kind::Label, .key = "LIST0C11", .buddy = P::kComboAlarmOutput },
    { .id = P::kComboAlarmOutput, .kind = Kind::Combo },
    { .id = P::kLabelOcPulse, .kind = Kind::Label, .key = "OCPULSE", .buddy = P::kEditOcPulse },
    { .id = P::kEditOcPulse, .kind = Kind::Edit },
    { .id = P::kLabelOcType, .kind = Kind::Label, .key = "LIST0C17", .buddy = P::kComboOcType },
    { .id = P::kComboOcType, .kind = Kind::Combo, .section = "SYSCHAR", .items = kOcTypes },
    { .id = P::kEditAlarmSms, .kind = Kind::MultiLineEdit },
    { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
    { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
};

constexpr int kNumberImages[] = { P::kIconNumber };
// Holds kPhoneCount + 1 widths, because buildMaskList reads one for each column from 0 to
// kPhoneCount.
constexpr int kMaskWidths[] = { 60, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30 };

kit::TableSpec numberTable()
{
    // Static so that the pointer held by the returned spec stays valid after the function returns.
    static constexpr kit::Column columns[] = { { "LISTC0", 120 }, { "SOS_NUM", 160 } };
    // Headings come from PageCSPhone, the same section the control-phone page uses.
    return { .section = "PageCSPhone",
        .columns = columns,
        .rows = P::kNumberRows,
        .rowPrefixKey = "NO_X",
        .rowPrefixSection = "SYSCHAR",
        .images = kNumberImages,
        .rowImage = 0,
        .gridLines = false };
}

// A one-row phone mask grid: column 0 headed by the page's key, then Cs0 to Cs9.
void buildMaskList(CXListCtrl& list, CIniFile& ini, const char* headingKey, const QString& rowLabel)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    {
        // The batch lives only inside this block, so it has ended before setFixedHeight measures
        // the grid.
        const CListCtrl::ColumnBatch batch(list);
        list.InsertColumn(0, ini.GetString(QString::fromLatin1(headingKey), QString::fromLatin1(kSection)), LVCFMT_LEFT,
            kMaskWidths[0]);
        for (int k = 1; k <= P::kPhoneCount; ++k)
            list.InsertColumn(k, QStringLiteral("Cs%1").arg(k - 1), LVCFMT_LEFT, kMaskWidths[k]);
        // One row, labelled like the first number row.
        list.InsertItem(0, rowLabel);
    }
    list.setFixedHeight(
        list.horizontalHeader()->sizeHint().height() + list.verticalHeader()->length() + 2 * list.frameWidth() + 20);
}

} // namespace

CPageSos::CPageSos()
    : m_sender(*this)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnSave })
{
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    m_listNumber = RegisterControl(kList, new CListCtrl(m_frame.body()));
    m_listSmsMask = RegisterControl(kListSmsMask, new CXListCtrl(m_frame.body()));
    m_listRingMask = RegisterControl(kListRingMask, new CXListCtrl(m_frame.body()));

    auto* options = new QGridLayout;
    int row = 0;
    // The five boxes span both grid columns; each label and field pair below shares a row.
    for (int id : { kChkSosSound, kChkSosSms, kChkSosCall, kChk24HourSound, kChkSosInterlock })
        options->addWidget(GetDlgItem(id), row++, 0, 1, 2);
    for (auto [label, field] : { std::pair { kLabelAlarmOutput, kComboAlarmOutput },
             std::pair { kLabelOcType, kComboOcType }, std::pair { kLabelOcPulse, kEditOcPulse } }) {
        options->addWidget(GetDlgItem(label), row, 0);
        options->addWidget(GetDlgItem(field), row++, 1);
    }
    auto* column = new QVBoxLayout(m_frame.body());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_listNumber);
    column->addLayout(options);
    column->addWidget(m_listSmsMask);
    column->addWidget(m_listRingMask);
    column->addWidget(GetDlgItem(kEditAlarmSms));
    column->addStretch(1);
    m_frame.setMaximumContentWidth(kContentWidth);

    m_rows = new kit::RowCommands(*this, *m_listNumber);
    MapCommand(pagectl::kRowEdit, &CPageSos::OnEditNumber);
    MapCommand(kBtnSave, &CPageSos::OnSave);
    MapCommand(kBtnReload, &CPageSos::Reload);
}

bool CPageSos::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The page keeps no reader of its own.
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::buildTable(*m_listNumber, ini, numberTable());
    m_listNumber->setFixedHeight(m_listNumber->horizontalHeader()->sizeHint().height()
        + m_listNumber->verticalHeader()->length() + 2 * m_listNumber->frameWidth() + 20);
    kit::loadCaptions(*this, ini, kControls, kSection);
    kit::clear(*this, kComboOcType);
    // The output list is LINKDO0 to LINKDO(kNoOutput - 1), then NC at index kNoOutput.
    const QString output = ini.GetString(QStringLiteral("LINKDO"), QStringLiteral("SYSCHAR"));
    QStringList outputs;
    for (int n = 0; n < kNoOutput; ++n)
        outputs << output + QString::number(n);
    outputs << ini.GetString(QStringLiteral("NC"), QStringLiteral("SYSCHAR"));
    auto* alarmOutput = GetDlgItemAs<QComboBox>(kComboAlarmOutput);
    alarmOutput->clear();
    alarmOutput->addItems(outputs);
    // Nothing is selected until the device reports an output.
    alarmOutput->setCurrentIndex(-1);
    const QString rowLabel = kit::rowLabel(ini, numberTable(), 0);
    buildMaskList(*m_listSmsMask, ini, "LIST0C7", rowLabel);
    buildMaskList(*m_listRingMask, ini, "LIST0C8", rowLabel);
    showMasks();
    m_listNumber->setAccessibleName(m_listNumber->GetColumnHeading(1));
    m_listSmsMask->setAccessibleName(m_listSmsMask->GetColumnHeading(0));
    m_listRingMask->setAccessibleName(m_listRingMask->GetColumnHeading(0));
    SetDlgItemAccessibleName(kEditAlarmSms, QStringLiteral("SOS alarm text"));
    SetDlgItemText(kGroup, QStringLiteral("SOS"));
    return true;
}

void CPageSos::DoDataExchange(DataExchange& dx)
{
    // The masks are not exchanged here; WriteSettings reads them straight from the grids.
    dx.check(kChkSosSound, m_bSosSound);
    dx.check(kChkSosSms, m_bSosSms);
    dx.check(kChkSosCall, m_bSosCall);
    dx.check(kChk24HourSound, m_b24HourSound);
    dx.check(kChkSosInterlock, m_bSosInterlock);
    dx.comboIndex(kComboOcType, m_nOcType);
    dx.text(kEditOcPulse, m_strOcPulse);
    dx.comboIndex(kComboAlarmOutput, m_nAlarmOutput);
    dx.multiLineText(kEditAlarmSms, m_strAlarmSms);
}

void CPageSos::showMasks()
{
    kit::showMask(*m_listSmsMask, 0, m_dwSmsMask, 1, kPhoneCount);
    kit::showMask(*m_listRingMask, 0, m_dwRingMask, 1, kPhoneCount);
}

void CPageSos::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    // A C27 text is a whole "$SSOS_" line; a C28 text is the number for row index.
    if (row == RouteRow::C27)
        ParseLine(text);
    else if (row == RouteRow::C28)
        SetSosNumber(index, text);
}

void CPageSos::ParseLine(QByteArrayView line)
{
    const LineView view(line);
    // Each offset passed to from() equals the length of its key, so the value starts right after
    // it: "$SSOS_FLAG" has 10 characters.
    if (view.has("$SSOS_FLAG")) {
        QByteArray flags, f2, f3, f4;
        // Only the first field holds the flag bits.
        SplitFields4(view.from(10), flags, 32, f2, 32, f3, 32, f4, 32);
        // For example, 0x183 checks sound (0x1), SMS (0x2), call (0x80) and 24-hour sound (0x100),
        // and leaves interlock (0x40) unchecked.
        const quint32 value = HexToDword(flags);
        CheckDlgButton(kChkSosSound, value & 0x1 ? 1 : 0);
        CheckDlgButton(kChkSosSms, value & 0x2 ? 1 : 0);
        CheckDlgButton(kChkSosCall, value & 0x80 ? 1 : 0);
        CheckDlgButton(kChk24HourSound, value & 0x100 ? 1 : 0);
        CheckDlgButton(kChkSosInterlock, value & 0x40 ? 1 : 0);
    } else if (view.has("$SSOS_RINGMASK")) {
        // At most 8 hex digits are read, the width of a 32-bit mask.
        m_dwRingMask = HexToDword(view.from(14).first(qMin<qsizetype>(8, view.from(14).size())));
        kit::showMask(*m_listRingMask, 0, m_dwRingMask, 1, kPhoneCount);
    } else if (view.has("$SSOS_SMSMASK")) {
        m_dwSmsMask = HexToDword(view.from(13).first(qMin<qsizetype>(8, view.from(13).size())));
        kit::showMask(*m_listSmsMask, 0, m_dwSmsMask, 1, kPhoneCount);
    } else if (view.has("$SSOS_ALARMOC")) {
        const int n = kit::leadingInt(view.from(13));
        // Any number above kNoOutput selects the NC entry.
        ComboSetCurSel(kComboAlarmOutput, n > kNoOutput ? kNoOutput : n);
    } else if (view.has("$SSOS_OCPULSE")) {
        SetDlgItemText(kEditOcPulse, wire::decode(view.from(13)));
    } else if (view.has("$SSOS_OCTYPE")) {
        ComboSetCurSel(kComboOcType, kit::leadingInt(view.from(12)));
    } else if (view.has("$SSOS_SMS")) {
        SetDlgItemText(kEditAlarmSms, wire::decode(view.from(9), wire::Coding::Name));
    }
}

void CPageSos::SetSosNumber(int row, QByteArrayView text)
{
    const LineView value(text);
    const char first = value.at(0);
    if ((first >= '0' && first <= '9') || first == '+')
        kit::setCell(*m_listNumber, row, 1, wire::decode(value.text()));
}

void CPageSos::ResetControls()
{
    kit::blank(*m_listNumber, 1, 1);
    m_dwSmsMask = 0;
    m_dwRingMask = 0;
    // The members are zeroed first, so the grids are redrawn empty.
    showMasks();
    kit::uncheck(*this, { kChkSosSound, kChkSosSms, kChkSosCall, kChk24HourSound, kChkSosInterlock });
    kit::clearSelection(*this, { kComboAlarmOutput });
    kit::clearText(*this, { kEditAlarmSms });
}

void CPageSos::Reload()
{
    ResetControls();
    // Both dumps are asked for, because the number rows come from the phone dump.
    m_sender.Write(wire::format("%%DUMP_PHONE\r%%DUMP_SOS\r"));
}

void CPageSos::OnEditNumber()
{
    m_rows->withRow(m_sender, kNumberRows, [this](int r) {
        CInputPhone dlg(this);
        dlg.m_strPhone = m_listNumber->GetItemText(r, 1);
        // An SOS number has no name or abilities; only the number is sent.
        dlg.m_bHideAbilities = 1;
        if (dlg.DoModal() != IDOK)
            return;
        UpdateData(true);
        SendLine(0, wire::format("%%SOS%d%s\r", r, dlg.m_strPhone), nullptr, 3000);
        Reload();
    });
}

void CPageSos::OnSave()
{
    WriteSettings(0, nullptr);
    Reload();
}

void CPageSos::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    // If the block cannot start, nothing is sent or written.
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    block.Line(wire::format("%%SOSSOUND%d\r", m_bSosSound ? 1 : 0));
    block.Line(wire::format("%%SOSSMS%d\r", m_bSosSms ? 1 : 0));
    block.Line(wire::format("%%SOSCALL%d\r", m_bSosCall ? 1 : 0));
    block.Line(wire::format("%%SOS24HOURSSOUND%d\r", m_b24HourSound ? 1 : 0));
    block.Line(wire::format("%%SOSILOCK%d\r", m_bSosInterlock ? 1 : 0));
    block.Line(wire::format("%%SOSAOCTYPE%d\r", m_nOcType));
    block.Line(wire::format("%%SOSOCPULSE%s\r", m_strOcPulse));
    block.Line(wire::format("%%SOSAOC%d\r", m_nAlarmOutput));
    // Read back at save time so that clicks in the grids are saved and the members match them.
    m_dwSmsMask = kit::readMask(*m_listSmsMask, 0, 1, kPhoneCount);
    m_dwRingMask = kit::readMask(*m_listRingMask, 0, 1, kPhoneCount);
    // Eight zero-padded hex digits: phones 0 and 2 give "00000005".
    block.Line(wire::format("%%SOSSMSMASK%8.8x\r", m_dwSmsMask));
    block.Line(wire::format("%%SOSRINGMASK%8.8x\r", m_dwRingMask));
    // Line breaks of the text travel only as UCS-2 code units.
    block.Line(wire::format("%%SOSALARMSMS%s\r\n", wire::name(m_strAlarmSms)));
    // The number lines go only into a script; on the device they change one row at a time through
    // OnEditNumber.
    for (int r = 0; r < m_listNumber->GetItemCount(); ++r)
        block.FileOnly(wire::format("%%SOS%d%s\r\n", r, m_listNumber->GetItemText(r, 1)));
    block.Commit();
}

AckResult CPageSos::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageSos::ExportScript(CStdioFile& file)
{
    // The heading comes first, then the block in file mode.
    kit::PageSender::WriteScript(file, wire::format("\r\n//Page SOS\r\n"));
    WriteSettings(1, &file);
}

// Registers the page under PageId::Sos so the application can create it.
GWX_REGISTER_PAGE(CPageSos, PageId::Sos)
