// The variable editor and its macro picker: one row of the variables page, and the
// ten macro names a value can be taken from. Neither talks to the device.
#pragma once

#include "platform/Dialog.h"

class CListCtrl;

class CVarSetupDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 366,
        kComboType = 1771,
        kEditNumber = 1813,
        kComboCond = 1772,
        kComboAction1 = 1777,
        kComboAction2 = 1779,
        kEditValue = 1814,
        kBtnMacro = 1815,
        kEditLast = 1417,
    };
    // The labels, in the order the caller fills them.
    static constexpr int kLabels[7] = { 1773, 1774, 1775, 1776, 1778, 1526, 1416 };

    explicit CVarSetupDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnMacro();

    QString m_strLabels[7];
    int m_nType = -1;
    QString m_strNumber;
    int m_nCondition = -1;
    int m_nAction1 = -1;
    int m_nAction2 = -1;
    QString m_strValue;
    QString m_strLast;
};

class CMacrosSelectDlg : public CDialog
{
    Q_OBJECT

public:
    enum { IDD = 367, kList = 4001 };
    static const char* const kMacroNames[10];

    explicit CMacrosSelectDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    CListCtrl* m_list;
    QString m_strMacro;
};
