/*
 * Builds the modal row editor from two control tables: a labelled form of edits, six check boxes
 * and three lists, and below a sunken line a row of buttons. The opener fills the public members,
 * and the base OnInitDialog exchanges them into the controls. OnInitDialog then sets captions,
 * fills the lists and hides what the row's kind does not use. The calculator buttons work on the
 * controls only, and OK takes every control back into the members for the opener to read.
 */
#include "pages/sensors/ExtTempSetup.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Readers.h"
#include "pages/sensors/ADCacDlg.h"
#include "pages/sensors/SetupAdcCalibaration.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

using D = CExtTempSetup;
using kit::Kind;

// The template's caption, replaced when the editor opens.
constexpr const char* kTemplateCaption = "Extend Temperature Sensor";
constexpr int kIconOnePoint = 335;
constexpr int kIconTwoPoint = 253;

// In the order the template places them, top to bottom.
constexpr kit::Control kControls[] = {
    { .id = D::kStaticReading, .kind = Kind::Label },
    { .id = D::kLabel1, .kind = Kind::Label, .buddy = D::kEdit1 },
    { .id = D::kEdit1, .kind = Kind::Edit },
    { .id = D::kLabel1 + 1, .kind = Kind::Label, .buddy = D::kEdit1 + 1 },
    { .id = D::kEdit1 + 1, .kind = Kind::Edit },
    { .id = D::kLabel1 + 2, .kind = Kind::Label, .buddy = D::kEdit1 + 2 },
    { .id = D::kEdit1 + 2, .kind = Kind::Edit },
    { .id = D::kLabel1 + 3, .kind = Kind::Label, .buddy = D::kEdit1 + 3 },
    { .id = D::kEdit1 + 3, .kind = Kind::Edit },
    { .id = D::kLabel8, .kind = Kind::Label, .buddy = D::kEdit8 },
    { .id = D::kEdit8, .kind = Kind::Edit },
    { .id = D::kLabel1 + 4, .kind = Kind::Label, .buddy = D::kEdit1 + 4 },
    { .id = D::kEdit1 + 4, .kind = Kind::Edit },
    { .id = D::kLabel1 + 5, .kind = Kind::Label, .buddy = D::kEdit1 + 5 },
    { .id = D::kEdit1 + 5, .kind = Kind::Edit },
    { .id = D::kLabel7, .kind = Kind::Label, .buddy = D::kEdit7 },
    { .id = D::kEdit7, .kind = Kind::Edit },
    { .id = D::kChk1, .kind = Kind::Check },
    { .id = D::kChk2, .kind = Kind::Check },
    { .id = D::kChk3, .kind = Kind::Check },
    { .id = D::kChk4, .kind = Kind::Check },
    { .id = D::kChk5, .kind = Kind::Check },
    { .id = D::kChk6, .kind = Kind::Check },
    { .id = D::kLabel9, .kind = Kind::Label, .buddy = D::kEdit9 },
    { .id = D::kEdit9, .kind = Kind::Edit },
    { .id = D::kLabel10, .kind = Kind::Label, .buddy = D::kEdit10 },
    { .id = D::kEdit10, .kind = Kind::Edit },
    { .id = D::kLabelCombo1, .kind = Kind::Label, .buddy = D::kCombo1 },
    { .id = D::kCombo1, .kind = Kind::Combo },
    { .id = D::kLabelCombo2, .kind = Kind::Label, .buddy = D::kCombo2 },
    { .id = D::kCombo2, .kind = Kind::Combo },
    { .id = D::kLabelCombo3, .kind = Kind::Label, .buddy = D::kCombo3 },
    { .id = D::kCombo3, .kind = Kind::Combo },
};

// The row under the line; only OK has a caption key, and OnInitDialog loads it from the "Buttons"
// section.
constexpr kit::Control kButtons[] = {
    { .id = D::kBtnOnePoint, .kind = Kind::IconButton, .icon = kIconOnePoint },
    { .id = D::kBtnTwoPoint, .kind = Kind::IconButton, .icon = kIconTwoPoint },
    { .id = IDOK, .kind = Kind::Button, .key = "OK", .section = "Buttons", .icon = kit::kIconSave },
};

// The check box ids are not consecutive (1463 and 1466 are edits), so OnInitDialog walks this
// table in the order of m_strCheckLabel instead of adding to kChk1.
constexpr int kCheckIds[] = { D::kChk1, D::kChk2, D::kChk3, D::kChk4, D::kChk5, D::kChk6 };

