#include "tools/InterLockDlg.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "ui/NameLists.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

constexpr const char* kSection = "PageLink";

constexpr kit::Control kControls[] = {
    { .id = CInterLockDlg::kLabelEvent,
        .kind = kit::Kind::Label,
        .key = "ON_EVENT",
        .buddy = CInterLockDlg::kCboEvent },
    { .id = CInterLockDlg::kCboEvent, .kind = kit::Kind::Combo },
    { .id = CInterLockDlg::kLabelAction,
        .kind = kit::Kind::Label,
        .key = "EXEC_CMD",
        .buddy = CInterLockDlg::kCboAction },
    { .id = CInterLockDlg::kCboAction, .kind = kit::Kind::Combo },
    { .id = CInterLockDlg::kLabelTimeout,
        .kind = kit::Kind::Label,
        .key = "EXEC_TO",
        .buddy = CInterLockDlg::kEditTimeout },
    { .id = CInterLockDlg::kEditTimeout, .kind = kit::Kind::Edit },
    { .id = CInterLockDlg::kLabelResetEvent,
        .kind = kit::Kind::Label,
        .key = "RST_EVENT",
        .buddy = CInterLockDlg::kCboResetEvent },
    { .id = CInterLockDlg::kCboResetEvent, .kind = kit::Kind::Combo },
    { .id = IDCANCEL, .kind = kit::Kind::Button, .key = "CANCEL", .section = "Buttons", .icon = kit::kIconCancel },
    { .id = IDOK, .kind = kit::Kind::Button, .key = "OK", .section = "Buttons", .icon = kit::kIconSave },
};

} // namespace

CInterLockDlg::CInterLockDlg(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kControls);
    m_editTimeout = GetDlgItemAs<QLineEdit>(kEditTimeout);
    m_cboResetEvent = GetDlgItemAs<QComboBox>(kCboResetEvent);
    m_cboAction = GetDlgItemAs<QComboBox>(kCboAction);
    m_cboEvent = GetDlgItemAs<QComboBox>(kCboEvent);
    m_btnOk = GetDlgItemAs<QPushButton>(IDOK);
    m_btnCancel = GetDlgItemAs<QPushButton>(IDCANCEL);
    m_btnOk->setDefault(true);
    // The names are long ("86: ..."): the lists show them whole.
    for (QComboBox* combo : { m_cboEvent, m_cboAction, m_cboResetEvent })
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    auto* column = new QVBoxLayout(this);
    column->addLayout(kit::formLayout(*this, kControls));
    column->addLayout(buttons);
}

void CInterLockDlg::DoDataExchange(DataExchange& dx)
{
    dx.text(kEditTimeout, m_strTimeout);
    dx.comboIndex(kCboResetEvent, m_nResetEvent);
    dx.comboIndex(kCboAction, m_nAction);
    dx.comboIndex(kCboEvent, m_nEvent);
}

bool CInterLockDlg::OnInitDialog()
{
    // The lists are still empty here: the exchange selects nothing yet.
    CDialog::OnInitDialog();
    LoadCaptions();
    FillActionCombo(m_cboAction);
    FillEventCombo(m_cboEvent);
    FillEventCombo(m_cboResetEvent);
    // A number the list has no item for leaves it without a selection.
    ComboSetCurSel(kCboEvent, m_nEvent);
    ComboSetCurSel(kCboAction, m_nAction);
    ComboSetCurSel(kCboResetEvent, m_nResetEvent);
    SetDlgItemText(kEditTimeout, m_strTimeout);
    return true;
}

void CInterLockDlg::LoadCaptions()
{
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kControls, kSection);
    setWindowTitle(ini.GetString(QStringLiteral("TITLE"), QString::fromLatin1(kSection)));
}

void CInterLockDlg::OnOK()
{
    UpdateData(true);
    EndDialog(IDOK);
}
