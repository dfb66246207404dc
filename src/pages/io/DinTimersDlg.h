// The editor of one input's three timings: the minimum interval between its alarm
// messages, the reminder interval while the alarm lasts and the confirmation delay. The
// texts are neither checked nor converted. It has no Cancel button: Esc or the close box
// end it without OK.
#pragma once

#include "platform/Dialog.h"

class CDinTimersDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 228,
        kLabelAs = 1413,
        kLabelLs = 1414,
        kLabelDelay = 1415,
        kEditAs = 1410,
        kEditLs = 1411,
        kEditDelay = 1412,
    };

    explicit CDinTimersDlg(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

    QString m_strAs;
    QString m_strLs;
    QString m_strDelay;
};
