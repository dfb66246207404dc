/*
 * Builds the editor for one serial-port server row from a single control table. It stacks the
 * labelled form above a right-aligned Cancel and OK row, and closes with IDOK after reading the
 * four controls into the members. Captions come from the PageEth0 section of the language file and
 * are set before the base initialisation runs.
 */
#include "pages/links/SetupUart2ComSvr.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

using D = CSetupUart2ComSvr;

// m_nMode is an index into this list, so 2 means "RS-485"; reordering the items changes what every
// stored mode stands for.
constexpr const char* kModes[] = { "RS-232", "NONE", "RS-485", "GPRS DTU", "Eth0 ModbusTcp Master" };

// Each label takes its caption from its key and names its control as buddy; the two buttons read
// their captions from the Buttons section instead.
constexpr kit::Control kControls[] = {
    { .id = D::kLabelServer, .kind = kit::Kind::Label, .key = "LIST0C1", .buddy = D::kEditServer },
    { .id = D::kEditServer, .kind = kit::Kind::Edit },
    { .id = D::kLabelPort, .kind = kit::Kind::Label, .key = "LIST0C2", .buddy = D::kEditPort },
    { .id = D::kEditPort, .kind = kit::Kind::Edit },
    { .id = D::kLabelMode, .kind = kit::Kind::Label, .key = "LIST0C3", .buddy = D::kCboMode },
    { .id = D::kCboMode, .kind = kit::Kind::Combo, .items = kModes, .fixedItems = true },
    { .id = D::kLabelRegText, .kind = kit::Kind::Label, .key = "LIST0C4", .buddy = D::kEditRegText },
    { .id = D::kEditRegText, .kind = kit::Kind::Edit },
    { .id = IDCANCEL, .kind = kit::Kind::Button, .key = "CANCEL", .section = "Buttons", .icon = kit::kIconCancel },
    { .id = IDOK, .kind = kit::Kind::Button, .key = "OK", .section = "Buttons", .icon = kit::kIconSave },
};

} // namespace

CSetupUart2ComSvr::CSetupUart2ComSvr(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kControls);
    // Enter pressed in any edit therefore ends through OnOK.
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(GetDlgItem(IDCANCEL));
    buttons->addWidget(GetDlgItem(IDOK));
    auto* column = new QVBoxLayout(this);
    column->addLayout(kit::formLayout(*this, kControls));
    column->addLayout(buttons);
}

void CSetupUart2ComSvr::DoDataExchange(DataExchange& dx)
{
    dx.text(kEditServer, m_strServer);
    dx.text(kEditPort, m_strPort);
    dx.comboIndex(kCboMode, m_nMode);
    dx.text(kEditRegText, m_strRegText);
}

bool CSetupUart2ComSvr::OnInitDialog()
{
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kControls, "PageEth0");
    // The lists are filled now: the exchange selects the mode.
    CDialog::OnInitDialog();
    return true;
}

void CSetupUart2ComSvr::OnOK()
{
    // Reads all four controls into the members before closing; the page reads them from there once
    // DoModal returns IDOK.
    UpdateData(true);
    EndDialog(IDOK);
}
