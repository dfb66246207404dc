/*
 * Builds the modal editor for one MQTT remote command from a control table, then moves the event
 * index, the server index and three texts between the members and the controls. The constructor
 * makes the labelled controls with Cancel and OK and keeps pointers to the two lists and the
 * buttons. OnInitDialog loads the captions, fills the event list and only then puts the members
 * into the controls. OnOK reads the controls back into the members before closing with IDOK, so
 * the caller should read the members only after DoModal returns IDOK.
 */
#include "pages/links/MqttInterLockDlg.h"

#include "pages/kit/Editor.h"
#include "ui/NameLists.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace
{

using D = CMqttInterLockDlg;

// OnInitDialog reads the captions of the labels and buttons from this section of the language
// file.
constexpr const char* kSection = "PageMQTT";

// The server list's index is the channel number.
constexpr const char* kServers[] = { "M2M SVR0", "M2M SVR1", "M2M SVR2", "M2M SVR3", "M2M SVR4", "M2M SVR5" };

// Each label names the control it belongs to as its buddy. The server list carries its items here
// and has fixedItems set; the event list has no items in the table, and OnInitDialog fills it.
constexpr kit::Control kControls[] = {
    { .id = D::kLabelEvent, .kind = kit::Kind::Label, .key = "LIST4", .buddy = D::kCboEvent },
    { .id = D::kCboEvent, .kind = kit::Kind::Combo },
    { .id = D::kLabelField2, .kind = kit::Kind::Label, .key = "LIST2", .buddy = D::kEditField2 },
    { .id = D::kEditField2, .kind = kit::Kind::Edit },
    { .id = D::kLabelField3, .kind = kit::Kind::Label, .key = "LIST3", .buddy = D::kEditField3 },
    { .id = D::kEditField3, .kind = kit::Kind::Edit },
    { .id = D::kLabelField1, .kind = kit::Kind::Label, .key = "LIST1", .buddy = D::kEditField1 },
    { .id = D::kEditField1, .kind = kit::Kind::Edit },
    { .id = D::kLabelServer, .kind = kit::Kind::Label, .key = "LIST6", .buddy = D::kCboServer },
    { .id = D::kCboServer, .kind = kit::Kind::Combo, .items = kServers, .fixedItems = true },
};

} // namespace

CMqttInterLockDlg::CMqttInterLockDlg(QWidget* parent)
    : CDialog(parent)
{
    kit::buildEditor(*this, kControls, kit::kCancelOkButtons);
    // The pointers are fetched after buildEditor, because that call makes the controls under these
    // ids.
    m_cboServer = GetDlgItemAs<QComboBox>(kCboServer);
    m_cboEvent = GetDlgItemAs<QComboBox>(kCboEvent);
    m_btnOk = GetDlgItemAs<QPushButton>(IDOK);
    m_btnCancel = GetDlgItemAs<QPushButton>(IDCANCEL);
    // The event names are long ("86: ..."): the list shows them whole.
    m_cboEvent->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int id : { kEditField1, kEditField2, kEditField3 })
        GetDlgItemAs<QLineEdit>(id)->setMinimumWidth(280);
}

void CMqttInterLockDlg::DoDataExchange(DataExchange& dx)
{
    dx.comboIndex(kCboServer, m_nServer);
    dx.comboIndex(kCboEvent, m_nEvent);
    dx.text(kEditField1, m_strField1);
    dx.text(kEditField2, m_strField2);
    dx.text(kEditField3, m_strField3);
}

bool CMqttInterLockDlg::OnInitDialog()
{
    // The event list is still empty here: the exchange selects no event yet.
    CDialog::OnInitDialog();
    kit::loadEditorTexts(*this, kControls, kit::kCancelOkButtons, kSection);
    FillEventCombo(m_cboEvent);
    // A number the list has no item for leaves it without a selection.
    ComboSetCurSel(kCboEvent, m_nEvent);
    ComboSetCurSel(kCboServer, m_nServer);
    SetDlgItemText(kEditField2, m_strField2);
    SetDlgItemText(kEditField3, m_strField3);
    SetDlgItemText(kEditField1, m_strField1);
    return true;
}

void CMqttInterLockDlg::OnOK()
{
    // UpdateData(true) copies the controls into the members. Without it, the caller would read
    // back the values it set before DoModal.
    UpdateData(true);
    EndDialog(IDOK);
}
