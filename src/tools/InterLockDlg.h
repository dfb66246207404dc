// The editor of one interlock rule: the event that starts it, the action it runs, its
// time-out and the event that resets it. The page fills the members from the rule's row,
// runs the editor modally and on IDOK sends the members as they are: the editor checks
// nothing, and a list left without a selection gives -1.
#pragma once

#include "platform/Dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class CInterLockDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 219,
        kLabelEvent = 1381,
        kCboEvent = 1379,
        kLabelAction = 1382,
        kCboAction = 1380,
        kLabelTimeout = 1383,
        kEditTimeout = 1654,
        kLabelResetEvent = 1385,
        kCboResetEvent = 1384,
    };

    explicit CInterLockDlg(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

    QLineEdit* m_editTimeout;
    QComboBox* m_cboResetEvent;
    QComboBox* m_cboAction;
    QComboBox* m_cboEvent;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;

    int m_nAction = -1;
    int m_nEvent = -1;
    int m_nResetEvent = -1;
    QString m_strTimeout;

private:
    void LoadCaptions();
};
