/*
 * Builds the access point editor from a control table and lays it out as a three-row grid, with
 * the show box beside the key. It keeps typed pointers to the key edit, security list, show box
 * and OK button. The data exchange carries only the network name and key, so the security index is
 * set by hand in OnInitDialog and read back in OnOK. The show box flips m_bMaskKey through
 * OnShowKey, and ApplyMask turns that flag into the key edit's echo mode.
 */
#include "pages/links/WifiDlg.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

constexpr const char* kSection = "PageWifi";

// The items are in index order, so the default m_nSecurity of 3 selects "3: WPA2".
constexpr const char* kSecurityItems[] = { "0: None", "1: WEP", "2: WPA", "3: WPA2" };

constexpr kit::Control kControls[] = {
    { .id = CWifiDlg::kLabelSecurity, .kind = kit::Kind::Label, .key = "LISTC1", .buddy = CWifiDlg::kCboSecurity },
    { .id = CWifiDlg::kCboSecurity, .kind = kit::Kind::Combo, .items = kSecurityItems, .fixedItems = true },
    { .id = CWifiDlg::kLabelSsid, .kind = kit::Kind::Label, .key = "LISTC2", .buddy = CWifiDlg::kEditSsid },
    { .id = CWifiDlg::kEditSsid, .kind = kit::Kind::Edit },
    { .id = CWifiDlg::kLabelKey, .kind = kit::Kind::Label, .key = "LISTC3", .buddy = CWifiDlg::kEditKey },
    { .id = CWifiDlg::kEditKey, .kind = kit::Kind::Edit },
    { .id = CWifiDlg::kChkShowKey, .kind = kit::Kind::Check, .tip = "Show the key" },
    { .id = IDOK, .kind = kit::Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
};

} // namespace

CWifiDlg::CWifiDlg(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kControls);
    m_editKey = GetDlgItemAs<QLineEdit>(kEditKey);
    m_cboSecurity = GetDlgItemAs<QComboBox>(kCboSecurity);
    m_chkShowKey = GetDlgItemAs<QCheckBox>(kChkShowKey);
    m_btnOk = GetDlgItemAs<QPushButton>(IDOK);
    m_btnOk->setDefault(true);
    // The box has no caption, only a tip, so it is given an accessible name too.
    m_chkShowKey->setAccessibleName(QStringLiteral("Show the key"));

    auto* form = new QGridLayout;
    form->addWidget(GetDlgItem(kLabelSecurity), 0, 0);
    form->addWidget(m_cboSecurity, 0, 1);
    form->addWidget(GetDlgItem(kLabelSsid), 1, 0);
    form->addWidget(GetDlgItem(kEditSsid), 1, 1);
    form->addWidget(GetDlgItem(kLabelKey), 2, 0);
    form->addWidget(m_editKey, 2, 1);
    form->addWidget(m_chkShowKey, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons);
    MapCommand(kChkShowKey, &CWifiDlg::OnShowKey);
}

void CWifiDlg::DoDataExchange(DataExchange& dx)
{
    dx.text(kEditSsid, m_strSsid);
    dx.text(kEditKey, m_strKey);
}

bool CWifiDlg::OnInitDialog()
{
    // The base call comes first; the security selection and the box state are then set by hand,
    // because the exchange does not carry them.
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kControls, kSection);
    setWindowTitle(ini.GetString(QStringLiteral("TITLE"), QString::fromLatin1(kSection)));
    // A number the list has no item for leaves it without a selection.
    ComboSetCurSel(kCboSecurity, m_nSecurity);
    // The box is ticked exactly when the key shows in clear, that is when m_bMaskKey is 0.
    m_chkShowKey->setChecked(m_bMaskKey == 0);
    ApplyMask();
    return true;
}

void CWifiDlg::ApplyMask()
{
    // PasswordEchoOnEdit shows characters while they are being typed and hides them otherwise.
    m_editKey->setEchoMode(m_bMaskKey ? QLineEdit::PasswordEchoOnEdit : QLineEdit::Normal);
}

void CWifiDlg::OnShowKey()
{
    // The flag is flipped rather than read from the box, so the two stay in step only because
    // OnInitDialog ticks the box exactly when the flag is 0.
    m_bMaskKey = m_bMaskKey ? 0 : 1;
    ApplyMask();
}

void CWifiDlg::OnOK()
{
    UpdateData(true);
    // Read after the exchange, because the exchange carries only the two texts.
    m_nSecurity = ComboGetCurSel(kCboSecurity);
    EndDialog(IDOK);
}
