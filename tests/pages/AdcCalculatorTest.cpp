// The calibration calculators of an analog channel: the worked examples of both formulas
// and of the one-point correction, a zero divisor refused with a message, and what the
// row editor's two buttons write into its edits (or leave alone).
#include "pages/sensors/ADCacDlg.h"
#include "pages/sensors/ExtTempSetup.h"
#include "pages/sensors/SetupAdcCalibaration.h"
#include "platform/ScriptedPrompts.h"

#include <QLocale>
#include <gtest/gtest.h>

using C = CADCacDlg;
using D = CExtTempSetup;

namespace
{

// Four decimals make results comparable as the text the dialogs write.
QString f4(double v)
{
    return QString::number(v, 'f', 4);
}

// A kind-1 editor as the analog channel page opens it.
void fillEditor(D& dlg)
{
    // The range 0 to 100 and the reading 9 feed the button results below. m_strValue[2] to [5]
    // fill the zero, scale, high and low edits that look() reads.
    dlg.m_nKind = D::kKindAnalog;
    dlg.m_nRow = 1;
    dlg.m_nAinVersion = 2;
    dlg.m_nInputType = 0;
    dlg.m_nCombo2 = 0;
    dlg.m_dRangeHigh = 100;
    dlg.m_dRangeLow = 0;
    dlg.m_dReading = 9;
    dlg.m_strValue[2] = QStringLiteral("1");
    dlg.m_strValue[3] = QStringLiteral("2");
    dlg.m_strValue[4] = QStringLiteral("100.00");
    dlg.m_strValue[5] = QStringLiteral("0.00");
}

// -2 marks a combo selection that no look() has read yet.
struct EditorSeen {
    QString zero, scale, high, low;
    int type = -2;
};

// Edits kEdit1 + 2 to + 5 hold zero, scale, high and low. The type comes from the kCombo2
// selection.
EditorSeen look(CDialog& dialog)
{
    return { dialog.GetDlgItemText(D::kEdit1 + 2), dialog.GetDlgItemText(D::kEdit1 + 3),
        dialog.GetDlgItemText(D::kEdit1 + 4), dialog.GetDlgItemText(D::kEdit1 + 5), dialog.ComboGetCurSel(D::kCombo2) };
}

} // namespace

