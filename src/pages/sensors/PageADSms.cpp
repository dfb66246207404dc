/*
 * Shows the four analog inputs' alarm and return-to-normal texts in an eight-row table, with four
 * option controls below. The device's "$SMS" texts arrive through OnRoute and SetSmsText, and the
 * options through ParseLine. Reload blanks everything and asks for both dumps. Editing a row sends
 * that one text and dumps the stored texts again. Save sends the four options in one device
 * transaction and then reloads.
 */
#include "pages/sensors/PageADSms.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Wire.h"
#include "ui/InputSms.h"
#include "ui/ListCtrl.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace
{

using P = CPageADSms;
constexpr const char* kSection = "PageADSms";

constexpr kit::Control kControls[] = {
    { .id = P::kGroup, .kind = kit::Kind::Group, .key = "PAGE_ADCSMS", .section = "TABS" },
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = P::kBtnSave, .kind = kit::Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
    { .id = P::kChkSmsHead, .kind = kit::Kind::Check, .key = "SMSHEAD" },
    { .id = P::kChkDisconnSms, .kind = kit::Kind::Check, .key = "DISCONNSMS" },
    { .id = P::kLabelDisconnTimer, .kind = kit::Kind::Label, .key = "DISCONNSMSTIMER", .buddy = P::kEditDisconnTimer },
    { .id = P::kEditDisconnTimer, .kind = kit::Kind::Edit },
    { .id = P::kChkSmsMemo, .kind = kit::Kind::Check, .key = "SMSMEMO" },
};

} // namespace

CPageADSms::CPageADSms()
    : m_sender(*this, kDefaultWaitRounds)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnSave })
{
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    m_list = RegisterControl(kList, new CListCtrl(m_frame.body()));
    m_list->SetSingleSelection(true);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_list);
    row->addStretch(1);
    auto* body = new QVBoxLayout(m_frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(row);
    body->addLayout(kit::formLayout(*this, kControls));
    body->addStretch(1);

    m_rows = new kit::RowCommands(*this, *m_list);
    MapCommand(pagectl::kRowEdit, &CPageADSms::OnEditText);
    MapCommand(kBtnSave, &CPageADSms::OnSave);
    MapCommand(kBtnReload, &CPageADSms::Reload);
    // A click only takes the boxes into the members.
    MapCommand(kChkSmsHead, [this] { UpdateData(true); });
    MapCommand(kChkDisconnSms, [this] { UpdateData(true); });
}

bool CPageADSms::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    // The alarm rows and the return-to-normal rows carry different pictures.
    m_list->SetImageList({ kit::icon(kIconAlarm), kit::icon(kIconNormal) });
    m_list->InsertColumn(0, m_ini.GetString(QStringLiteral("LISTC0"), QString::fromLatin1(kSection)), LVCFMT_LEFT, 120);
    m_list->InsertColumn(1, m_ini.GetString(QStringLiteral("LISTC1"), QString::fromLatin1(kSection)), LVCFMT_LEFT, 260);
    const QString prefix = m_ini.GetString(QStringLiteral("NO_X"), QStringLiteral("SYSCHAR"));
    for (int r = 0; r < kRowCount; ++r)
        m_list->InsertItem(r, QStringLiteral("%1%2").arg(prefix).arg(r % 4), r < 4 ? 0 : 1);
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    // Width and height are summed from the headers, columns, rows and frames, plus 2 pixels, so
    // the table is fixed to the size of its content.
    int width = 2 * m_list->frameWidth() + m_list->verticalHeader()->width();
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        width += m_list->GetColumnWidth(c);
    m_list->setFixedSize(width + 2,
        m_list->horizontalHeader()->sizeHint().height() + m_list->verticalHeader()->length() + 2 * m_list->frameWidth()
            + 2);
    return true;
}

void CPageADSms::DoDataExchange(DataExchange& dx)
{
    dx.check(kChkSmsHead, m_bSmsHead);
    dx.check(kChkDisconnSms, m_bDisconnSms);
    dx.text(kEditDisconnTimer, m_strDisconnTimer);
    dx.check(kChkSmsMemo, m_bSmsMemo);
}

void CPageADSms::ParseLine(QByteArrayView line)
{
    // Each value sits one byte past its key, after a separator: "$AINSMH" has seven bytes and its
    // flag is at 8, and "$AINDISCONNSMSTO" has sixteen and its text starts at 17.
    const LineView view(line);
    // "$AINDISCONNSMSTO" holds "$AINDISCONNSMS": it is tested first.
    if (view.has("$AINSMH"))
        CheckDlgButton(kChkSmsHead, view.isOne(8) ? 1 : 0);
    else if (view.has("$AINDISCONNSMSTO"))
        SetDlgItemText(kEditDisconnTimer, wire::decode(view.from(17)));
    else if (view.has("$AINDISCONNSMS"))
        CheckDlgButton(kChkDisconnSms, view.isOne(15) ? 1 : 0);
    else if (view.has("$AINSMS_MEMO"))
        CheckDlgButton(kChkSmsMemo, view.isOne(13) ? 1 : 0);
}

