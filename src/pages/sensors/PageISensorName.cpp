/*
 * Keeps a two-column list of sensor names, filled only from device answers, and a restore-message
 * box. OnRoute passes row R3 lines to ParseLine, which writes name cells through SetNames or sets
 * the box. A click on the box sends its state at once if a transaction opens; otherwise the click
 * is undone. Editing a row sends that row's name, then a request that reads all names back.
 * ResetControls clears only the box.
 */
#include "pages/sensors/PageISensorName.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "ui/InputSms.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{

using P = CPageISensorName;

// Section for the column captions, the box caption and the page title.
constexpr const char* kSection = "PageISNName";

constexpr kit::Control kControls[] = {
    { .id = P::kChkRestoreSms, .kind = kit::Kind::Check, .key = "RSMSEN" },
};

// Caption keys and pixel widths. OnInitDialog sizes the list to exactly these two columns.
constexpr kit::Column kColumns[] = { { "LISTC0", 60 }, { "LISTC1", 300 } };
constexpr int kImages[] = { P::kIconSensor };
constexpr kit::TableSpec kTable {
    .section = kSection,
    .columns = kColumns,
    .rows = 0,
    .images = kImages,
    .gridLines = false,
};

} // namespace

CPageISensorName::CPageISensorName()
    : m_sender(*this, kSendRounds)
    , m_frame(*this, kGroup, kIconPage, {})
{
    kit::createControls(*this, m_frame.body(), kControls);
    m_listNames = RegisterControl(kList, new CListCtrl(m_frame.body()));
    m_chkRestoreSms = GetDlgItemAs<QCheckBox>(kChkRestoreSms);
    // The stretch keeps the list at its fixed width on the left, and the box sits below both.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_listNames);
    row->addStretch(1);
    auto* column = new QVBoxLayout(m_frame.body());
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row, 1);
    column->addWidget(m_chkRestoreSms);
    m_frame.placeButtons();

    // RowCommands drives the row-edit command on this list, which is mapped to OnEditName.
    m_rows = new kit::RowCommands(*this, *m_listNames);
    MapCommand(pagectl::kRowEdit, &CPageISensorName::OnEditName);
    // A click by the user, never a change an answer makes.
    MapCommand(kChkRestoreSms, &CPageISensorName::OnClickRsms);
}

bool CPageISensorName::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::buildTable(*m_listNames, m_ini, kTable);
    m_listNames->SetExtendedStyle(m_listNames->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    // A 1-pixel frame with columns of 60 and 300 gives 2 + 360 + 24 = 386.
    m_listNames->setFixedWidth(
        2 * m_listNames->frameWidth() + m_listNames->GetColumnWidth(0) + m_listNames->GetColumnWidth(1) + 24);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    // The group title is set first because the list's accessible name is read back from it.
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("TITLE"), QString::fromLatin1(kSection)));
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    return true;
}

void CPageISensorName::DoDataExchange(DataExchange& dx)
{
    dx.check(kChkRestoreSms, m_bRestoreSms);
}

void CPageISensorName::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    // Other rows are ignored, as is index.
    if (row == RouteRow::R3)
        ParseLine(text);
}

void CPageISensorName::ParseLine(QByteArrayView line)
{
    const LineView view(line);
    // $ISNAME goes to column 1 decoded as names, and $ISLCDNAME to column 2 as plain text. For
    // $ISRSMSEN, isOne(10) reads the character just after "$ISRSMSEN " when the key opens the
    // line.
    if (view.has("$ISNAME"))
        SetNames(line, 1, true);
    else if (view.has("$ISLCDNAME"))
        SetNames(line, 2, false);
    else if (view.has("$ISRSMSEN"))
        CheckDlgButton(kChkRestoreSms, view.isOne(10) ? 1 : 0);
}

void CPageISensorName::SetNames(QByteArrayView line, int column, bool decode)
{
    const LineView view(line);
    for (qsizetype i = 1; i < view.size(); ++i) {
        // Any character from '0' up counts as a row digit. "$ISNAME 3: Pump" puts the text from
        // two characters after the colon into row 3, and every qualifying colon in the line acts.
        if (view.at(i) != ':' || view.at(i - 1) < '0')
            continue;
        const int row = view.at(i - 1) - '0';
        const QString name = wire::decode(view.from(i + 2), decode ? wire::Coding::Name : wire::Coding::Plain);
        // A row the list does not have, or a column it does not have, changes nothing.
        kit::setCell(*m_listNames, row, column, name);
    }
}

void CPageISensorName::ResetControls()
{
    // The names stay as they are.
    kit::uncheck(*this, { kChkRestoreSms });
}

AckResult CPageISensorName::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageISensorName::OnClickRsms()
{
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction) {
        // Nothing was sent: the box goes back to what the device was last told.
        m_chkRestoreSms->setChecked(!m_chkRestoreSms->isChecked());
        return;
    }
    // Reads the box after the click has toggled it, so the sent value is its new state.
    UpdateData(true);
    SendLine(0, wire::format("%%ISENSORRSMS%d\r", m_bRestoreSms ? 1 : 0), nullptr, 0);
}

void CPageISensorName::OnEditName()
{
    // The cap keeps r to at most 9, the highest row a one-digit answer can name; %2.2d prints row
    // 3 as "03".
    m_rows->withRow(m_sender, std::min(m_listNames->GetItemCount(), int(kMaxRows)), [this](int r) {
        CInputSms dlg(this);
        dlg.m_strTitle = m_strEditTitle;
        dlg.m_strExtraLabel = m_strExtraLabel;
        dlg.m_bShowExtra = 0;
        dlg.m_strText = m_listNames->GetItemText(r, 1);
        dlg.m_strExtra = m_listNames->GetItemText(r, 2);
        if (dlg.DoModal() != IDOK)
            return;
        // The cell is not written here: the names come back in the read.
        SendLine(0, wire::format("%%E%2.2d%s\r\n", r, wire::name(dlg.m_strText)), nullptr, 0);
        // The box is cleared so that the reread's $ISRSMSEN answer sets it again.
        kit::uncheck(*this, { kChkRestoreSms });
        // The dump request refills the list from the device.
        SendLine(0, wire::format("%%E99?\r%%DUMP_ISENSORNAME\r"), nullptr, 0);
    });
}

// Registers the page under PageId::ISensorName.
GWX_REGISTER_PAGE(CPageISensorName, PageId::ISensorName)
