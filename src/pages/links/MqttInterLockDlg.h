// The editor of one MQTT remote command: its event, its three texts and the server
// channel. The page fills the members from the entry's row, runs the editor modally and
// on IDOK sends the members as they are: nothing is checked, and a list left without a
// selection gives -1.
#pragma once

#include "platform/Dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class CMqttInterLockDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 369,
        kLabelEvent = 1381,
        kCboEvent = 1379,
        kLabelField2 = 1831,
        kEditField2 = 1655,
        kLabelField3 = 1832,
        kEditField3 = 1829,
        kLabelField1 = 1451,
        kEditField1 = 1830,
        kLabelServer = 1384,
        kCboServer = 1380,
    };

    explicit CMqttInterLockDlg(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

    QComboBox* m_cboServer;
    QComboBox* m_cboEvent;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;

    QString m_strField1;
    QString m_strField2;
    QString m_strField3;
    int m_nEvent = -1;
    int m_nServer = -1;
};
