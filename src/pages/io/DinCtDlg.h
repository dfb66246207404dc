// The editor of one input counter channel. The set value goes to the device only while
// its box is ticked; the interlock output is one of the four outputs or none.
#pragma once

#include "platform/Dialog.h"

class CDinCtDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 289,
        kChkSetValue = 1616,
        kEditSetValue = 1454,
        kLabelTotalHigh = 1600,
        kEditTotalHigh = 1594,
        kLabelTotalReset = 1601,
        kEditTotalReset = 1606,
        kLabelUnits = 1515,
        kEditUnits = 1597,
        kLabelInterlock = 1414,
        kCboInterlock = 1615,
        kLabelEquivalent = 1591,
        kEditEquivalent = 1592,
        kLabelFreqHigh = 1595,
        kEditFreqHigh = 1602,
        kLabelFreqLow = 1599,
        kEditFreqLow = 1605,
        kLabelAdjust = 1514,
        kEditAdjust = 1596,
        kLabelFreqLag = 1598,
        kEditFreqLag = 1604,
    };
    // The interlock list's last item, and what the device takes for it.
    static constexpr int kNoneIndex = 4;
    static constexpr int kNoOutput = 255;

    explicit CDinCtDlg(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnSetValueCheck();
    void OnOK() override;

    int m_bSetValue = 0;
    QString m_strSetValue;
    QString m_strTotalHigh;
    QString m_strTotalReset;
    QString m_strUnits;
    int m_nInterlockOutput = 0;
    QString m_strPulseEquivalent;
    QString m_strFreqHigh;
    QString m_strFreqLow;
    QString m_strAdjust;
    QString m_strFreqLag;
};
