/*
 * Edits one input counter channel. The constructor builds the controls from kControls with OK and
 * Cancel below, OnInitDialog captions them from the PageCounter section and selects the interlock
 * output, and OnOK copies the controls into the public members. The set value edit opens disabled
 * and follows its box on each click. The interlock index is clamped to the None item on opening
 * and turned into kNoOutput on OK, so the caller gives and gets the device's code.
 */
#include "pages/io/DinCtDlg.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

using D = CDinCtDlg;
// Four outputs and then None, so None sits at index 4, which is kNoneIndex.
const char* const kOutputs[] = { "Oc0", "Oc1", "Oc2", "Oc3", "None" };

constexpr kit::Control kControls[] = {
    { .id = D::kChkSetValue, .kind = kit::Kind::Check, .key = "SETVALUE", .buddy = D::kEditSetValue },
    { .id = D::kEditSetValue, .kind = kit::Kind::Edit },
    { .id = D::kLabelTotalHigh, .kind = kit::Kind::Label, .key = "TOTALHIGH", .buddy = D::kEditTotalHigh },
    { .id = D::kEditTotalHigh, .kind = kit::Kind::Edit },
    { .id = D::kLabelTotalReset, .kind = kit::Kind::Label, .key = "TOTALRESET", .buddy = D::kEditTotalReset },
    { .id = D::kEditTotalReset, .kind = kit::Kind::Edit },
    { .id = D::kLabelUnits, .kind = kit::Kind::Label, .key = "UNITS", .buddy = D::kEditUnits },
    { .id = D::kEditUnits, .kind = kit::Kind::Edit },
    { .id = D::kLabelInterlock, .kind = kit::Kind::Label, .key = "INTERLOCK", .buddy = D::kCboInterlock },
    { .id = D::kCboInterlock, .kind = kit::Kind::Combo, .items = kOutputs, .fixedItems = true },
    { .id = D::kLabelEquivalent, .kind = kit::Kind::Label, .key = "FREQEQUIVALENT", .buddy = D::kEditEquivalent },
    { .id = D::kEditEquivalent, .kind = kit::Kind::Edit },
    { .id = D::kLabelFreqHigh, .kind = kit::Kind::Label, .key = "FREQHIGH", .buddy = D::kEditFreqHigh },
    { .id = D::kEditFreqHigh, .kind = kit::Kind::Edit },
    { .id = D::kLabelFreqLow, .kind = kit::Kind::Label, .key = "FREQLOW", .buddy = D::kEditFreqLow },
    { .id = D::kEditFreqLow, .kind = kit::Kind::Edit },
    { .id = D::kLabelAdjust, .kind = kit::Kind::Label, .key = "FREQADJUSTMENT", .buddy = D::kEditAdjust },
    { .id = D::kEditAdjust, .kind = kit::Kind::Edit },
    { .id = D::kLabelFreqLag, .kind = kit::Kind::Label, .key = "FREQLAG", .buddy = D::kEditFreqLag },
    { .id = D::kEditFreqLag, .kind = kit::Kind::Edit },
    { .id = IDOK, .kind = kit::Kind::Button, .key = "OK", .section = "Buttons" },
    { .id = IDCANCEL, .kind = kit::Kind::Button, .key = "CANCEL", .section = "Buttons" },
};

} // namespace

CDinCtDlg::CDinCtDlg(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kControls);
    auto* ok = GetDlgItemAs<QPushButton>(IDOK);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(GetDlgItem(IDCANCEL));
    auto* column = new QVBoxLayout(this);
    column->addLayout(kit::formLayout(*this, kControls));
    column->addLayout(buttons);
    // The title is fixed text, not taken from the language file.
    setWindowTitle(QStringLiteral("Din Counter"));
    MapCommand(kChkSetValue, &CDinCtDlg::OnSetValueCheck);
}

void CDinCtDlg::DoDataExchange(DataExchange& dx)
{
    dx.check(kChkSetValue, m_bSetValue);
    dx.text(kEditSetValue, m_strSetValue);
    dx.text(kEditTotalHigh, m_strTotalHigh);
    dx.text(kEditTotalReset, m_strTotalReset);
    dx.text(kEditUnits, m_strUnits);
    dx.comboIndex(kCboInterlock, m_nInterlockOutput);
    dx.text(kEditEquivalent, m_strPulseEquivalent);
    dx.text(kEditFreqHigh, m_strFreqHigh);
    dx.text(kEditFreqLow, m_strFreqLow);
    dx.text(kEditAdjust, m_strAdjust);
    dx.text(kEditFreqLag, m_strFreqLag);
}

bool CDinCtDlg::OnInitDialog()
{
    // This runs before the base call, so any code at or above kNoneIndex, such as 255, opens on
    // None; a negative index is kept.
    if (m_nInterlockOutput >= kNoneIndex)
        m_nInterlockOutput = kNoneIndex;
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kControls, "PageCounter");
    ComboSetCurSel(kCboInterlock, m_nInterlockOutput);
    // The edit starts disabled whatever m_bSetValue holds; only a click on the box enables it.
    EnableDlgItem(kEditSetValue, false);
    return true;
}

void CDinCtDlg::OnSetValueCheck()
{
    // The exchange reads every control, not just the box, so the texts of the edits reach the
    // members here too.
    UpdateData(true);
    EnableDlgItem(kEditSetValue, m_bSetValue != 0);
}

void CDinCtDlg::OnOK()
{
    UpdateData(true);
    // The None item, index 4, goes back as 255, while indices 0 to 3 and -1 are kept.
    if (m_nInterlockOutput > 3)
        m_nInterlockOutput = kNoOutput;
    EndDialog(IDOK);
}