TEST(AdcCalculators, TwoPointWorkedExamplesOfBothVersions)
{
    struct Case {
        int version;
        int unit;
        double x1, x2, y1, y2;
        const char* scale; // empty: refused
        const char* zero;
    };
    const Case cases[] = {
        { 2, C::kUnitMilliAmp, 4, 20, 0, 100, "6.2500", "25.0000" },
        { 3, C::kUnitVolt, 4, 20, 0, 100, "6.2500", "25.0000" }, // the unit counts only below 2
        { 1, C::kUnitMilliAmp, 4, 20, 0, 100, "9.9200", "25.0000" },
        { 1, C::kUnitVolt, 4, 20, 0, 100, "104.4211", "25.0000" },
        { 1, C::kUnitMilliAmp, 0, 10, 5, 5, "1.0000", "-5.0000" }, // a flat slope becomes R
        { 0, C::kUnitMilliAmp, 0, 10, 5, 5, "1.0000", "-5.0000" },
        { -1, C::kUnitMilliAmp, 4, 20, 0, 100, "9.9200", "25.0000" }, // compared as signed
        { 2, C::kUnitMilliAmp, 4, 4, 0, 100, "", "" }, // equal signals: no divisor
        { 1, C::kUnitVolt, 7, 7, 0, 100, "", "" },
    };
    for (const Case& c : cases) {
        // For versions 2 and up, the two checks below give scale = (y2 - y1) / (x2 - x1) and zero
        // = x1 * scale - y1. Here that is 100 / 16 = 6.25 and 4 * 6.25 - 0 = 25.
        const auto r = C::Calculate(c.version, c.unit, c.x1, c.x2, c.y1, c.y2, 62);
        if (*c.scale == '\0') {
            EXPECT_FALSE(r.has_value()) << c.version << " " << c.x1;
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.version << " " << c.x1;
        EXPECT_EQ(f4(r->scale), c.scale) << c.version << " " << c.x1;
        EXPECT_EQ(f4(r->zero), c.zero) << c.version << " " << c.x1;
        // Version-1 results are held only to their recorded values, not to the line y = x * scale
        // - zero.
        if (c.version >= 2) {
            EXPECT_NEAR(c.x1 * r->scale - r->zero, c.y1, 1e-4);
            EXPECT_NEAR(c.x2 * r->scale - r->zero, c.y2, 1e-4);
        }
    }
}

TEST(AdcCalculators, OnePointCorrection)
{
    // Read as the editor's one-point formula below: 2 * (4 + 1) / (1 + 9) = 1. A zero plus reading
    // of 0 (-3 + 3, or 0 + 0) leaves no divisor, and Correct returns nothing.
    EXPECT_EQ(f4(*CSetupAdcCalibaration::Correct(2, 1, 4, 9)), "1.0000");
    EXPECT_EQ(f4(*CSetupAdcCalibaration::Correct(2, 0, 5, 10)), "1.0000");
    EXPECT_FALSE(CSetupAdcCalibaration::Correct(2, -3, 4, 3).has_value());
    EXPECT_FALSE(CSetupAdcCalibaration::Correct(2, 0, 4, 0).has_value());
}

TEST(AdcCalculators, TheDialogReadsItsEditsInAnyLocaleAndRefusesEqualSignals)
{
    const QLocale before;
    // German uses a decimal comma, yet " 4.0", "20V" and "1e2" still read as 4, 20 and 100. These
    // match the version-1 volt case, hence 104.4211 and 25.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ScriptedPrompts prompts;
    C dlg;
    dlg.m_nVersion = 1;
    dlg.m_nUnit = C::kUnitVolt;
    QString version;
    // Each queued callback runs while its dialog is open, in place of the user.
    prompts.queueModal([&](CDialog& dialog) {
        version = dialog.GetDlgItemText(C::kStaticVersion);
        EXPECT_EQ(dialog.GetDlgItemText(C::kEditReference), "62");
        EXPECT_TRUE(dialog.GetDlgItem(C::kEditReference)->isHidden());
        EXPECT_EQ(dialog.ComboGetCurSel(C::kComboUnit), C::kUnitVolt);
        dialog.SetDlgItemText(C::kEditSignal1, QStringLiteral(" 4.0"));
        dialog.SetDlgItemText(C::kEditSignal2, QStringLiteral("20V"));
        dialog.SetDlgItemText(C::kEditActual1, QStringLiteral("0"));
        dialog.SetDlgItemText(C::kEditActual2, QStringLiteral("1e2"));
        dialog.OnOK();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    QLocale::setDefault(before);
    EXPECT_EQ(version, "Version 1");
    EXPECT_EQ(dlg.m_strScale, "104.4211");
    EXPECT_EQ(dlg.m_strZero, "25.0000");
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Message), 0);

    C same;
    same.m_nVersion = 2;
    prompts.queueModal([](CDialog& dialog) {
        dialog.SetDlgItemText(C::kEditSignal1, QStringLiteral("5"));
        dialog.SetDlgItemText(C::kEditSignal2, QStringLiteral("5.00"));
        // The refused OK leaves the result at IDCANCEL and shows one message; OnCancel then closes
        // the dialog.
        dialog.OnOK(); // refused: the dialog stays open
        EXPECT_EQ(dialog.result(), IDCANCEL);
        dialog.OnCancel();
    });
    EXPECT_EQ(same.DoModal(), IDCANCEL);
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Message), 1);
    EXPECT_FALSE(prompts.callsOf(ScriptedPrompts::Kind::Message).value(0).text.isEmpty());
    // A refused calculation writes no result strings.
    EXPECT_TRUE(same.m_strScale.isEmpty());
}