// A list's selection from a member: from 4 on the last item, a negative one none.
int outputItem(int value)
{
    // Each list holds five items, the four outputs and then the any-source entry. So 2 selects
    // item 2, 7 is cut to 4, the last item, and any negative value clears the selection.
    return value < 0 ? -1 : std::min(value, 4);
}

} // namespace

// Labels sit beside their buddy edits, and the button row is pushed to the right. The caption set
// first is a placeholder, since OnInitDialog always sets the title.
CExtTempSetup::CExtTempSetup(QWidget* parent)
    : CDialog(parent)
{
    setWindowTitle(QString::fromLatin1(kTemplateCaption));
    auto* form = new QWidget(this);
    kit::createControls(*this, form, kControls);
    form->setLayout(kit::formLayout(*this, kControls));
    auto* buttonRow = new QWidget(this);
    kit::createControls(*this, buttonRow, kButtons);
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(GetDlgItem(kBtnOnePoint));
    buttons->addWidget(GetDlgItem(kBtnTwoPoint));
    buttons->addWidget(GetDlgItem(IDOK));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* column = new QVBoxLayout(this);
    column->addWidget(form);
    column->addWidget(line);
    column->addWidget(buttonRow);
    MapCommand(kBtnTwoPoint, &CExtTempSetup::OnTwoPointCalc);
    MapCommand(kBtnOnePoint, &CExtTempSetup::OnOnePointCalc);
}

// The loop depends on kLabel1 to kLabel1 + 5 (1413 to 1418) and kEdit1 to kEdit1 + 5 (1454 to
// 1459) running in step with m_strLabel and m_strValue. The lists exchange selection indexes.
void CExtTempSetup::DoDataExchange(DataExchange& dx)
{
    dx.text(kStaticReading, m_strReading);
    for (int i = 0; i < 6; ++i) {
        dx.text(kLabel1 + i, m_strLabel[i]);
        dx.text(kEdit1 + i, m_strValue[i]);
    }
    dx.text(kLabel7, m_strLabel7);
    dx.text(kEdit7, m_strValue7);
    dx.check(kChk1, m_bCheck1);
    dx.check(kChk2, m_bCheck2);
    dx.check(kChk3, m_bCheck3);
    dx.check(kChk4, m_bCheck4);
    dx.check(kChk5, m_bCheck5);
    dx.check(kChk6, m_bCheck6);
    dx.comboIndex(kCombo3, m_nCombo3);
    dx.comboIndex(kCombo1, m_nCombo1);
    dx.comboIndex(kCombo2, m_nCombo2);
    dx.text(kLabelCombo3, m_strComboLabel3);
    dx.text(kLabelCombo1, m_strComboLabel1);
    dx.text(kLabelCombo2, m_strComboLabel2);
    dx.text(kLabel8, m_strLabel8);
    dx.text(kEdit8, m_strValue8);
    dx.text(kLabel9, m_strLabel9);
    dx.text(kEdit9, m_strValue9);
    dx.text(kLabel10, m_strLabel10);
    dx.text(kEdit10, m_strValue10);
}

bool CExtTempSetup::OnInitDialog()
{
    // The lists are still empty here: their selections follow once they are filled.
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    for (int i = 0; i < 6; ++i)
        SetDlgItemText(kCheckIds[i], m_strCheckLabel[i]);
    setWindowIcon(kit::icon(kIconWindow));
    // For row 2 the title reads "2# " and the PageETemp title. A non-empty m_strTitle replaces
    // that, and for kind 1 the PageADC title set below replaces both.
    setWindowTitle(
        QStringLiteral("%1# %2").arg(m_nRow).arg(ini.GetString(QStringLiteral("Title"), QStringLiteral("PageETemp"))));
    if (!m_strTitle.isEmpty())
        setWindowTitle(m_strTitle);
    kit::loadCaptions(*this, ini, kButtons, "Buttons");

    // Each of the three lists gets the four output names and then the any-source name, giving
    // items 0 to 4.
    for (int i = 0; i < 4; ++i) {
        const QString name = ini.GetString(QStringLiteral("OUTPUT%1").arg(i), QStringLiteral("PageDIN"));
        for (int id : { kCombo1, kCombo2, kCombo3 })
            ComboAddString(id, name);
    }
    const QString any = ini.GetString(QStringLiteral("ASOURCEN"), QStringLiteral("PageLink"));
    for (int id : { kCombo1, kCombo2, kCombo3 })
        ComboAddString(id, any);
    ComboSetCurSel(kCombo3, outputItem(m_nCombo3));
    ComboSetCurSel(kCombo1, outputItem(m_nCombo1));
    ComboSetCurSel(kCombo2, outputItem(m_nCombo2));

    // Kind 1 has no first list, and its second list becomes the input type: item 0 is voltage and
    // item 1 current, the same indexes the two-point calculator writes back. Here m_nCombo2 is
    // used as it is, without outputItem.
    if (m_nKind == kKindAnalog) {
        ShowDlgItem(kLabelCombo1, false);
        ShowDlgItem(kCombo1, false);
        ComboResetContent(kCombo2);
        ComboAddString(kCombo2, ini.GetString(QStringLiteral("AINVOL"), QStringLiteral("SYSCHAR")));
        ComboAddString(kCombo2, ini.GetString(QStringLiteral("AINCUR"), QStringLiteral("SYSCHAR")));
        ComboSetCurSel(kCombo2, m_nCombo2);
        setWindowTitle(QStringLiteral("%1# %2").arg(m_nRow).arg(
            ini.GetString(QStringLiteral("Title"), QStringLiteral("PageADC"))));
    } else if (m_nKind == kKindExternal) {
        // Kind 2 hides the sixth check box, the ninth label and edit, and both calculator buttons.
        // An empty tenth value turns the fourth check box on, and OK then takes that into
        // m_bCheck4.
        for (int id : { kChk6, kLabel9, kEdit9, kBtnTwoPoint, kBtnOnePoint })
            ShowDlgItem(id, false);
        if (m_strValue10.isEmpty())
            CheckDlgButton(kChk4, 1);
    }
    return true;
}

