/*
 * Edits one interlock rule. The constructor builds labelled event, action and reset-event lists, a
 * timeout edit and Cancel/OK buttons from kControls. The caller sets the index and text members
 * before running the dialog. OnInitDialog fills the lists from the shared name lists and only then
 * selects each member's index. On OK, DoDataExchange copies the selections and the timeout text
 * back into the same members.
 */
#include "tools/InterLockDlg.h"

#include "pages/kit/Editor.h"
#include "ui/NameLists.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace
{

constexpr const char* kSection = "PageLink";

// Each label's buddy is the control it names. The label keys are read from kSection when the
// captions load.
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
};

} // namespace

CInterLockDlg::CInterLockDlg(QWidget* parent)
    : CDialog(parent)
{
    kit::buildEditor(*this, kControls, kit::kCancelOkButtons);
    // The lookups depend on buildEditor having registered every ID.
    m_editTimeout = GetDlgItemAs<QLineEdit>(kEditTimeout);
    m_cboResetEvent = GetDlgItemAs<QComboBox>(kCboResetEvent);
    m_cboAction = GetDlgItemAs<QComboBox>(kCboAction);
    m_cboEvent = GetDlgItemAs<QComboBox>(kCboEvent);
    m_btnOk = GetDlgItemAs<QPushButton>(IDOK);
    m_btnCancel = GetDlgItemAs<QPushButton>(IDCANCEL);
    // The names are long ("86: ..."): the lists show them whole.
    for (QComboBox* combo : { m_cboEvent, m_cboAction, m_cboResetEvent })
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void CInterLockDlg::DoDataExchange(DataExchange& dx)
{
    dx.text(kEditTimeout, m_strTimeout);
    // The members are list positions, not codes. They match the same event or action only while
    // the fill functions keep their item order.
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
    // The same fill function serves both event lists, so a given index means the same event in
    // either list.
    FillEventCombo(m_cboResetEvent);
    // A number the list has no item for leaves it without a selection.
    ComboSetCurSel(kCboEvent, m_nEvent);
    ComboSetCurSel(kCboAction, m_nAction);
    ComboSetCurSel(kCboResetEvent, m_nResetEvent);
    // The timeout goes in exactly as the caller gave it; nothing here parses it.
    SetDlgItemText(kEditTimeout, m_strTimeout);
    return true;
}

void CInterLockDlg::LoadCaptions()
{
    // Uses the same table and button set as the constructor, so every caption reaches the control
    // that was built for it.
    kit::loadEditorTexts(*this, kControls, kit::kCancelOkButtons, kSection);
}

void CInterLockDlg::OnOK()
{
    // Copies the controls back into the members, where the caller reads them after IDOK.
    UpdateData(true);
    EndDialog(IDOK);
}
