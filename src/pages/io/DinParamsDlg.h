// The editors of one row of the digital IO overview page: an input (type, 24-hour and
// sound flags, a counter flag nobody sees, name) and an output (type, name, timer switch
// and its two timer texts). The page fills the members from the row, runs the editor and
// on IDOK sends the members as they are: nothing is checked, and a type list left without
// a selection gives -1.
#pragma once

#include "platform/Dialog.h"

class CDinParamsDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 347,
        kLabelType = 1773,
        kCboType = 1771,
        kChkUrgent = 1772,
        kChkSound = 1423,
        kChkCounter = 1316,
        kEditName = 1425,
    };

    explicit CDinParamsDlg(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

    int m_nType = -1;
    int m_bUrgent = 0;
    int m_bSound = 0;
    int m_bCounter = 0;
    QString m_strName;
};

class CDoutParamsDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 348,
        kLabelType = 1773,
        kCboType = 1771,
        kEditName = 1425,
        kChkTimer = 1793,
        kLabelTimer1 = 1794,
        kLabelTimer2 = 1795,
        kEditTimer1 = 1796,
        kEditTimer2 = 1797,
    };

    explicit CDoutParamsDlg(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    // A click on the timer box: the timer edits follow it, and switching it off sets
    // both to "0".
    void OnTimerCheck();

    int m_nType = -1;
    QString m_strName;
    int m_bTimer = 0;
    QString m_strTimer1;
    QString m_strTimer2;
};
