// The editor of one serial-port server row of the Ethernet page: server address, port,
// serial mode and registration text. The page fills the members from the row, runs the
// editor modally and on IDOK sends them as they are: the editor checks nothing, and a
// mode list left without a selection gives -1.
#pragma once

#include "platform/Dialog.h"

class CSetupUart2ComSvr : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 343,
        kLabelServer = 1662,
        kEditServer = 1416,
        kLabelPort = 1663,
        kEditPort = 1417,
        kLabelMode = 1664,
        kCboMode = 1754,
        kLabelRegText = 1665,
        kEditRegText = 1680,
    };

    explicit CSetupUart2ComSvr(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

    QString m_strServer;
    QString m_strPort;
    int m_nMode = -1;
    QString m_strRegText;
};
