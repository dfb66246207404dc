// The editor of one output's linkage: its action on alarm, its action on restore and
// its alarm source, each chosen from a list whose item index is the device's code.
#pragma once

#include "platform/Dialog.h"

class CSetupCio : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 315,
        kLabelAlarm = 1647,
        kLabelRestore = 1648,
        kLabelSource = 1649,
        kCboAlarm = 1650,
        kCboRestore = 1651,
        kCboSource = 1652,
    };

    explicit CSetupCio(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

    int m_nAlarmAction = -1;
    int m_nRestoreAction = -1;
    int m_nSource = -1;
};
