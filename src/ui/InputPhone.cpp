/*
 * Builds the phone entry dialog on a grid: the application icon, label and edit pairs for the
 * number and the name, two check boxes, and the OK and Cancel buttons. OnInitDialog takes the
 * captions from the language file and hides everything but the number. DoDataExchange binds the
 * controls to the public members.
 */
#include "ui/InputPhone.h"

#include "link/IniFile.h"
#include "ui/EntryButtons.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// This is the window title used when the caller leaves m_strTitle empty.
const QString kTemplateCaption = QStringLiteral("Inputs");
}

CInputPhone::CInputPhone(QWidget* parent)
    : CDialog(parent)
    , m_strLanguageFile(LanguageFilePath())
{
    setWindowTitle(kTemplateCaption);
    // The icon is the application's window icon, drawn at 32 by 32.
    auto* icon = RegisterControl(kIcon, new QLabel(this));
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    auto* labelPhone = RegisterControl(kLabelPhone, new QLabel(this));
    auto* editPhone = RegisterControl(kEditPhone, new QLineEdit(this));
    auto* labelName = RegisterControl(kLabelName, new QLabel(this));
    auto* editName = RegisterControl(kEditName, new QLineEdit(this));
    auto* chkMms = RegisterControl(kChkMms, new QCheckBox(this));
    auto* chkVpc = RegisterControl(kChkVpc, new QCheckBox(this));
    SetDlgItemBuddy(kLabelPhone, kEditPhone);
    SetDlgItemBuddy(kLabelName, kEditName);
    QPushButton* ok = AddOkButton(*this);
    QPushButton* cancel = AddCancelButton(*this);

    auto* grid = new QGridLayout(this);
    // The icon spans the rows of the number's label and edit. The edits span columns 1 and 2, and
    // column 1 stretches as the dialog widens.
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(labelPhone, 0, 1);
    grid->addWidget(editPhone, 1, 1, 1, 2);
    grid->addWidget(labelName, 2, 1);
    grid->addWidget(editName, 3, 1, 1, 2);
    grid->addWidget(chkMms, 4, 1);
    grid->addWidget(chkVpc, 4, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // The button row spans all three columns.
    grid->addLayout(buttons, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    resize(360, 0);
}

void CInputPhone::DoDataExchange(DataExchange& dx)
{
    dx.text(kEditPhone, m_strPhone);
    dx.check(kChkVpc, m_bVpcAbility);
    dx.check(kChkMms, m_bMmsAbility);
    dx.text(kEditName, m_strName);
}

bool CInputPhone::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    ini.SetFileName(m_strLanguageFile);
    setWindowTitle(m_strTitle.isEmpty() ? kTemplateCaption : m_strTitle);
    SetDlgItemText(kEditPhone, m_strPhone);
    // The captions come from the Buttons and PageCSPhone sections of the language file. That file
    // is the one named at construction, unless the caller has changed m_strLanguageFile since.
    SetDlgItemText(IDOK, ini.GetString(QStringLiteral("Ok"), QStringLiteral("Buttons")));
    SetDlgItemText(IDCANCEL, ini.GetString(QStringLiteral("CANCEL"), QStringLiteral("Buttons")));
    SetDlgItemText(kChkMms, ini.GetString(QStringLiteral("MMS_ABILITY"), QStringLiteral("PageCSPhone")));
    SetDlgItemText(kChkVpc, ini.GetString(QStringLiteral("VPC_ABILITY"), QStringLiteral("PageCSPhone")));
    SetDlgItemText(kLabelPhone, ini.GetString(QStringLiteral("LISTC1"), QStringLiteral("PageCSPhone")));
    SetDlgItemText(kLabelName, ini.GetString(QStringLiteral("LISTC2"), QStringLiteral("PageCSPhone")));
    // The name and the abilities are never shown, whatever m_bHideAbilities says; they
    // still take part in the data exchange, so their members pass through unchanged.
    for (int id : { kChkMms, kChkVpc, kLabelName, kEditName })
        ShowDlgItem(id, false);
    if (m_bHideAbilities) {
        ShowDlgItem(kChkMms, false);
        ShowDlgItem(kChkVpc, false);
    }
    GetDlgItem(kEditPhone)->setFocus();
    return true;
}

void CInputPhone::SetChildText(int id, const QString& text)
{
    // An id the dialog has no control for is ignored, so callers may pass ids this layout lacks.
    if (HasDlgItem(id))
        SetDlgItemText(id, text);
}
