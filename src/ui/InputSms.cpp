/*
 * Builds the text entry dialog: the application icon beside a multi-line edit that takes the
 * dialog's spare height, an optional labelled single-line edit below it, and the OK and Cancel
 * buttons. OnInitDialog fills the edit, the captions and the title, and shows the extra line only
 * on request. DoDataExchange converts line endings between the callers' form and the edit's.
 */
#include "ui/InputSms.h"

#include "link/IniFile.h"
#include "ui/EntryButtons.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{
const QString kTemplateCaption = QStringLiteral("Inputs");
}

CInputSms::CInputSms(QWidget* parent)
    : CDialog(parent)
    , m_strLanguageFile(LanguageFilePath())
{
    setWindowTitle(kTemplateCaption);
    auto* icon = RegisterControl(kIcon, new QLabel(this));
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    auto* text = RegisterControl(kEditText, new QPlainTextEdit(this));
    // Tab moves the focus on instead of inserting a tab character, so the keyboard can leave the
    // edit.
    text->setTabChangesFocus(true);
    text->setAccessibleName(QStringLiteral("Text"));
    auto* labelExtra = RegisterControl(kLabelExtra, new QLabel(this));
    auto* editExtra = RegisterControl(kEditExtra, new QLineEdit(this));
    SetDlgItemBuddy(kLabelExtra, kEditExtra);
    QPushButton* ok = AddOkButton(*this);
    QPushButton* cancel = AddCancelButton(*this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addWidget(text, 0, 1);
    grid->addWidget(labelExtra, 1, 1);
    grid->addWidget(editExtra, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Only the text row grows when the dialog is made taller.
    grid->setRowStretch(0, 1);
    resize(360, 300);
}

void CInputSms::DoDataExchange(DataExchange& dx)
{
    // The edit keeps its lines apart with LF; the callers' texts use CR LF.
    QString text = m_strText;
    // For example, a member holding a, CR LF, b loads as a, LF, b and is saved back as a, CR LF,
    // b. Every LF the edit holds becomes CR LF on saving.
    if (!dx.saving())
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    dx.text(kEditText, text);
    if (dx.saving())
        m_strText = text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    dx.text(kEditExtra, m_strExtra);
}

bool CInputSms::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    ini.SetFileName(m_strLanguageFile);
    setWindowTitle(m_strTitle.isEmpty() ? kTemplateCaption : m_strTitle);
    QString text = m_strText;
    // The edit is filled here too, with the same CR LF to LF conversion.
    SetDlgItemText(kEditText, text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    SetDlgItemText(IDOK, ini.GetString(QStringLiteral("OK"), QStringLiteral("Buttons")));
    SetDlgItemText(IDCANCEL, ini.GetString(QStringLiteral("CANCEL"), QStringLiteral("Buttons")));
    // Any nonzero m_bShowExtra shows both the label and its edit; zero hides both.
    ShowDlgItem(kLabelExtra, m_bShowExtra != 0);
    ShowDlgItem(kEditExtra, m_bShowExtra != 0);
    // The label keeps the text given to it, shown or not.
    if (!m_strExtraLabel.isEmpty())
        SetDlgItemText(kLabelExtra, m_strExtraLabel);
    GetDlgItem(kEditText)->setFocus();
    return true;
}
