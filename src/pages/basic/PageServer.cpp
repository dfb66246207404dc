/*
 * Builds the control-phone page and moves its data between the device and the list. The
 * constructor creates the controls, lays them out in one column and maps the commands.
 * OnInitDialog then loads captions and the table from the language file into m_ini, and rowLabel
 * reads from it later. Device answers arrive through OnRoute, which writes number or name cells by
 * row index. Edits and deletes send their lines at once through m_sender and then call Reload, so
 * the list is refilled from the device's answers, not from the dialog's values.
 */
#include "pages/basic/PageServer.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "platform/StdioFile.h"
#include "ui/InputPhone.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Captions, list headings and row labels are looked up under this language-file section.
constexpr const char* kSection = "PageCSPhone";

constexpr kit::Control kControls[] = {
    { .id = CPageServer::kGroup, .kind = kit::Kind::Group, .key = "Title" },
    { .id = CPageServer::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = CPageServer::kLabelImei, .kind = kit::Kind::Label, .fixed = "IMEI Code", .buddy = CPageServer::kEditImei },
    { .id = CPageServer::kEditImei, .kind = kit::Kind::ReadOnlyEdit },
    { .id = CPageServer::kChkPwdRebind, .kind = kit::Kind::Check, .key = "REBINDCS" },
};

// The list: the row label, the number, and the name (present, not shown).
constexpr int kColumnWidths[] = { 60, 160, 0 };
// Image 0 marks every row and image 1 marks the first row, as rowImage and firstRowImage below
// select.
constexpr int kPhoneImages[] = { CPageServer::kIconPhone, CPageServer::kIconFirstPhone };
// Ten rows, with headings found through the pattern "LISTC%d" and row labels prefixed by the NO_X
// string of SYSCHAR; the zero width keeps the name column out of sight.
constexpr kit::TableSpec kTable {
    .section = kSection,
    .headingPattern = "LISTC%d",
    .widths = kColumnWidths,
    .rows = CPageServer::kPhoneCount,
    .rowPrefixKey = "NO_X",
    .rowPrefixSection = "SYSCHAR",
    .images = kPhoneImages,
    .rowImage = 0,
    .firstRowImage = 1,
    .gridLines = false,
};
// The widest the page's column of controls grows.
constexpr int kColumnWidth = 440;

} // namespace

// The sender ignores the file branch, so SendLine never writes to a script; ExportScript writes
// its lines itself.
CPageServer::CPageServer()
    : m_sender(*this, kDefaultWaitRounds, kit::PageSender::FileBranch::Ignore)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload })
{
    // The controls must exist before the GetDlgItemAs lookups below can find them by id.
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    m_listPhones = RegisterControl(kList, new CListCtrl(m_frame.body()));
    m_editImei = GetDlgItemAs<QLineEdit>(kEditImei);
    m_chkPwdRebind = GetDlgItemAs<QCheckBox>(kChkPwdRebind);

    auto* imei = new QHBoxLayout;
    imei->addWidget(GetDlgItem(kLabelImei));
    imei->addWidget(m_editImei, 1);
    auto* column = new QVBoxLayout(m_frame.body());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_listPhones);
    column->addLayout(imei);
    column->addWidget(m_chkPwdRebind);
    column->addStretch(1);
    // The list's columns have fixed widths, so the page keeps to a column of its own
    // rather than stretching across a wide window.
    m_frame.setMaximumContentWidth(kColumnWidth);

    // Row commands act on the list's rows; edit and delete both run on the row the user picked.
    m_rows = new kit::RowCommands(*this, *m_listPhones);
    MapCommand(pagectl::kRowEdit, &CPageServer::OnEditPhone);
    MapCommand(pagectl::kRowDelete, &CPageServer::OnDeletePhone);
    MapCommand(kBtnReload, &CPageServer::Reload);
    // A click by the user, never a change the router makes from a device answer.
    MapCommand(kChkPwdRebind, &CPageServer::OnPwdRebind);
}

bool CPageServer::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    // Builds the headings and the ten labelled rows that OnRoute later fills by index.
    kit::buildTable(*m_listPhones, m_ini, kTable);
    // The ten rows never change: the list is as tall as they are.
    m_listPhones->setFixedHeight(m_listPhones->horizontalHeader()->sizeHint().height()
        + m_listPhones->verticalHeader()->length() + 2 * m_listPhones->frameWidth() + 2);
    // Only delete goes in the row menu, captioned from the Buttons section.
    m_rows->setMenu({ { pagectl::kRowDelete, m_ini.GetString(QStringLiteral("DELETE"), QStringLiteral("Buttons")) } });
    return true;
}