TEST(AdcCalculators, TheEditorsButtonsWriteTheResultsIntoItsEdits)
{
    ScriptedPrompts prompts;
    D dlg;
    fillEditor(dlg);
    EditorSeen afterTwoPoint, afterCancel, afterOnePoint, afterRefused;
    int unitOffered = -1;
    QString actualOffered;
    // Modals are used in the order they open: first the editor, then the calculator of each button
    // press inside it.
    prompts.queueModal([&](CDialog& editor) {
        auto& setup = static_cast<D&>(editor);
        setup.OnTwoPointCalc();
        afterTwoPoint = look(editor);
        setup.OnTwoPointCalc(); // cancelled
        afterCancel = look(editor);
        setup.OnOnePointCalc();
        afterOnePoint = look(editor);
        editor.SetDlgItemText(D::kEdit1 + 2, QStringLiteral("-9"));
        setup.OnOnePointCalc(); // zero plus the reading is 0
        afterRefused = look(editor);
        editor.OnOK();
    });
    // the voltage channel opens the calculator in "V" with its range; "mA" is chosen
    prompts.queueModal([&](CDialog& calc) {
        unitOffered = calc.ComboGetCurSel(C::kComboUnit);
        actualOffered = calc.GetDlgItemText(C::kEditActual1) + "/" + calc.GetDlgItemText(C::kEditActual2);
        calc.SetDlgItemText(C::kEditSignal1, QStringLiteral("4"));
        calc.SetDlgItemText(C::kEditSignal2, QStringLiteral("20"));
        // Actual1 keeps "0.00", so the low edit stays "0.00" while the high edit takes "50".
        calc.SetDlgItemText(C::kEditActual2, QStringLiteral("50"));
        calc.ComboSetCurSel(C::kComboUnit, C::kUnitMilliAmp);
        calc.OnOK();
    });
    prompts.queueModal(IDCANCEL);
    prompts.queueModal([](CDialog& calc) {
        calc.SetDlgItemText(CSetupAdcCalibaration::kEditInput, QStringLiteral("2"));
        calc.OnOK();
    });
    prompts.queueModal([](CDialog& calc) {
        calc.SetDlgItemText(CSetupAdcCalibaration::kEditInput, QStringLiteral("2"));
        calc.OnOK();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);

    EXPECT_EQ(unitOffered, C::kUnitVolt);
    EXPECT_EQ(actualOffered, "0.00/100.00");
    // version 2: scale 50/16, zero 4 * 3.125 - 0
    EXPECT_EQ(afterTwoPoint.scale, "3.1250");
    EXPECT_EQ(afterTwoPoint.zero, "12.5000");
    EXPECT_EQ(afterTwoPoint.high, "50");
    EXPECT_EQ(afterTwoPoint.low, "0.00");
    EXPECT_EQ(afterTwoPoint.type, 1) << "mA: current";
    // Picking mA already sets the input type and the range high on the dialog members, before the
    // editor's OK.
    EXPECT_EQ(dlg.m_nInputType, 1);
    EXPECT_EQ(dlg.m_dRangeHigh, 50);
    EXPECT_EQ(dlg.m_strScale, "3.1250");
    // The cancelled calculator leaves every edit unchanged.
    EXPECT_EQ(afterCancel.scale, afterTwoPoint.scale);
    EXPECT_EQ(afterCancel.type, afterTwoPoint.type);
    // one point: 3.125 * (2 + 12.5) / (12.5 + 9)
    EXPECT_EQ(afterOnePoint.scale, "2.1076");
    EXPECT_EQ(afterOnePoint.zero, "12.5000");
    // The edited zero -9 plus the reading 9 is 0, so the scale stays at 2.1076 and the one message
    // is shown.
    EXPECT_EQ(afterRefused.scale, "2.1076");
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Message), 1);
    // the editor's OK takes the edits into the members
    EXPECT_EQ(dlg.m_strValue[3], "2.1076");
    // The zero edit keeps "-9" as typed, even though the refused correction used it.
    EXPECT_EQ(dlg.m_strValue[2], "-9");
    // The mA choice made in the calculator is stored as combo selection 1.
    EXPECT_EQ(dlg.m_nCombo2, 1);
}
