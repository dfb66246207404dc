// The timer entry editor on its own: what each of the five kinds shows and how it
// captions it, the range box of the spans, and what OK hands back.
#include "tools/SetupDailyTimer.h"

#include "platform/ScriptedPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

namespace
{

using D = CSetupDailyTimer;

// The controls of the first row and of the hour, in this order.
constexpr int kModeControls[] = { D::kChkRange, D::kLabelRow1, D::kCboWeekday, D::kCboMonthStart, D::kLabelRow1End,
    D::kCboDayEnd, D::kLabelHour, D::kEditHour };

// Fixture that opens the editor the way its opener does and lets a script act on it while it is
// open.
class TimerEditor : public ::testing::Test
{
protected:
    // Runs the editor as the opener does: script acts on it while it is open.
    int run(D& dlg, const std::function<void(CDialog&)>& script)
    {
        // The script is queued before DoModal, because DoModal runs it while the dialog is open
        // and returns the code the script closes it with.
        prompts.queueModal(script);
        return dlg.DoModal();
    }

    ScriptedPrompts prompts;
};

} // namespace

TEST_F(TimerEditor, EachKindShowsAndCaptionsItsOwnFields)
{
    struct Case {
        int mode;
        QString title;
        // visible: range box, row-1 label, weekday, month/start, row-1 end label,
        // day/end, hour label, hour edit
        std::array<bool, 8> shown;
        QString minuteCaption, row1Caption, row1EndCaption;
        int monthItems, dayItems; // items of 1646 and 1647
    };
    // Worked from the cases: the two span kinds show the range box and hours, with 24 items in
    // both lists, and hide the hour edit. The clock and monthly kinds fill 13 month items and 31
    // days. Kind 7 looks exactly like kind 0.
    const Case cases[] = {
        { 0, "Clock timers", { false, false, false, false, false, false, true, true }, "Minute", "Month", "Date", 13,
            31 },
        { 1, "Minute spans", { true, true, false, true, true, true, false, false }, "Minute span", "From hour",
            "To hour", 24, 24 },
        { 2, "Second spans", { true, true, false, true, true, true, false, false }, "Second span", "From hour",
            "To hour", 24, 24 },
        { 3, "Weekly timer", { false, true, true, false, false, false, true, true }, "Minute", "Weekday", "Date", 13,
            31 },
        { 4, "Monthly timer", { false, true, false, true, true, true, true, true }, "Minute", "Month", "Day", 13, 31 },
        // any other kind edits a daily clock timer
        { 7, "Clock timers", { false, false, false, false, false, false, true, true }, "Minute", "Month", "Date", 13,
            31 },
    };
    // A fresh dialog for each kind, so captions and visibility set for one kind cannot carry over
    // to the next.
    for (const Case& c : cases) {
        D dlg;
        dlg.m_nMode = c.mode;
        run(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.windowTitle(), c.title) << c.mode;
            // Walks kModeControls in the same order as the shown flags.
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(d.IsDlgItemVisible(kModeControls[i]), c.shown[i]) << c.mode << " control " << i;
            // These controls stay visible in every kind.
            for (int id :
                { int(D::kLabelMinute), int(D::kEditMinute), int(D::kLabelAction), int(D::kCboAction), IDOK, IDCANCEL })
                EXPECT_TRUE(d.IsDlgItemVisible(id)) << c.mode << " " << id;
            EXPECT_EQ(d.GetDlgItemText(D::kLabelMinute), c.minuteCaption) << c.mode;
            EXPECT_EQ(d.GetDlgItemText(D::kLabelRow1), c.row1Caption) << c.mode;
            EXPECT_EQ(d.GetDlgItemText(D::kLabelRow1End), c.row1EndCaption) << c.mode;
            EXPECT_EQ(d.GetDlgItemText(D::kLabelHour), "Hour");
            EXPECT_EQ(d.GetDlgItemText(D::kLabelAction), "Action");
            EXPECT_EQ(d.GetDlgItemText(IDOK), "OK");
            EXPECT_EQ(d.ComboGetCount(D::kCboAction), 112);
            EXPECT_EQ(d.ComboGetCount(D::kCboWeekday), 8);
            EXPECT_EQ(d.ComboGetCount(D::kCboMonthStart), c.monthItems) << c.mode;
            EXPECT_EQ(d.ComboGetCount(D::kCboDayEnd), c.dayItems) << c.mode;
            d.OnCancel();
        });
    }
}

