// The editor of one channel of the extended analog thresholds: the two ranges, their
// lags, the outputs linked to each range's high and low alarm, and the output type. Its
// opener copies the row into the members and, after OK, the members back into the row.
#pragma once

#include "platform/Dialog.h"

class CSetupAdcExt : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 265,
        kLabelRange1 = 1463,
        kEditLow1 = 1465,
        kEditHigh1 = 1466,
        kLabelRange2 = 1464,
        kEditLow2 = 1467,
        kEditHigh2 = 1468,
        kLabelLag1 = 1469,
        kEditLag1 = 1471,
        kLabelLag2 = 1470,
        kEditLag2 = 1472,
        kLabelHoc1 = 1473,
        kComboHoc1 = 1481,
        kLabelLoc1 = 1474,
        kComboLoc1 = 1482,
        kLabelHoc2 = 1475,
        kComboHoc2 = 1483,
        kLabelLoc2 = 1476,
        kComboLoc2 = 1484,
        kLabelType = 1477,
        kComboType = 1485,
        // The two "between" signs of the template.
        kLabelTo1 = 1486,
        kLabelTo2 = 1487,
    };
    // An output number that names no output.
    static constexpr int kNoOutput = 255;

    explicit CSetupAdcExt(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;
    void FillCombos();

    // Cells 1 to 10 of the row: H, L, lag 1, HS, LS, lag 2, then the four outputs.
    QString m_strValues[10];
    int m_nRow = 0;
    int m_nType = 0;
    int m_nTypeSel = -1;
};
