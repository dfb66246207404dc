#include "ui/EditPwdDlg.h"

#include "link/IniFile.h"
#include "ui/DigitsOnly.h"
#include "ui/EntryButtons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CEditPwdDlg::CEditPwdDlg(QWidget* parent)
    : CDialog(parent)
    , m_strLanguageFile(LanguageFilePath())
{
    setWindowTitle(QStringLiteral("Device Password"));
    auto* layout = new QVBoxLayout(this);
    auto* entries = new QGridLayout;
    layout->addLayout(entries);
    for (int id : { kEditNewPwd, kEditConfirmPwd }) {
        auto* edit = RegisterControl(id, new QLineEdit(this));
        // Masked while being typed too: the second entry is there to catch a typing error.
        edit->setEchoMode(QLineEdit::Password);
        SetDigitsOnly(edit);
        // Each entry's label, shown when the language file has a caption for it.
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(edit);
        label->hide();
        (id == kEditNewPwd ? m_lblNewPwd : m_lblConfirmPwd) = label;
        const int row = entries->rowCount();
        entries->addWidget(label, row, 0);
        entries->addWidget(edit, row, 1);
    }
    entries->setColumnStretch(1, 1);
    // Names for a screen reader even without captions; a caption replaces them.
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
    const std::pair<QLabel*, const char*> captions[] = { { m_lblNewPwd, "NewPwd" }, { m_lblConfirmPwd, "ConfirmPwd" } };
    for (const auto& [label, key] : captions) {
        const QString caption = ini.GetString(QString::fromLatin1(key), QStringLiteral("SYSBTN"));
        if (caption.isEmpty())
            continue;
        label->setText(caption);
        label->show();
        label->buddy()->setAccessibleName(caption);
    }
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
