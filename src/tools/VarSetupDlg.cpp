/*
 * Holds two dialogs. The variable editor and the macro picker it opens. The opener sets the
 * editor's labels and values. OnInitDialog copies them into the form and fills the type, condition
 * and action lists, and OnOK copies every field back before closing with IDOK. The "..." button
 * opens the picker, which lists ten fixed macro names; a chosen name replaces the editor's value
 * field.
 */
#include "tools/VarSetupDlg.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "platform/Prompts.h"
#include "tools/VarMonitorDlg.h"
#include "ui/ListCtrl.h"
#include "ui/NameLists.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The editor has Cancel and OK, while the picker below has only OK.
constexpr kit::Control kEditorButtons[] = {
    { .id = IDCANCEL, .kind = kit::Kind::Button, .key = "CANCEL", .section = "Buttons", .icon = kit::kIconCancel },
    { .id = IDOK, .kind = kit::Kind::Button, .key = "Ok", .section = "Buttons", .icon = kit::kIconSave },
};
constexpr kit::Control kPickerButtons[] = {
    { .id = IDOK, .kind = kit::Kind::Button, .key = "Ok", .section = "Buttons", .icon = kit::kIconSave },
};

} // namespace

CVarSetupDlg::CVarSetupDlg(QWidget* parent)
    : CDialog(parent)
{
    setWindowTitle(QStringLiteral("Var"));
    kit::createControls(*this, this, kEditorButtons);
    auto* form = new QFormLayout;
    // Same order as m_strLabels: type, number, condition, action 1, action 2, value, last number.
    const int fields[7] = { kComboType, kEditNumber, kComboCond, kComboAction1, kComboAction2, kEditValue, kEditLast };
    for (int k = 0; k < 7; ++k) {
        auto* label = RegisterControl(kLabels[k], new QLabel(this));
        QWidget* field = nullptr;
        // Fields 1, 5 and 6 (number, value, last number) are free text; the others are lists.
        if (k == 1 || k == 5 || k == 6)
            field = RegisterControl(fields[k], new QLineEdit(this));
        else
            field = RegisterControl(fields[k], new QComboBox(this));
        label->setBuddy(field);
        // Only the value row gets the "..." button for picking a macro.
        if (k == 5) {
            auto* row = new QHBoxLayout;
            row->addWidget(field, 1);
            row->addWidget(RegisterControl(kBtnMacro, new QPushButton(QStringLiteral("..."), this)));
            GetDlgItem(kBtnMacro)->setAccessibleName(QStringLiteral("Macros"));
            form->addRow(label, row);
        } else {
            form->addRow(label, field);
        }
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(GetDlgItem(IDOK));
    buttons->addWidget(GetDlgItem(IDCANCEL));
    auto* body = new QVBoxLayout(this);
    body->addLayout(form);
    body->addLayout(buttons);
    MapCommand(kBtnMacro, &CVarSetupDlg::OnMacro);
}

bool CVarSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Labels come from m_strLabels, which the opener fills before DoModal.
    for (int k = 0; k < 7; ++k)
        SetDlgItemText(kLabels[k], m_strLabels[k]);
    SetDlgItemText(kEditNumber, m_strNumber);
    SetDlgItemText(kEditValue, m_strValue);
    SetDlgItemText(kEditLast, m_strLast);
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kEditorButtons, "Buttons");
    // The lists are filled first; fill leaves them unselected, and the selections are then set
    // from the opener's numbers.
    FillActionCombo(GetDlgItemAs<QComboBox>(kComboAction1));
    FillActionCombo(GetDlgItemAs<QComboBox>(kComboAction2));
    FillVarCondCombo(GetDlgItemAs<QComboBox>(kComboCond), ini);
    FillVarTypeCombo(GetDlgItemAs<QComboBox>(kComboType), ini);
    ComboSetCurSel(kComboType, m_nType);
    ComboSetCurSel(kComboCond, m_nCondition);
    ComboSetCurSel(kComboAction1, m_nAction1);
    ComboSetCurSel(kComboAction2, m_nAction2);
    return true;
}

void CVarSetupDlg::OnOK()
{
    // Every field is read back, changed or not, so the opener always gets a full set.
    m_nType = ComboGetCurSel(kComboType);
    m_strNumber = GetDlgItemText(kEditNumber);
    m_nCondition = ComboGetCurSel(kComboCond);
    m_nAction1 = ComboGetCurSel(kComboAction1);
    m_nAction2 = ComboGetCurSel(kComboAction2);
    m_strValue = GetDlgItemText(kEditValue);
    m_strLast = GetDlgItemText(kEditLast);
    EndDialog(IDOK);
}

void CVarSetupDlg::OnMacro()
{
    CMacrosSelectDlg picker(this);
    // On Cancel, the value field is left unchanged.
    if (picker.DoModal() == IDOK)
        SetDlgItemText(kEditValue, picker.m_strMacro);
}

// Row n of the picker shows n and the name at that index.
const char* const CMacrosSelectDlg::kMacroNames[10]
    = { "$TMP0", "$HUM0", "$REG0", "$AIN0", "$CNT0", "$DI0", "$DO0", "$DIS", "$DOS", "$VAR0" };

CMacrosSelectDlg::CMacrosSelectDlg(QWidget* parent)
    : CDialog(parent)
{
    setWindowTitle(QStringLiteral("Macros"));
    kit::createControls(*this, this, kPickerButtons);
    m_list = RegisterControl(kList, new CListCtrl(this));
    m_list->setAccessibleName(QStringLiteral("Macros"));
    auto* body = new QVBoxLayout(this);
    body->addWidget(m_list, 1);
    body->addWidget(GetDlgItem(IDOK), 0, Qt::AlignRight);
    // A double-click confirms only when a row is selected; otherwise it does nothing.
    connect(m_list, &CListCtrl::listDoubleClicked, this, [this] {
        if (m_list->GetFirstSelectedItem() >= 0)
            PostCommand(IDOK);
    });
}

bool CMacrosSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kPickerButtons, "Buttons");
    m_list->SetSingleSelection(true);
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    m_list->InsertColumn(0, QStringLiteral("No."), LVCFMT_LEFT, 60);
    m_list->InsertColumn(1, QString(), LVCFMT_LEFT, 160);
    for (int n = 0; n < 10; ++n) {
        m_list->InsertItem(n, QString::number(n));
        m_list->SetItemText(n, 1, QString::fromLatin1(kMacroNames[n]));
    }
    return true;
}

void CMacrosSelectDlg::OnOK()
{
    // Cleared first, so OK with no row selected returns an empty m_strMacro, which OnMacro still
    // writes into the value field.
    m_strMacro.clear();
    const int row = m_list->GetFirstSelectedItem();
    if (row >= 0)
        m_strMacro = m_list->GetItemText(row, 1);
    EndDialog(IDOK);
}