TEST_F(TimerEditor, ListsHoldTheirItemsAndOpenOnTheMembers)
{
    D dlg;
    dlg.m_nMode = D::kMonthly;
    dlg.m_nMonthStart = 0;
    // A day of -1 and a weekday of 9 both leave their lists without a selection, since neither
    // names an item.
    dlg.m_nDayEnd = -1; // an empty day cell
    dlg.m_nAction = 111;
    dlg.m_nWeekday = 9; // no such item
    dlg.m_strHour = QStringLiteral("7");
    dlg.m_strMinute = QStringLiteral("05");
    run(dlg, [](CDialog& d) {
        EXPECT_EQ(d.ComboGetLBText(D::kCboMonthStart, 0), "Every month");
        EXPECT_EQ(d.ComboGetLBText(D::kCboMonthStart, 12), "12");
        EXPECT_EQ(d.ComboGetLBText(D::kCboDayEnd, 0), "1");
        EXPECT_EQ(d.ComboGetLBText(D::kCboDayEnd, 30), "31");
        EXPECT_EQ(d.ComboGetLBText(D::kCboWeekday, 0), "Every day");
        EXPECT_EQ(d.ComboGetLBText(D::kCboWeekday, 7), "Sunday");
        EXPECT_EQ(d.ComboGetCurSel(D::kCboMonthStart), 0);
        EXPECT_EQ(d.ComboGetCurSel(D::kCboDayEnd), -1);
        EXPECT_EQ(d.ComboGetCurSel(D::kCboWeekday), -1);
        // Action 111 is the last of the 112 items, and its text starts with its number.
        EXPECT_TRUE(d.ComboGetLBText(D::kCboAction, d.ComboGetCurSel(D::kCboAction)).startsWith("111: "));
        EXPECT_EQ(d.GetDlgItemText(D::kEditHour), "7");
        EXPECT_EQ(d.GetDlgItemText(D::kEditMinute), "05");
        d.OnOK();
    });
    // a list left without a selection comes back as 0: day 1
    EXPECT_EQ(dlg.m_nDayEnd, 0);
    EXPECT_EQ(dlg.m_nWeekday, 0);
    EXPECT_EQ(dlg.m_nMonthStart, 0);
    EXPECT_EQ(dlg.m_nAction, 111);

    // the fillers leave an id without a list alone
    D other;
    // Id 4711 names no control and kEditHour is an edit box. Neither filler adds items, and
    // counting items of a missing list gives -1.
    other.FillHourCombo(4711);
    other.FillWeekdayCombo(D::kEditHour);
    EXPECT_EQ(other.ComboGetCount(4711), -1);
}

