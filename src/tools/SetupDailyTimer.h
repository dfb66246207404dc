// The editor of one timer entry, shared by both timer pages: a daily clock timer, a
// minute or second span, a weekly or a monthly timer. One set of fields serves every
// kind; the opener picks the kind (m_nMode) and fills the members of that kind, and the
// editor shows and captions only the fields the kind has. It sends nothing: on IDOK the
// opener reads the members back. Nothing typed is checked; an empty hour or minute
// comes back as "0" and a list left without a selection as 0.
#pragma once

#include "platform/Dialog.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class CSetupDailyTimer : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 313,
        kChkRange = 1653,
        kLabelRow1 = 1643, // month, weekday or start hour
        kCboWeekday = 1645,
        kCboMonthStart = 1646, // month, or the start hour of a span
        kLabelRow1End = 1644, // day of month or end hour
        kCboDayEnd = 1647, // day of month, or the end hour of a span
        kLabelHour = 1640,
        kEditHour = 1638,
        kLabelMinute = 1628,
        kEditMinute = 1639,
        kLabelAction = 1382,
        kCboAction = 1418,
    };
    // The kinds of entry (m_nMode); any other value edits a daily clock timer.
    enum Mode {
        kDaily = 0,
        kMinuteSpan = 1,
        kSecondSpan = 2,
        kWeekly = 3,
        kMonthly = 4,
    };

    explicit CSetupDailyTimer(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnRangeCheck();

    // Fill the list of that id with its items, emptying it first; an id without a list
    // gets nothing.
    void FillWeekdayCombo(int id);
    void FillMonthCombo(int id);
    void FillDayCombo(int id);
    void FillHourCombo(int id);

    QCheckBox* m_chkRange;
    QComboBox* m_cboDayEnd;
    QComboBox* m_cboMonthStart;
    QComboBox* m_cboWeekday;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;
    QComboBox* m_cboAction;

    QString m_strHour;
    QString m_strMinute;
    int m_nAction = -1;
    int m_nWeekday = -1;
    int m_nMonthStart = -1;
    int m_nDayEnd = -1;
    int m_bRange = 0;

    int m_nMode = kDaily;
};
