// The editor of one row of a sensor table. It knows neither the device nor the table:
// its opener copies the column headings into the labels, the row's cells into the edits,
// "O"/"X" cells into the check boxes (only "X" is off) and number cells into the lists,
// runs it modally and, after OK, copies the members back into the row and sends the row.
// Kind 1 is an analog channel row, whose two buttons open the calibration calculators;
// kind 2 an external temperature or humidity sensor row, for which those buttons and
// three other controls are hidden.
#pragma once

#include "platform/Dialog.h"

class CExtTempSetup : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 263,
        kStaticReading = 1482,
        kLabel1 = 1413, // to 1418: m_strLabel[0..5]
        kEdit1 = 1454, // to 1459: m_strValue[0..5]
        kLabel7 = 1419,
        kEdit7 = 1463,
        kChk1 = 1460,
        kChk2 = 1461,
        kChk3 = 1462,
        kChk4 = 1464,
        kChk5 = 1465,
        kChk6 = 1467,
        kLabel8 = 1423,
        kEdit8 = 1466,
        kLabel9 = 1424,
        kEdit9 = 1468,
        kLabel10 = 1425,
        kEdit10 = 1469,
        kLabelCombo1 = 1420,
        kCombo1 = 1572,
        kLabelCombo2 = 1421,
        kCombo2 = 1573,
        kLabelCombo3 = 1422,
        kCombo3 = 1574,
        kBtnOnePoint = 1695,
        kBtnTwoPoint = 1433,
    };
    static constexpr int kKindAnalog = 1;
    static constexpr int kKindExternal = 2;
    static constexpr int kIconWindow = 193;

    explicit CExtTempSetup(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;
    // Kind 1: the calculators, whose results go into the zero, scale, range and type
    // controls (the editor's OK takes them into the members).
    void OnTwoPointCalc();
    void OnOnePointCalc();

    int m_nRow = 0;
    int m_nKind = kKindExternal;
    QString m_strTitle;
    // Kind 1 only: what the calibration calculators work from and give back.
    int m_nAinVersion = 0;
    QString m_strScale;
    QString m_strZero;
    int m_nInputType = 0;
    double m_dRangeHigh = 0;
    double m_dRangeLow = 0;
    double m_dReading = 0;

    QString m_strLabel[6];
    QString m_strValue[6];
    QString m_strValue7;
    QString m_strLabel7;
    int m_bCheck1 = 0;
    int m_bCheck2 = 0;
    int m_bCheck3 = 0;
    QString m_strReading;
    int m_bCheck4 = 0;
    int m_bCheck5 = 0;
    int m_nCombo3 = -1;
    int m_nCombo1 = -1;
    int m_nCombo2 = -1;
    QString m_strComboLabel3;
    QString m_strComboLabel1;
    QString m_strComboLabel2;
    QString m_strLabel8;
    QString m_strValue8;
    QString m_strLabel9;
    QString m_strLabel10;
    QString m_strValue10;
    int m_bCheck6 = 0;
    QString m_strValue9;
    // Captions of check boxes 1460, 1461, 1462, 1464, 1465 and 1467, in this order.
    QString m_strCheckLabel[6];
};
