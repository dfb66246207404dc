/*
 * Implements a one-edit modal editor for the real input value, with captions and title from
 * section PageADC, and the static formula that turns that value into a new scale.
 */
#include "pages/sensors/SetupAdcCalibaration.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Editor.h"

namespace
{

using D = CSetupAdcCalibaration;
using kit::Kind;

constexpr kit::Control kFields[] = {
    { .id = D::kLabelInput, .kind = Kind::Label, .key = "CALIBRATE", .buddy = D::kEditInput },
    { .id = D::kEditInput, .kind = Kind::Edit },
};

} // namespace

CSetupAdcCalibaration::CSetupAdcCalibaration(QWidget* parent)
    : CDialog(parent)
{
    setWindowTitle(QStringLiteral("calibration"));
    auto* form = new QWidget(this);
    kit::createControls(*this, form, kFields);
    form->setLayout(kit::formLayout(*this, kFields));
    kit::createControls(*this, this, kit::kCancelSaveButtons);
    kit::layOutEditor(*this, form, { IDCANCEL, IDOK });
}

void CSetupAdcCalibaration::DoDataExchange(DataExchange& dx)
{
    dx.text(kEditInput, m_strRealInput);
}

bool CSetupAdcCalibaration::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::loadEditorCaptions(*this, ini, kFields, "PageADC");
    setWindowTitle(ini.GetString(QStringLiteral("CALIBRATE_TITLE"), QStringLiteral("PageADC")));
    return true;
}

void CSetupAdcCalibaration::OnOK()
{
    // Copies the edit's text into m_strRealInput before the run ends with IDOK.
    UpdateData(true);
    EndDialog(IDOK);
}

std::optional<double> CSetupAdcCalibaration::Correct(double scale, double zero, double input, double reading)
{
    // Exact comparison; any other denominator, however small, is divided by.
    if (zero + reading == 0)
        return std::nullopt;
    // Example: scale 2, zero 0, input 10, reading 5 gives 2 * 10 / 5 = 4, so the scale grows by
    // input over reading, both offset by zero.
    return (scale * (input + zero)) / (zero + reading);
}
