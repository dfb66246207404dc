/*
 * Edits one command pair. The constructor builds the label and edit rows and the Cancel/OK buttons
 * from kControls. OnInitDialog then loads their captions from the language file. OnOK copies both
 * edits into the string members through DoDataExchange before closing with IDOK.
 */
#include "tools/CmdInput.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

constexpr const char* kSection = "PageCommands";

// Each label's buddy is the edit it names. Label keys are looked up in kSection, and the two
// buttons take theirs from "Buttons".
constexpr kit::Control kControls[] = {
    { .id = CCmdInput::kLabelSysCmd, .kind = kit::Kind::Label, .key = "LAB1", .buddy = CCmdInput::kEditSysCmd },
    { .id = CCmdInput::kEditSysCmd, .kind = kit::Kind::Edit },
    { .id = CCmdInput::kLabelUserCmd, .kind = kit::Kind::Label, .key = "LAB2", .buddy = CCmdInput::kEditUserCmd },
    { .id = CCmdInput::kEditUserCmd, .kind = kit::Kind::Edit },
    { .id = IDCANCEL, .kind = kit::Kind::Button, .key = "CANCEL", .section = "Buttons", .icon = kit::kIconCancel },
    { .id = IDOK, .kind = kit::Kind::Button, .key = "Ok", .section = "Buttons", .icon = kit::kIconSave },
};

} // namespace

CCmdInput::CCmdInput(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kControls);
    // These lookups only work after createControls has registered the IDs.
    m_btnCancel = GetDlgItemAs<QPushButton>(IDCANCEL);
    m_btnOk = GetDlgItemAs<QPushButton>(IDOK);
    // Enter in either edit then accepts the dialog.
    m_btnOk->setDefault(true);
    // The system command is the longer text.
    GetDlgItem(kEditSysCmd)->setMinimumWidth(320);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    auto* column = new QVBoxLayout(this);
    // formLayout reads the same table, so each label lands beside its buddy edit.
    column->addLayout(kit::formLayout(*this, kControls));
    column->addWidget(line);
    column->addLayout(buttons);
}

void CCmdInput::DoDataExchange(DataExchange& dx)
{
    dx.text(kEditSysCmd, m_strSysCmd);
    dx.text(kEditUserCmd, m_strUserCmd);
}

bool CCmdInput::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kControls, kSection);
    return true;
}

void CCmdInput::OnOK()
{
    // The members are filled before the dialog ends, so the caller reads them once the dialog
    // returns IDOK.
    UpdateData(true);
    EndDialog(IDOK);
}
