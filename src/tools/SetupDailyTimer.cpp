/*
 * Edits one timer entry in a dialog. The constructor builds the controls from kControls, with the
 * first row hidden, and puts them all into one grid. OnInitDialog fills the lists, selects the
 * values the opener set, then uses m_nMode to show, caption and relabel only the fields that kind
 * of entry uses. OnRangeCheck turns the span's hour range on or off. OnOK reads the fields back
 * into the members and replaces empty or unselected values before closing.
 */
#include "tools/SetupDailyTimer.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "ui/NameLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Language-file section for this dialog's captions, titles and the ALLMONTH item.
constexpr const char* kSection = "PageMtimer";

using D = CSetupDailyTimer;

// The first-row controls start hidden; OnInitDialog shows those the kind needs. Each buddy links a
// label to the field it names.
constexpr kit::Control kControls[] = {
    { .id = D::kChkRange, .kind = kit::Kind::Check, .hidden = true },
    { .id = D::kLabelRow1, .kind = kit::Kind::Label, .key = "MONTH", .hidden = true },
    { .id = D::kCboWeekday, .kind = kit::Kind::Combo, .hidden = true },
    { .id = D::kCboMonthStart, .kind = kit::Kind::Combo, .hidden = true },
    { .id = D::kLabelRow1End, .kind = kit::Kind::Label, .key = "DATE", .buddy = D::kCboDayEnd, .hidden = true },
    { .id = D::kCboDayEnd, .kind = kit::Kind::Combo, .hidden = true },
    { .id = D::kLabelHour, .kind = kit::Kind::Label, .key = "HOUR", .buddy = D::kEditHour },
    { .id = D::kEditHour, .kind = kit::Kind::Edit },
    { .id = D::kLabelMinute, .kind = kit::Kind::Label, .key = "MINS", .buddy = D::kEditMinute },
    { .id = D::kEditMinute, .kind = kit::Kind::Edit },
    { .id = D::kLabelAction, .kind = kit::Kind::Label, .key = "ACTION", .buddy = D::kCboAction },
    { .id = D::kCboAction, .kind = kit::Kind::Combo },
    { .id = IDCANCEL, .kind = kit::Kind::Button, .key = "CANCEL", .section = "Buttons", .icon = kit::kIconCancel },
    { .id = IDOK, .kind = kit::Kind::Button, .key = "Ok", .section = "Buttons", .icon = kit::kIconSave },
};

// The hour list has indices 0 to 23, and each index is its hour.
constexpr int kHours = 24;
// The month list puts ALLMONTH at index 0, so index m is month m.
constexpr int kMonths = 12;
// The day list starts at 1, so index 0 is day 1 and index 30 is day 31.
constexpr int kDays = 31;
// The weekday list reads the keys DAY0 to DAY7 from the SYSCHAR section.
constexpr int kWeekdays = 8;

} // namespace

CSetupDailyTimer::CSetupDailyTimer(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kControls);
    m_chkRange = GetDlgItemAs<QCheckBox>(kChkRange);
    m_cboDayEnd = GetDlgItemAs<QComboBox>(kCboDayEnd);
    m_cboMonthStart = GetDlgItemAs<QComboBox>(kCboMonthStart);
    m_cboWeekday = GetDlgItemAs<QComboBox>(kCboWeekday);
    m_btnOk = GetDlgItemAs<QPushButton>(IDOK);
    m_btnCancel = GetDlgItemAs<QPushButton>(IDCANCEL);
    m_cboAction = GetDlgItemAs<QComboBox>(kCboAction);
    m_btnOk->setDefault(true);
    m_cboAction->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Hours and minutes are a few digits.
    for (int id : { kEditHour, kEditMinute })
        GetDlgItem(id)->setMaximumWidth(80);

    // One grid for every kind: the first row (range box, month or weekday or start
    // hour, day or end hour) is there only for the kinds that show it. The weekday and
    // the month lists share one place; a kind shows at most one of them.
    auto* grid = new QGridLayout;
    grid->addWidget(m_chkRange, 0, 0);
    grid->addWidget(GetDlgItem(kLabelRow1), 0, 1);
    // The weekday and month lists share cell (0, 2). A hidden widget takes no space in a Qt
    // layout, so whichever one is shown takes the cell.
    grid->addWidget(m_cboWeekday, 0, 2);
    grid->addWidget(m_cboMonthStart, 0, 2);
    grid->addWidget(GetDlgItem(kLabelRow1End), 0, 3);
    grid->addWidget(m_cboDayEnd, 0, 4);
    grid->addWidget(GetDlgItem(kLabelHour), 1, 1);
    grid->addWidget(GetDlgItem(kEditHour), 1, 2, Qt::AlignLeft);
    grid->addWidget(GetDlgItem(kLabelMinute), 2, 1);
    grid->addWidget(GetDlgItem(kEditMinute), 2, 2, Qt::AlignLeft);
    grid->addWidget(GetDlgItem(kLabelAction), 3, 1);
    // The action list spans columns 2 to 4, so long action names have room.
    grid->addWidget(m_cboAction, 3, 2, 1, 3);
    // The empty column 5 takes all spare width, which keeps the fields packed to the left.
    grid->setColumnStretch(5, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addStretch();
    column->addLayout(buttons);

    // Clicking the range box runs OnRangeCheck.
    MapCommand(kChkRange, &CSetupDailyTimer::OnRangeCheck);
}

