#include "pages/sensors/SetupAdcCalibaration.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

using D = CSetupAdcCalibaration;
using kit::Kind;

constexpr kit::Control kFields[] = {
    { .id = D::kLabelInput, .kind = Kind::Label, .key = "CALIBRATE", .buddy = D::kEditInput },
    { .id = D::kEditInput, .kind = Kind::Edit },
};

constexpr kit::Control kButtons[] = {
    { .id = IDCANCEL, .kind = Kind::Button, .key = "CANCEL", .section = "Buttons", .icon = kit::kIconCancel },
    { .id = IDOK, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
};

} // namespace

CSetupAdcCalibaration::CSetupAdcCalibaration(QWidget* parent)
    : CDialog(parent)
{
    setWindowTitle(QStringLiteral("calibration"));
    auto* form = new QWidget(this);
    kit::createControls(*this, form, kFields);
    form->setLayout(kit::formLayout(*this, kFields));
    auto* buttonRow = new QWidget(this);
    kit::createControls(*this, buttonRow, kButtons);
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(GetDlgItem(IDCANCEL));
    buttons->addWidget(GetDlgItem(IDOK));
    auto* column = new QVBoxLayout(this);
    column->addWidget(form);
    column->addWidget(buttonRow);
}

void CSetupAdcCalibaration::DoDataExchange(DataExchange& dx)
{
    dx.text(kEditInput, m_strRealInput);
}

bool CSetupAdcCalibaration::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kFields, "PageADC");
    kit::loadCaptions(*this, ini, kButtons, "Buttons");
    setWindowTitle(ini.GetString(QStringLiteral("CALIBRATE_TITLE"), QStringLiteral("PageADC")));
    return true;
}

void CSetupAdcCalibaration::OnOK()
{
    UpdateData(true);
    EndDialog(IDOK);
}

std::optional<double> CSetupAdcCalibaration::Correct(double scale, double zero, double input, double reading)
{
    if (zero + reading == 0)
        return std::nullopt;
    return (scale * (input + zero)) / (zero + reading);
}