void CPageADSms::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    // Only the "$SMS" row is taken; the index is not used.
    if (row == RouteRow::C52)
        SetSmsText(text);
}

void CPageADSms::SetSmsText(QByteArrayView text)
{
    // Example: a value starting with 9 is text 9, which is row 1 (9 - kFirstText). Numbers below 8
    // or from 16 on, and values with no leading number, are ignored.
    const auto indexed = kit::leadingIndex(LineView(text).text());
    if (!indexed || indexed->index < kFirstText || indexed->index >= kFirstText + kRowCount)
        return;
    kit::setCell(*m_list, indexed->index - kFirstText, 1, wire::decode(indexed->rest, wire::Coding::Name));
}

void CPageADSms::ResetControls()
{
    // Only column 1 of the eight rows is blanked, so the row labels stay; the options are cleared
    // too.
    kit::blank(*m_list, 1, 1, 0, kRowCount - 1);
    kit::uncheck(*this, { kChkSmsHead, kChkDisconnSms });
    kit::clearText(*this, { kEditDisconnTimer });
    kit::uncheck(*this, { kChkSmsMemo });
}

void CPageADSms::Reload()
{
    // Blanking first leaves empty any row the dumps do not answer.
    ResetControls();
    // Both requests in one write; the answers may fill the page while this waits.
    SendLine(0, wire::format("%%DUMP_ADS\r%%DUMP_ROMSMS\r"), nullptr, 0);
}

void CPageADSms::OnSave()
{
    // Takes the boxes and the timer edit into the members the commands are formatted from.
    UpdateData(true);
    {
        // No frame: each option is a command of its own, but one operation of the page.
        const DeviceTransaction transaction = m_sender.Transaction();
        // When no transaction can be had nothing is sent, but the page is still reloaded. The
        // braces end the transaction before Reload sends.
        if (transaction) {
            // The timer goes as typed, and the three switches go as 0 or 1.
            SendLine(0, wire::format("%%AINDISCONNSMSTO%s\r", m_strDisconnTimer), nullptr, 0);
            SendLine(0, wire::format("%%AINDISCONNSMS%d\r", m_bDisconnSms ? 1 : 0), nullptr, 0);
            SendLine(0, wire::format("%%ADSMSHEADEN%d\r", m_bSmsHead ? 1 : 0), nullptr, 0);
            SendLine(0, wire::format("%%AINMEMOSMS%d\r", m_bSmsMemo ? 1 : 0), nullptr, 0);
        }
    }
    Reload();
}

AckResult CPageADSms::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageADSms::OnEditText()
{
    UpdateData(true);
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        CInputSms dlg(this);
        dlg.m_strExtraLabel = m_ini.GetString(QStringLiteral("AD_UNIT"), QString::fromLatin1(kSection));
        // The unit follows the first "#" that does not open the text; the return rows
        // hide the unit field but carry a unit the cell already has.
        const QString cell = m_list->GetItemText(r, 1);
        // Example: "Too hot#C" splits into "Too hot" and the unit "C". A cell with no "#", or one
        // starting with "#", goes whole into the text.
        const qsizetype hash = cell.indexOf(QLatin1Char('#'));
        if (hash > 0) {
            dlg.m_strText = cell.left(hash);
            dlg.m_strExtra = cell.mid(hash + 1);
        } else {
            dlg.m_strText = cell;
        }
        dlg.m_bShowExtra = r < 4 ? 1 : 0;
        if (dlg.DoModal() != IDOK)
            return;
        // An empty unit adds nothing; otherwise the unit goes back with its "#".
        const QString unit = dlg.m_strExtra.isEmpty() ? QString() : QStringLiteral("#") + dlg.m_strExtra;
        // With UCS-2 the two parts are coded apart, so the "#" goes as hex digits too.
        SendLine(0, wire::format("%%S%2.2d%s%s\r\n", r + kFirstText, wire::name(dlg.m_strText), wire::name(unit)),
            nullptr, 0);
        // The cell is filled again by the device's answers.
        ResetControls();
        // For row 5 the text went as "%S13"; the stored texts are dumped again to refill the
        // table.
        SendLine(0, wire::format("%%DUMP_ROMSMS\r"), nullptr, 0);
    });
}

GWX_REGISTER_PAGE(CPageADSms, PageId::ADSms)
