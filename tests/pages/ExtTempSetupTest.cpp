// The sensor row editor: the caption rules of both kinds, what kind 2 hides, the lists'
// items and the selection of numbers from 4 on, the SMS box of a row without a step, and
// what OK and the close box hand back.
#include "pages/sensors/ExtTempSetup.h"

#include "platform/ScriptedPrompts.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using D = CExtTempSetup;

namespace
{

struct Opened {
    QString caption;
    bool hidden[5] = {};
    int sms = -1;
    int combo3 = -2;
    int count2 = 0;
    QString item4;
};

// Runs the editor through the prompts, looking at it as it opens; then code ends it.
int run(D& dlg, Opened& seen, int code = IDOK)
{
    ScriptedPrompts prompts;
    prompts.queueModal([&](CDialog& dialog) {
        seen.caption = dialog.windowTitle();
        const int ids[] = { D::kChk6, D::kLabel9, D::kEdit9, D::kBtnTwoPoint, D::kBtnOnePoint };
        for (int i = 0; i < 5; ++i)
            seen.hidden[i] = dialog.GetDlgItem(ids[i])->isHidden();
        seen.sms = dialog.IsDlgButtonChecked(D::kChk4);
        seen.combo3 = dialog.ComboGetCurSel(D::kCombo3);
        seen.count2 = dialog.ComboGetCount(D::kCombo2);
        seen.item4 = dialog.ComboGetLBText(D::kCombo1, 4);
        if (code == IDOK)
            dialog.OnOK();
        else
            dialog.OnCancel();
    });
    return dlg.DoModal();
}

} // namespace

TEST(ExtTempSetup, KindTwoCaptionsHidesTheCalculatorsAndSelectsTheLastOutput)
{
    D dlg;
    dlg.m_nRow = 0;
    dlg.m_strTitle = QStringLiteral("Humidity sensor");
    dlg.m_nCombo3 = 7;
    dlg.m_bCheck4 = 0;
    dlg.m_strCheckLabel[3] = QStringLiteral("SMS and call");
    Opened seen;
    EXPECT_EQ(run(dlg, seen), IDOK);
    EXPECT_EQ(seen.caption, "Humidity sensor");
    for (bool hidden : seen.hidden)
        EXPECT_TRUE(hidden);
    EXPECT_EQ(seen.sms, 1) << "an empty step ticks the SMS box";
    EXPECT_EQ(seen.combo3, 4);
    EXPECT_EQ(seen.item4, "None");
    EXPECT_EQ(dlg.m_nCombo3, 4);
    EXPECT_EQ(dlg.m_bCheck4, 1);
    EXPECT_EQ(dlg.GetDlgItemText(D::kChk4), "SMS and call");

    D untitled;
    untitled.m_nRow = -1;
    untitled.m_strValue10 = QStringLiteral("3");
    untitled.m_nCombo1 = -1;
    Opened plain;
    EXPECT_EQ(run(untitled, plain, IDCANCEL), IDCANCEL);
    EXPECT_EQ(plain.caption, "-1# External temperature sensors");
    EXPECT_EQ(plain.sms, 0);
}

TEST(ExtTempSetup, KindOneCaptionWinsAndItsTypeList)
{
    D dlg;
    dlg.m_nKind = D::kKindAnalog;
    dlg.m_nRow = 2;
    dlg.m_strTitle = QStringLiteral("ignored");
    dlg.m_nCombo2 = 1;
    Opened seen;
    EXPECT_EQ(run(dlg, seen), IDOK);
    EXPECT_TRUE(seen.caption.startsWith("2# "));
    EXPECT_FALSE(seen.hidden[3]);
    EXPECT_EQ(seen.count2, 2);
    EXPECT_EQ(dlg.m_nCombo2, 1);
    EXPECT_TRUE(dlg.GetDlgItem(D::kCombo1)->isHidden());
}
