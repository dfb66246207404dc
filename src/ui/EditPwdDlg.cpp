#include "ui/EditPwdDlg.h"

#include "link/IniFile.h"
#include "ui/DigitsOnly.h"
#include "ui/EntryButtons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CEditPwdDlg::CEditPwdDlg(QWidget* parent)
    : CDialog(parent)
    , m_strLanguageFile(LanguageFilePath())
{
    setWindowTitle(QStringLiteral("Device Password"));
    auto* layout = new QVBoxLayout(this);
    for (int id : { kEditNewPwd, kEditConfirmPwd }) {
        auto* edit = RegisterControl(id, new QLineEdit(this));
        // Masked while being typed too: the second entry is there to catch a typing error.
        edit->setEchoMode(QLineEdit::Password);
        SetDigitsOnly(edit);
        layout->addWidget(edit);
    }
    SetDlgItemAccessibleName(kEditNewPwd, QStringLiteral("New password"));
    SetDlgItemAccessibleName(kEditConfirmPwd, QStringLiteral("Confirm password"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AddOkButton(*this));
    layout->addLayout(buttons);
    resize(300, 0);
}

void CEditPwdDlg::DoDataExchange(DataExchange& dx)
{
    dx.text(kEditNewPwd, m_strNewPwd);
    dx.text(kEditConfirmPwd, m_strConfirmPwd);
}

bool CEditPwdDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    ini.SetFileName(m_strLanguageFile);
    SetDlgItemText(IDOK, ini.GetString(QStringLiteral("Save"), QStringLiteral("Buttons")));
    setWindowTitle(ini.GetString(QStringLiteral("SetupPwd"), QStringLiteral("SYSBTN")));
    GetDlgItem(kEditNewPwd)->setFocus();
    return true;
}

void CEditPwdDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // The password goes into a device command line: two equal entries of digits only,
    // checked again here because text can reach the edits without passing the filter.
    if (m_strNewPwd != m_strConfirmPwd || !IsDigitsOnly(m_strNewPwd))
        return;
    CDialog::OnOK();
}