TEST_F(TimerEditor, OkTurnsEmptyTextsIntoZeroAndKeepsAnythingTyped)
{
    struct Case {
        QString hour, minute;
        QString wantHour, wantMinute;
    };
    // OK turns only empty text into "0". It does not check ranges or digits, so "25", "61", "ab"
    // and " 7" come back as typed.
    const Case cases[] = {
        { "", "", "0", "0" },
        { "25", "", "25", "0" },
        { "", "61", "0", "61" },
        { "ab", " 7", "ab", " 7" },
    };
    for (const Case& c : cases) {
        D dlg;
        dlg.m_nMode = D::kWeekly;
        EXPECT_EQ(run(dlg,
                      [&](CDialog& d) {
                          d.SetDlgItemText(D::kEditHour, c.hour);
                          d.SetDlgItemText(D::kEditMinute, c.minute);
                          d.OnOK();
                      }),
            IDOK);
        EXPECT_EQ(dlg.m_strHour, c.wantHour);
        EXPECT_EQ(dlg.m_strMinute, c.wantMinute);
        // The action list opens with no selection and comes back as 0 after OK.
        EXPECT_EQ(dlg.m_nAction, 0);
    }

    // Cancel hands nothing back
    D dlg;
    dlg.m_nMode = D::kDaily;
    EXPECT_EQ(run(dlg,
                  [](CDialog& d) {
                      d.SetDlgItemText(D::kEditHour, QStringLiteral("9"));
                      d.OnCancel();
                  }),
        IDCANCEL);
    // Cancel leaves every member as it was, including the action's starting value of -1.
    EXPECT_EQ(dlg.m_strHour, "");
    EXPECT_EQ(dlg.m_nAction, -1);
}

TEST_F(TimerEditor, TheRangeBoxOfASpan)
{
    struct Case {
        int start, end;
        bool ticked, enabled;
    };
    // From the cases: equal start and end leave the box clear and the hour controls disabled.
    // Different ones enable the controls, but the box is ticked only when the start is also a real
    // item, so -1 to 0 is enabled yet unticked.
    const Case cases[] = {
        { 0, 0, false, false },
        { -1, -1, false, false },
        { 8, 18, true, true },
        { 0, 5, true, true },
        { -1, 0, false, true },
    };
    constexpr int kRangeControls[] = { D::kLabelRow1, D::kLabelRow1End, D::kCboMonthStart, D::kCboDayEnd };
    for (const Case& c : cases) {
        D dlg;
        dlg.m_nMode = D::kMinuteSpan;
        dlg.m_nMonthStart = c.start;
        dlg.m_nDayEnd = c.end;
        run(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(D::kChkRange), c.ticked ? 1 : 0) << c.start << "," << c.end;
            for (int id : kRangeControls)
                EXPECT_EQ(d.IsDlgItemEnabled(id), c.enabled) << c.start << "," << c.end << " " << id;
            // The start list opens on the start member, so -1 opens it with no selection.
            EXPECT_EQ(d.ComboGetCurSel(D::kCboMonthStart), c.start);
            d.OnCancel();
        });
    }

    // ticking the box enables the hours; clearing it disables them and OK says so
    D dlg;
    dlg.m_nMode = D::kSecondSpan;
    dlg.m_nMonthStart = 0;
    dlg.m_nDayEnd = 0;
    run(dlg, [&](CDialog& d) {
        // Clicking the box through the dialog's own checkbox member runs the same handler a user
        // click would, enabling the hour controls at once.
        dlg.m_chkRange->click();
        for (int id : kRangeControls)
            EXPECT_TRUE(d.IsDlgItemEnabled(id)) << id;
        d.ComboSetCurSel(D::kCboMonthStart, 8);
        d.ComboSetCurSel(D::kCboDayEnd, 18);
        d.OnOK();
    });
    // With the box ticked, OK hands back the range flag and both chosen hours.
    EXPECT_EQ(dlg.m_bRange, 1);
    EXPECT_EQ(dlg.m_nMonthStart, 8);
    EXPECT_EQ(dlg.m_nDayEnd, 18);

    D cleared;
    cleared.m_nMode = D::kMinuteSpan;
    cleared.m_nMonthStart = 8;
    cleared.m_nDayEnd = 18;
    run(cleared, [&](CDialog& d) {
        EXPECT_EQ(d.ComboGetCurSel(D::kCboDayEnd), 18);
        // This dialog opens ticked on 8 to 18. Clearing the box disables the hour controls, and OK
        // then hands back 0 for the range flag.
        cleared.m_chkRange->click();
        for (int id : kRangeControls)
            EXPECT_FALSE(d.IsDlgItemEnabled(id)) << id;
        d.OnOK();
    });
    EXPECT_EQ(cleared.m_bRange, 0);
}