void CExtTempSetup::OnOK()
{
    // The controls go into the members before the dialog closes, so values the calculators wrote
    // into the edits reach the opener.
    UpdateData(true);
    EndDialog(IDOK);
}

// Seeds the two-point calculator with the range to two decimals and a unit from m_nInputType (0
// volts, any other value milliamps). On OK the range members are parsed back from its text, e.g.
// "20.00" gives 20.0, so a second run starts from them. The range goes to edits 4 and 5, the type
// to the second list, and zero and scale to edits 2 and 3.
void CExtTempSetup::OnTwoPointCalc()
{
    CADCacDlg dlg(this);
    dlg.m_nVersion = m_nAinVersion;
    dlg.m_strActual2 = QString::number(m_dRangeHigh, 'f', 2);
    dlg.m_strActual1 = QString::number(m_dRangeLow, 'f', 2);
    dlg.m_nUnit = m_nInputType == 0 ? CADCacDlg::kUnitVolt : CADCacDlg::kUnitMilliAmp;
    if (dlg.DoModal() != IDOK)
        return;
    const bool volt = dlg.m_nUnit == CADCacDlg::kUnitVolt;
    m_strScale = dlg.m_strScale;
    m_strZero = dlg.m_strZero;
    m_nInputType = volt ? 0 : 1;
    m_dRangeHigh = kit::leadingDouble(dlg.m_strActual2.toLatin1());
    m_dRangeLow = kit::leadingDouble(dlg.m_strActual1.toLatin1());
    SetDlgItemText(kEdit1 + 4, dlg.m_strActual2);
    SetDlgItemText(kEdit1 + 5, dlg.m_strActual1);
    ComboSetCurSel(kCombo2, volt ? 0 : 1);
    SetDlgItemText(kEdit1 + 2, m_strZero);
    SetDlgItemText(kEdit1 + 3, m_strScale);
}

void CExtTempSetup::OnOnePointCalc()
{
    // Zero and scale come from the edits, not the members, so a two-point result not yet taken by
    // OK is the starting point. Both are read before the calculator opens.
    const double zero = kit::leadingDouble(GetDlgItemText(kEdit1 + 2).toLatin1());
    const QString scaleText = GetDlgItemText(kEdit1 + 3);
    CSetupAdcCalibaration dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    const auto scale = CSetupAdcCalibaration::Correct(
        kit::leadingDouble(scaleText.toLatin1()), zero, kit::leadingDouble(dlg.m_strRealInput.toLatin1()), m_dReading);
    if (!scale) {
        // Zero plus the reading is 0: no scale follows, and the edit keeps its text.
        CIniFile ini;
        kit::openLanguageFile(ini);
        Prompts::instance().message(
            this, ini.GetString(QStringLiteral("CALC_ZERO_READING"), QStringLiteral("PageADC")), Prompts::Icon::Error);
        return;
    }
    // The scale is shown to four decimals, e.g. 1.23456 becomes "1.2346", and reaches
    // m_strValue[3] only on OK.
    SetDlgItemText(kEdit1 + 3, QString::number(*scale, 'f', 4));
}
