/*
 * Edits one output's linkage through three lists whose items come from FillLinkCombo. The
 * constructor builds the controls from kControls with OK and Cancel. OnInitDialog captions the
 * controls, sets the title, and fills the lists before selecting the members' indices. OnOK reads
 * the three indices back.
 */
#include "pages/io/OutputLinkDlg.h"

#include "link/IniFile.h"
#include "pages/io/PageOutputLink.h"
#include "pages/kit/Controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

using D = CSetupCio;
constexpr const char* kSection = "PageLink";

// The combos have no items here; OnInitDialog fills them.
constexpr kit::Control kControls[] = {
    { .id = D::kLabelAlarm, .kind = kit::Kind::Label, .key = "T2", .buddy = D::kCboAlarm },
    { .id = D::kCboAlarm, .kind = kit::Kind::Combo },
    { .id = D::kLabelRestore, .kind = kit::Kind::Label, .key = "T3", .buddy = D::kCboRestore },
    { .id = D::kCboRestore, .kind = kit::Kind::Combo },
    { .id = D::kLabelSource, .kind = kit::Kind::Label, .key = "T4", .buddy = D::kCboSource },
    { .id = D::kCboSource, .kind = kit::Kind::Combo },
    { .id = IDOK, .kind = kit::Kind::Button, .key = "Ok", .section = "Buttons", .icon = kit::kIconSave },
    { .id = IDCANCEL, .kind = kit::Kind::Button, .key = "CANCEL", .section = "Buttons", .icon = kit::kIconCancel },
};

} // namespace

CSetupCio::CSetupCio(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kControls);
    auto* ok = GetDlgItemAs<QPushButton>(IDOK);
    ok->setDefault(true);
    // Each list widens to fit its longest item once it is filled.
    for (int id : { kCboAlarm, kCboRestore, kCboSource })
        GetDlgItemAs<QComboBox>(id)->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(GetDlgItem(IDCANCEL));
    auto* column = new QVBoxLayout(this);
    column->addLayout(kit::formLayout(*this, kControls));
    column->addLayout(buttons);
}

void CSetupCio::DoDataExchange(DataExchange& dx)
{
    dx.comboIndex(kCboAlarm, m_nAlarmAction);
    dx.comboIndex(kCboRestore, m_nRestoreAction);
    dx.comboIndex(kCboSource, m_nSource);
}

bool CSetupCio::OnInitDialog()
{
    // The lists are still empty here: the exchange selects nothing yet.
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kControls, kSection);
    // The title comes from the TITLE key of the same section.
    setWindowTitle(ini.GetString(QStringLiteral("TITLE"), QString::fromLatin1(kSection)));
    // Both action lists are filled with the first argument 0 and the source list with 1, so the
    // alarm and restore lists offer the same items.
    FillLinkCombo(0, GetDlgItemAs<QComboBox>(kCboAlarm));
    FillLinkCombo(0, GetDlgItemAs<QComboBox>(kCboRestore));
    FillLinkCombo(1, GetDlgItemAs<QComboBox>(kCboSource));
    // Selecting only after the lists are filled is what puts the members' indices on screen.
    ComboSetCurSel(kCboAlarm, m_nAlarmAction);
    ComboSetCurSel(kCboRestore, m_nRestoreAction);
    ComboSetCurSel(kCboSource, m_nSource);
    return true;
}

void CSetupCio::OnOK()
{
    UpdateData(true);
    EndDialog(IDOK);
}
