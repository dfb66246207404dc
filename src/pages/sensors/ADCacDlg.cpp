/*
 * Builds the two-point calculator: a hidden reference edit, the version label, two signal edits
 * with a unit list, and two actual-value edits above Cancel and Save. On OK the exchange reads the
 * texts and number() turns each one into a double. Calculate then derives scale and zero. On
 * success both are kept as doubles and as four-decimal strings for the opener. Otherwise an error
 * prompt appears and the dialog stays open.
 */
#include "pages/sensors/ADCacDlg.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Editor.h"
#include "pages/kit/Readers.h"
#include "platform/Prompts.h"

#include <QGridLayout>
#include <QLabel>

namespace
{

using D = CADCacDlg;
using kit::Kind;

// Index 0 is kUnitMilliAmp and index 1 is kUnitVolt, the values Calculate tests.
constexpr const char* kUnits[] = { "mA", "V" };

// The reference edit is hidden but still exchanged, so its text, "62" unless the opener sets
// another, reaches Calculate without being shown.
constexpr kit::Control kFields[] = {
    { .id = D::kStaticVersion, .kind = Kind::Label },
    { .id = D::kEditReference, .kind = Kind::Edit, .hidden = true },
    { .id = D::kLabelSignal, .kind = Kind::Label, .key = "ACTSCALE", .buddy = D::kEditSignal1 },
    { .id = D::kEditSignal1, .kind = Kind::Edit },
    { .id = D::kEditSignal2, .kind = Kind::Edit },
    { .id = D::kComboUnit, .kind = Kind::Combo, .items = kUnits, .fixedItems = true },
    { .id = D::kLabelActual, .kind = Kind::Label, .key = "PHYSCALE", .buddy = D::kEditActual1 },
    { .id = D::kEditActual1, .kind = Kind::Edit },
    { .id = D::kEditActual2, .kind = Kind::Edit },
};

double number(const QString& text)
{
    // The text's Latin-1 bytes are read by kit::leadingDouble.
    return kit::leadingDouble(text.toLatin1());
}

} // namespace

CADCacDlg::CADCacDlg(QWidget* parent)
    : CDialog(parent)
{
    setWindowTitle(QStringLiteral("ADC"));
    auto* form = new QWidget(this);
    kit::createControls(*this, form, kFields);
    auto* grid = new QGridLayout(form);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(form);
    picture->setPixmap(kit::icon(kIconPicture).pixmap(32, 32));
    grid->addWidget(picture, 0, 0);
    grid->addWidget(GetDlgItem(kEditReference), 0, 1);
    grid->addWidget(GetDlgItem(kStaticVersion), 0, 3, Qt::AlignRight);
    grid->addWidget(GetDlgItem(kLabelSignal), 1, 0);
    grid->addWidget(GetDlgItem(kEditSignal1), 1, 1);
    grid->addWidget(GetDlgItem(kEditSignal2), 1, 2);
    grid->addWidget(GetDlgItem(kComboUnit), 1, 3);
    grid->addWidget(GetDlgItem(kLabelActual), 2, 0);
    grid->addWidget(GetDlgItem(kEditActual1), 2, 1);
    grid->addWidget(GetDlgItem(kEditActual2), 2, 2);
    kit::createControls(*this, this, kit::kCancelSaveButtons);
    kit::layOutEditor(*this, form, { IDCANCEL, IDOK });
}

void CADCacDlg::DoDataExchange(DataExchange& dx)
{
    dx.text(kEditSignal1, m_strSignal1);
    dx.text(kEditSignal2, m_strSignal2);
    dx.text(kEditActual1, m_strActual1);
    dx.text(kEditActual2, m_strActual2);
    dx.comboIndex(kComboUnit, m_nUnit);
    dx.text(kEditReference, m_strReference);
}

bool CADCacDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::loadEditorCaptions(*this, ini, kFields, "PageADC");
    // The unit list is filled only now: its selection follows.
    ComboSetCurSel(kComboUnit, m_nUnit);
    setWindowTitle(ini.GetString(QStringLiteral("ADCCAC"), QStringLiteral("PageADC")));
    // The opener's version is shown here and also picks the formula in Calculate.
    SetDlgItemText(kStaticVersion, QStringLiteral("Version %1").arg(m_nVersion));
    setWindowIcon(kit::icon(kIconWindow));
    return true;
}

std::optional<CADCacDlg::Result> CADCacDlg::Calculate(
    int version, int unit, double x1, double x2, double y1, double y2, double reference)
{
    // Only an exact zero difference is rejected, so signals that differ very slightly still give a
    // very steep slope.
    if (x2 - x1 == 0)
        return std::nullopt;
    Result r;
    // From version 2 on, scale is the plain slope. For example, signals 4 and 20 with actuals 0
    // and 100 give scale 100/16 = 6.25 and zero 4*6.25-0 = 25.
    if (version >= 2) {
        r.scale = (y2 - y1) / (x2 - x1);
        r.zero = x1 * r.scale - y1;
        return r;
    }
    // Version 1 uses the same slope u. When the two actual values are equal, u is 0 and the
    // reference takes its place.
    double u = (y2 - y1) / (x2 - x1);
    if (u == 0)
        u = reference;
    // Reached only when the slope and the reference are both 0.
    if (u == 0)
        return std::nullopt;
    // With reference 62 and the example above, u is 6.25, scale is 62/6.25 = 9.92 and zero is 25.
    r.scale = reference / u;
    r.zero = x1 * u - y1;
    // The unit matters only in version 1. It reduces to 1000*reference/(95*u): 62000/593.75 is
    // about 104.42 for the example.
    if (unit == kUnitVolt)
        r.scale = (r.scale / reference) * 1000 * (reference / 95);
    return r;
}

void CADCacDlg::OnOK()
{
    UpdateData(true);
    const auto result = Calculate(m_nVersion, m_nUnit, number(m_strSignal1), number(m_strSignal2), number(m_strActual1),
        number(m_strActual2), number(m_strReference));
    if (!result) {
        // Equal signals give no slope: the dialog stays open for other values.
        CIniFile ini;
        kit::openLanguageFile(ini);
        Prompts::instance().message(
            this, ini.GetString(QStringLiteral("CALC_EQUAL_SIGNALS"), QStringLiteral("PageADC")), Prompts::Icon::Error);
        return;
    }
    m_dScale = result->scale;
    m_dZero = result->zero;
    // The strings carry four decimals for the opener's edits, while the doubles keep full
    // precision.
    m_strScale = QString::number(m_dScale, 'f', 4);
    m_strZero = QString::number(m_dZero, 'f', 4);
    EndDialog(IDOK);
}
