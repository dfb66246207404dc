/*
 * Edits one row of the digital inputs or outputs. Both editors build their controls from a table,
 * place them with layOut, caption them from their own language section in OnInitDialog and select
 * the row's type; on OK they copy the controls into the public members. The output editor also
 * ties its two timer edits to the timer box, both when it opens and on each click.
 */
#include "pages/io/DinParamsDlg.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// One key list serves both type lists. Each list looks its keys up in its own section, DINTYPES or
// DOUTTYPES, so an index means the same position in either list.
constexpr const char* kTypeKeys[] = { "NC", "T0", "T1", "T2", "T3" };

constexpr kit::Control kInputControls[] = {
    { .id = CDinParamsDlg::kLabelType,
        .kind = kit::Kind::Label,
        .key = "TITLE_INPUT",
        .buddy = CDinParamsDlg::kCboType },
    { .id = CDinParamsDlg::kCboType, .kind = kit::Kind::Combo, .section = "DINTYPES", .items = kTypeKeys },
    { .id = CDinParamsDlg::kChkUrgent, .kind = kit::Kind::Check, .key = "LIST0C6", .section = "PageRFZone" },
    { .id = CDinParamsDlg::kChkSound, .kind = kit::Kind::Check, .key = "LIST0C5", .section = "PageRFZone" },
    // The counter flag passes through the editor unchanged: nobody sees its box.
    { .id = CDinParamsDlg::kChkCounter, .kind = kit::Kind::Check, .key = "TITLECNT", .hidden = true },
    { .id = CDinParamsDlg::kEditName, .kind = kit::Kind::MultiLineEdit, .tip = "Name" },
    { .id = IDCANCEL, .kind = kit::Kind::Button, .key = "CANCEL", .section = "Buttons" },
    { .id = IDOK, .kind = kit::Kind::Button, .key = "OK", .section = "Buttons" },
};

constexpr kit::Control kOutputControls[] = {
    { .id = CDoutParamsDlg::kLabelType,
        .kind = kit::Kind::Label,
        .key = "TITLE_OUTPUT",
        .section = "PageDIN",
        .buddy = CDoutParamsDlg::kCboType },
    { .id = CDoutParamsDlg::kCboType, .kind = kit::Kind::Combo, .section = "DOUTTYPES", .items = kTypeKeys },
    { .id = CDoutParamsDlg::kEditName, .kind = kit::Kind::MultiLineEdit, .tip = "Name" },
    { .id = CDoutParamsDlg::kChkTimer, .kind = kit::Kind::Check, .key = "TIMER_EN" },
    { .id = CDoutParamsDlg::kLabelTimer1,
        .kind = kit::Kind::Label,
        .key = "LISTC4",
        .buddy = CDoutParamsDlg::kEditTimer1 },
    { .id = CDoutParamsDlg::kEditTimer1, .kind = kit::Kind::Edit },
    { .id = CDoutParamsDlg::kLabelTimer2,
        .kind = kit::Kind::Label,
        .key = "LISTC5",
        .buddy = CDoutParamsDlg::kEditTimer2 },
    { .id = CDoutParamsDlg::kEditTimer2, .kind = kit::Kind::Edit },
    { .id = IDCANCEL, .kind = kit::Kind::Button, .key = "CANCEL", .section = "Buttons" },
    { .id = IDOK, .kind = kit::Kind::Button, .key = "OK", .section = "Buttons" },
};

// The form of the table and the OK and Cancel buttons below it, at the right.
void layOut(CDialog& dialog, std::span<const kit::Control> controls)
{
    auto* ok = dialog.GetDlgItemAs<QPushButton>(IDOK);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(dialog.GetDlgItem(IDCANCEL));
    buttons->addWidget(ok);
    auto* column = new QVBoxLayout(&dialog);
    column->addLayout(kit::formLayout(dialog, controls));
    column->addLayout(buttons);
}

} // namespace

CDinParamsDlg::CDinParamsDlg(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kInputControls);
    layOut(*this, kInputControls);
    // The title is fixed text, not taken from the language file.
    setWindowTitle(QStringLiteral("Digital input"));
}

void CDinParamsDlg::DoDataExchange(DataExchange& dx)
{
    dx.comboIndex(kCboType, m_nType);
    dx.check(kChkUrgent, m_bUrgent);
    dx.check(kChkSound, m_bSound);
    dx.check(kChkCounter, m_bCounter);
    dx.multiLineText(kEditName, m_strName);
}

bool CDinParamsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    // The captions fill the type list anew; then the row's type is selected (none for a
    // value the list has no item for).
    kit::loadCaptions(*this, ini, kInputControls, "PageDIN");
    ComboSetCurSel(kCboType, m_nType);
    ShowDlgItem(kChkCounter, false);
    return true;
}

void CDinParamsDlg::OnOK()
{
    UpdateData(true);
    EndDialog(IDOK);
}

CDoutParamsDlg::CDoutParamsDlg(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kOutputControls);
    layOut(*this, kOutputControls);
    setWindowTitle(QStringLiteral("Digital output"));
    // A click on the timer box runs OnTimerCheck.
    MapCommand(kChkTimer, &CDoutParamsDlg::OnTimerCheck);
}

void CDoutParamsDlg::DoDataExchange(DataExchange& dx)
{
    dx.comboIndex(kCboType, m_nType);
    dx.multiLineText(kEditName, m_strName);
    dx.check(kChkTimer, m_bTimer);
    dx.text(kEditTimer1, m_strTimer1);
    dx.text(kEditTimer2, m_strTimer2);
}

bool CDoutParamsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    // The output captions come from the PageDOName section, except the type label, which its table
    // entry sends to PageDIN.
    kit::loadCaptions(*this, ini, kOutputControls, "PageDOName");
    ComboSetCurSel(kCboType, m_nType);
    // The timer edits open enabled only when m_bTimer is nonzero.
    EnableDlgItem(kEditTimer1, m_bTimer != 0);
    EnableDlgItem(kEditTimer2, m_bTimer != 0);
    return true;
}

void CDoutParamsDlg::OnTimerCheck()
{
    // The member is flipped rather than read from the box, so each click inverts it. Going from 0
    // to 1 enables both edits; going from 1 to 0 disables them and writes "0" into each. That "0"
    // lands in the controls only, and OnOK's exchange carries it into m_strTimer1 and m_strTimer2.
    m_bTimer = m_bTimer ? 0 : 1;
    EnableDlgItem(kEditTimer1, m_bTimer != 0);
    EnableDlgItem(kEditTimer2, m_bTimer != 0);
    if (!m_bTimer) {
        SetDlgItemText(kEditTimer1, QStringLiteral("0"));
        SetDlgItemText(kEditTimer2, QStringLiteral("0"));
    }
}

void CDoutParamsDlg::OnOK()
{
    UpdateData(true);
    EndDialog(IDOK);
}
