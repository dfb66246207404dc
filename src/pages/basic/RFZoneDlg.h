// The row editors of the wireless zones page: a sensor zone (its alarm flags, alarm
// output and output type, the phones that get its SMS and its calls, its name), a
// remote controller (enabled, always sound, name) and a siren's volume. The page fills
// their members before they run and reads them back after OK; they send nothing.
#pragma once

#include "platform/Dialog.h"

#include <QString>

class CXListCtrl;

class CRFZoneDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 243,
        kChkEnable = 1422,
        kChkSound = 1423,
        kChkUrgent = 1424,
        kChkSms = 1426,
        kChkCall = 1428,
        kChkHome = 1429,
        kChkInterlock = 1430,
        kChkAlwaysSound = 1431,
        kChkTamper = 1432,
        kChkBattery = 1433,
        kComboAlarmOutput = 1494,
        kLabelOutputType = 1721,
        kComboOutputType = 1495,
        kListSms = 4001,
        kListRing = 4002,
        kEditName = 1425,
    };
    static constexpr int kIconEdit = 179;
    static constexpr int kIconSensor = 331;
    static constexpr int kIconController = 336;
    static constexpr int kIconSmsList = 240;
    static constexpr int kIconRingList = 238;
    // Four outputs, then "none".
    static constexpr int kOutputNone = 4;
    static constexpr int kPhoneCount = 10;

    explicit CRFZoneDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;

    // Fills a phone list from its mask text: upper-cased in place, empty meaning every
    // phone.
    void FillSmsList();
    void FillRingList();

    int m_bEnable = 0;
    int m_bSound = 0;
    int m_bUrgent = 0;
    int m_bSms = 0;
    int m_bCall = 0;
    int m_bHome = 0;
    int m_bInterlock = 0;
    int m_bAlwaysSound = 0;
    int m_bTamper = 0;
    int m_bBattery = 0;
    int m_nAlarmOutput = -1;
    int m_nOutputType = -1;
    QString m_strName;
    QString m_strSmsMask;
    QString m_strRingMask;
    quint32 m_dwSmsMask = 0;
    quint32 m_dwRingMask = 0;
    int m_nRowType = 0;

private:
    void fillList(CXListCtrl& list, QString& maskText);

    CXListCtrl* m_listSms;
    CXListCtrl* m_listRing;
};

class CRFControllerDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 337,
        kChkEnable = 1422,
        kChkAlwaysSound = 1423,
        kEditName = 1425,
    };

    explicit CRFControllerDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;

    int m_bEnable = 0;
    int m_bAlwaysSound = 0;
    QString m_strName;
};

class CRfSirenDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 345,
        kLabelVolume = 1268,
        kComboVolume = 1418,
    };

    explicit CRfSirenDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;

    int m_nVolume = -1;
};
