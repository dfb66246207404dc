// The editor of one user-defined command entry: the system command and the user
// command that stands for it. The page fills both texts from the entry's row,
// runs the editor modally and on IDOK reads them back; the editor itself checks
// nothing.
#pragma once

#include "platform/Dialog.h"

class QPushButton;

class CCmdInput : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 204,
        kLabelSysCmd = 1291,
        kEditSysCmd = 1289,
        kLabelUserCmd = 1292,
        kEditUserCmd = 1290,
    };

    explicit CCmdInput(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

    QPushButton* m_btnCancel;
    QPushButton* m_btnOk;

    QString m_strSysCmd;
    QString m_strUserCmd;
};