void CSetupDailyTimer::DoDataExchange(DataExchange& dx)
{
    // The lists exchange selection indices and the range box exchanges 0 or 1, so every member is
    // a plain number or text.
    dx.text(kEditHour, m_strHour);
    dx.text(kEditMinute, m_strMinute);
    dx.comboIndex(kCboAction, m_nAction);
    dx.comboIndex(kCboWeekday, m_nWeekday);
    dx.comboIndex(kCboMonthStart, m_nMonthStart);
    dx.comboIndex(kCboDayEnd, m_nDayEnd);
    dx.check(kChkRange, m_bRange);
}

bool CSetupDailyTimer::OnInitDialog()
{
    // The lists are still empty here: the exchange puts in the two texts only.
    CDialog::OnInitDialog();

    // A local language file; these texts are needed only while the dialog opens.
    CIniFile ini;
    kit::openLanguageFile(ini);
    const auto text
        = [&ini](const char* key) { return ini.GetString(QString::fromLatin1(key), QString::fromLatin1(kSection)); };
    kit::loadCaptions(*this, ini, kControls, kSection);
    setWindowTitle(text("TITLE"));
    // The range box has no caption of its own: it switches the hour range on.
    SetDlgItemAccessibleName(kChkRange, text("STARTH") + QStringLiteral(" - ") + text("ENDH"));

    // Each list is filled before its selection is set, because the exchange in the base call found
    // the lists empty.
    FillActionCombo(m_cboAction);
    ComboSetCurSel(kCboAction, m_nAction);
    FillWeekdayCombo(kCboWeekday);
    ComboSetCurSel(kCboWeekday, m_nWeekday);
    FillMonthCombo(kCboMonthStart);
    ComboSetCurSel(kCboMonthStart, m_nMonthStart);
    FillDayCombo(kCboDayEnd);
    ComboSetCurSel(kCboDayEnd, m_nDayEnd);

    // kDaily and any unknown mode take the default branch: the first row stays hidden and the
    // TITLE caption stays.
    switch (m_nMode) {
    case kMinuteSpan:
    case kSecondSpan: {
        // Spans have no hour field, and the minute field is relabelled as the span length.
        kit::show(*this, { kEditHour, kLabelHour }, false);
        setWindowTitle(text(m_nMode == kMinuteSpan ? "FRAME2" : "FRAME3"));
        SetDlgItemText(kLabelMinute, text(m_nMode == kMinuteSpan ? "MSPAN" : "SSPAN"));
        kit::show(*this, { kChkRange, kCboMonthStart, kCboDayEnd });
        // In spans, the month and day lists are refilled with hours 0 to 23 and hold the start and
        // end hour. Refilling empties them, so the selections are set again below.
        FillHourCombo(kCboMonthStart);
        FillHourCombo(kCboDayEnd);
        SetDlgItemText(kLabelRow1, text("STARTH"));
        SetDlgItemText(kLabelRow1End, text("ENDH"));
        kit::show(*this, { kLabelRow1, kLabelRow1End });
        SetDlgItemBuddy(kLabelRow1, kCboMonthStart);
        ComboSetCurSel(kCboMonthStart, m_nMonthStart);
        ComboSetCurSel(kCboDayEnd, m_nDayEnd);
        // Start 0 with end 0, or both unset (-1), counts as no range, and the row is disabled.
        // Start 8 with end 17 leaves the row enabled and the box checked.
        const bool noRange = (m_nMonthStart == 0 && m_nDayEnd == 0) || (m_nMonthStart == -1 && m_nDayEnd == -1);
        if (noRange)
            kit::enable(*this, { kLabelRow1, kLabelRow1End, kCboMonthStart, kCboDayEnd }, false);
        // The box is checked when either hour is above 0.
        CheckDlgButton(kChkRange, m_nMonthStart > 0 || m_nDayEnd > 0 ? 1 : 0);
        break;
    }
    // Weekly entries show only the weekday list; the month list stays hidden in the same cell.
    case kWeekly:
        kit::show(*this, { kLabelRow1, kCboWeekday });
        setWindowTitle(text("WTIMER"));
        SetDlgItemText(kLabelRow1, text("DOW"));
        SetDlgItemBuddy(kLabelRow1, kCboWeekday);
        break;
    // Monthly entries show the month and the day of month; month index 0 is the ALLMONTH item.
    case kMonthly:
        kit::show(*this, { kLabelRow1, kCboMonthStart, kLabelRow1End, kCboDayEnd });
        setWindowTitle(text("MTIMER"));
        SetDlgItemText(kLabelRow1, text("MONTH"));
        SetDlgItemText(kLabelRow1End, text("DOM"));
        SetDlgItemBuddy(kLabelRow1, kCboMonthStart);
        break;
    default:
        break;
    }
    return true;
}

