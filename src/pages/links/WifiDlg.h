// The editor of one access point of the Wi-Fi station page: security type, network name
// and key. The key opens masked; the box beside it shows it while ticked. The page
// fills the members from the row, runs the editor modally and on IDOK sends them as they
// are: the editor checks nothing, and a list left without a selection gives -1.
#pragma once

#include "platform/Dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CWifiDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 321,
        kLabelSecurity = 1658,
        kCboSecurity = 1659,
        kLabelSsid = 1660,
        kEditSsid = 1661,
        kLabelKey = 1342,
        kEditKey = 1346,
        kChkShowKey = 1460,
    };

    explicit CWifiDlg(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnShowKey();

    QString m_strSsid;
    QString m_strKey;
    // 1: the key edit shows '*' for each character.
    int m_bMaskKey = 1;
    int m_nSecurity = 3;

    QLineEdit* m_editKey;
    QComboBox* m_cboSecurity;
    QCheckBox* m_chkShowKey;
    QPushButton* m_btnOk;

private:
    void ApplyMask();
};