void CPageServer::DoDataExchange(DataExchange& dx)
{
    // Only the rebind box goes through data exchange; the list and the IMEI edit are written
    // directly.
    dx.check(kChkPwdRebind, m_bPwdRebind);
}

QString CPageServer::rowLabel(int row)
{
    return kit::rowLabel(m_ini, kTable, row);
}

void CPageServer::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    // For C29 and C33, index is the list row; C32 carries no row and is dropped.
    switch (row) {
    case RouteRow::C29:
        SetPhoneNumber(index, text);
        break;
    case RouteRow::C32:
        SetPhoneAbilities(text);
        break;
    case RouteRow::C33:
        SetPhoneName(index, text);
        break;
    default:
        break;
    }
}

void CPageServer::SetPhoneNumber(int row, QByteArrayView text)
{
    const LineView value(text);
    // After a Reload blanks the cells, a row whose answer is not a number stays blank.
    const char first = value.at(0);
    if ((first >= '0' && first <= '9') || first == '+')
        kit::setCell(*m_listPhones, row, 1, wire::decode(value.text()));
}

void CPageServer::SetPhoneName(int row, QByteArrayView text)
{
    kit::setCell(*m_listPhones, row, 2, wire::decode(LineView(text).text(), wire::Coding::Name));
}

void CPageServer::SetPhoneAbilities(QByteArrayView text)
{
    (void)text;
}

void CPageServer::ResetControls()
{
    kit::blank(*m_listPhones, 1, 1, 0, kPhoneCount - 1);
    kit::uncheck(*this, { kChkPwdRebind });
}

void CPageServer::Reload()
{
    ResetControls();
    // ResetControls runs first so that a row the device no longer reports does not keep an old
    // value; the answers come back through OnRoute and the router.
    m_sender.Write(wire::format("%%DUMP_PHONE\r"));
    m_sender.Write(wire::format("%%DUMPP\r%%IMEI\r"));
}

AckResult CPageServer::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageServer::OnEditPhone()
{
    // The lambda gets the chosen row r; the dialog is seeded with the number, the hidden name and
    // the row's label.
    m_rows->withRow(m_sender, kPhoneCount, [this](int r) {
        CInputPhone dlg(this);
        dlg.m_strPhone = m_listPhones->GetItemText(r, 1);
        dlg.m_strName = m_listPhones->GetItemText(r, 2);
        dlg.m_strTitle = rowLabel(r);
        if (dlg.DoModal() != IDOK)
            return;
        UpdateData(true);
        // An empty number is the device's delete form; the name goes back on every edit.
        SendLine(0, wire::format("%%CS%d%s\r", r, dlg.m_strPhone), nullptr, 3000);
        // The row is padded to two digits here, so row 3 sends "%P03" while its number line is
        // "%CS3".
        SendLine(0, wire::format("%%P%2.2d%s\r", r, wire::name(dlg.m_strName)), nullptr, 3000);
        Reload();
    });
}

void CPageServer::OnDeletePhone()
{
    m_rows->withRow(m_sender, kPhoneCount, [this](int r) {
        // The number and name lines without a value are the device's delete forms; they wait 2000
        // rounds, not the edit's 3000.
        SendLine(0, wire::format("%%CS%d\r", r), nullptr, 2000);
        SendLine(0, wire::format("%%P%2.2d\r", r), nullptr, 2000);
        Reload();
    });
}

void CPageServer::OnPwdRebind()
{
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction) {
        // Nothing was sent: the box goes back to what the device was last told.
        m_chkPwdRebind->setChecked(!m_chkPwdRebind->isChecked());
        return;
    }
    // Reads the box's new state, so a box that has just been checked sends "%PWDREBIND1".
    UpdateData(true);
    SendLine(0, wire::format("%%PWDREBIND%d\r", m_bPwdRebind ? 1 : 0), nullptr, 2000);
}

void CPageServer::ExportScript(CStdioFile& file)
{
    // Each row i gives "%CS<i><number>"; an empty row writes the delete form. Names are not
    // exported.
    UpdateData(true);
    kit::PageSender::WriteScript(file, wire::format("\r\n//Page Device Control phones\r\n"));
    for (int i = 0; i < m_listPhones->GetItemCount(); ++i)
        kit::PageSender::WriteScript(file, wire::format("%%CS%d%s\r\n", i, m_listPhones->GetItemText(i, 1)));
    kit::PageSender::WriteScript(file, wire::format("%%PWDREBIND%d\r", m_bPwdRebind ? 1 : 0));
}

// Registers the page under PageId::Server so the application can create it.
GWX_REGISTER_PAGE(CPageServer, PageId::Server)
