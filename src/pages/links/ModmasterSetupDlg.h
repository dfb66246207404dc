// The editor of one master register row of the Modbus page: slave and register, type
// and number format, scaling, normal range or normal state, alarm lag and SMS lags, the
// SMS and ring masks (one cell per bit 0 to 9), the linked and recovery outputs and the
// driver. The page fills the members from the row, runs the editor modally and on IDOK
// sends the members: the editor checks nothing.
#pragma once

#include "platform/Dialog.h"

class CXListCtrl;
class QComboBox;
class QPushButton;

class CModmasterSetupDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 225,
        kLabelName = 1407,
        kEditName = 1397,
        kLabelCopy = 1418,
        kEditCopy = 1454,
        kLabelSlave = 1392,
        kEditSlave = 1389,
        kLabelRegAddr = 1393,
        kEditRegAddr = 1390,
        kLabelRegType = 1394,
        kCboRegType = 1391,
        kChk32Bit = 1500,
        kChkFloat = 1560,
        kChkSound = 1562,
        kChkRecoverySms = 1563,
        kChkUnsigned = 1561,
        kChkWordInverse = 1501,
        kChkByteInverse = 1502,
        kChkDriverFlag = 1564,
        kLabelState = 1395,
        kCboState = 1396,
        kLabelRange = 1402,
        kEditRangeLow = 1403,
        kEditRangeHigh = 1404,
        kLabelLag = 1416,
        kEditLag = 1417,
        kLabelGain = 1405,
        kEditGain = 1406,
        kLabelAdjust = 1410,
        kEditAdjust = 1411,
        kLabelUpload = 1408,
        kEditUpload = 1409,
        kChkMaskEnable = 1412,
        kEditMask = 1413,
        kLabelOutputs = 1414,
        kCboLinkOut = 1415,
        kCboRecoverOut = 1423,
        kLabelSmsLag1 = 1286,
        kEditSmsLag1 = 1420,
        kLabelSmsLag2 = 1287,
        kEditSmsLag2 = 1421,
        kLabelDriver = 1419,
        kCboDriver = 1422,
        kListMasks = 4001,
        kBtnHidden = 1452,
    };
    // The output lists: 4 outputs, 8 relay outputs, 8 MQTT commands and "none" (sent as
    // 255).
    static constexpr int kOutputItems = 21;
    static constexpr int kNoOutput = 20;
    static constexpr int kMaskBits = 10;

    explicit CModmasterSetupDlg(QWidget* parent = nullptr);

    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

    // The page's preset from the row's cells (columns 2, 3, 4, 5, 1, 6, 7, 8, 9, 10, 11,
    // 12, 18, 26, 27 and 28).
    void SetRowValues(const QString& slave, const QString& regAddr, const QString& type, const QString& state,
        const QString& name, const QString& gain, const QString& rangeLow, const QString& rangeHigh,
        const QString& uploadStep, const QString& adjust, const QString& mask, const QString& linkOut,
        const QString& alarmLag, const QString& driver, const QString& driverFlag, const QString& recoverOut);
    void OnTypeChange();
    // Type 0 or 3 (bits) shows the normal state; any other the register's fields.
    void ShowTypeFields(int type);

    // A mask cell's text as the editor reads it: eight hex digits as sent; empty is all
    // ten bits; a shorter text is the hex digits it has.
    static quint32 MaskFromText(const QString& text);

    QComboBox* m_cboRecoverOut;
    QComboBox* m_cboDriver;
    CXListCtrl* m_listMasks;
    QComboBox* m_cboLinkOut;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;
    QComboBox* m_cboNormalState;
    QComboBox* m_cboRegType;

    int m_nNormalState = -1;
    QString m_strRegAddr;
    QString m_strSlaveId;
    int m_nRegType = -1;
    QString m_strRangeLow;
    QString m_strRangeHigh;
    QString m_strGain;
    QString m_strName;
    QString m_strUploadStep;
    QString m_strAdjust;
    QString m_strMask;
    int m_nLinkOut = -1;
    int m_b32Bit = 0;
    int m_bWordInverse = 0;
    int m_bFloat = 0;
    int m_bUnsigned = 0;
    int m_bByteInverse = 0;
    QString m_strAlarmLag;
    int m_bMaskEnable = 0;
    QString m_strCopyCount;
    int m_bSound = 0;
    int m_bRecoverySms = 0;
    QString m_strSmsLag1;
    QString m_strSmsLag2;
    int m_nDriver = -1;
    int m_bDriverFlag = 0;
    int m_nRecoverOut = -1;

    int m_nRow = -1;
    QString m_strSmsMask;
    QString m_strRingMask;
    int m_nRingMask = 0;
    int m_nSmsMask = 0;
};