void CSetupDailyTimer::OnRangeCheck()
{
    // Reads m_bRange from the box before the row is enabled to match it.
    UpdateData(true);
    kit::enable(*this, { kLabelRow1, kLabelRow1End, kCboMonthStart, kCboDayEnd }, m_bRange != 0);
}

void CSetupDailyTimer::OnOK()
{
    // Reads every field back; the typed hour and minute are not checked.
    UpdateData(true);
    if (m_strHour.isEmpty())
        m_strHour = QStringLiteral("0");
    if (m_strMinute.isEmpty())
        m_strMinute = QStringLiteral("0");
    // Any list left without a selection (-1) becomes 0, including lists this kind keeps hidden.
    // For example, an m_nWeekday of -1 comes back as 0.
    for (int* index : { &m_nAction, &m_nWeekday, &m_nMonthStart, &m_nDayEnd }) {
        if (*index < 0)
            *index = 0;
    }
    EndDialog(IDOK);
}

void CSetupDailyTimer::FillWeekdayCombo(int id)
{
    // An id with no control is skipped before the language file is opened.
    if (!HasDlgItem(id))
        return;
    CIniFile ini;
    kit::openLanguageFile(ini);
    ComboResetContent(id);
    for (int d = 0; d < kWeekdays; ++d)
        ComboAddString(id, ini.GetString(QStringLiteral("DAY%1").arg(d), QStringLiteral("SYSCHAR")));
}

void CSetupDailyTimer::FillMonthCombo(int id)
{
    if (!HasDlgItem(id))
        return;
    CIniFile ini;
    kit::openLanguageFile(ini);
    ComboResetContent(id);
    // ALLMONTH goes first, so indices 1 to 12 match the month numbers.
    ComboAddString(id, ini.GetString(QStringLiteral("ALLMONTH"), QString::fromLatin1(kSection)));
    for (int m = 1; m <= kMonths; ++m)
        ComboAddString(id, QString::number(m));
}

void CSetupDailyTimer::FillDayCombo(int id)
{
    // The HasDlgItem test sits in the loop condition, so nothing is added for a missing id; the
    // reset still runs first.
    ComboResetContent(id);
    for (int d = 1; d <= kDays && HasDlgItem(id); ++d)
        ComboAddString(id, QString::number(d));
}

void CSetupDailyTimer::FillHourCombo(int id)
{
    ComboResetContent(id);
    // Same shape as FillDayCombo, for indices 0 to 23.
    for (int h = 0; h < kHours && HasDlgItem(id); ++h)
        ComboAddString(id, QString::number(h));
}
