// The options page of the H42 wireless alarm host: entry and exit delays, the tamper
// switch, the host's buttons and outputs, ring and speaker modes, night silence with
// its daytime window, power saving, and learning, erasing and sending the wireless
// remote control. The main window creates it and initialises its dialog, nothing more;
// its Save block, reload, direct buttons, parser and script writer are all here for
// the device's answers and the tests.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageH42Host : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 339,
        kGroup = 1700,
        kLabelInDly = 1701,
        kEditInDly = 1703,
        kLabelOutDly = 1702,
        kEditOutDly = 1704,
        kChkSndAlarmDly = 1587,
        kChkTamper24 = 1718,
        kChkTamperSms = 1705,
        kChkTamperSound = 1706,
        kChkBtnSndCtrl = 1707,
        kChkBtnWCtrl = 1719,
        kBtnAddCtrl = 1720,
        kBtnDelCtrl = 1721,
        kBtnSendCtrl = 1722,
        kChkBtnSos = 1708,
        kChkBtnCall = 1709,
        kChkBtnArm = 1724,
        kChkSirenBeep = 1727,
        kLabelRingOc = 1710,
        kComboRingOc = 1711,
        kLabelBtnOc = 1712,
        kComboBtnOc = 1713,
        kLabelRingMode = 1714,
        kComboRingMode = 1715,
        kComboSpkMode = 1716,
        kLabelOcPulse = 1684,
        kEditOcPulse = 1717,
        kBtnSendAlarm = 1723,
        kChkNightSndOff = 1725,
        kChkSavePower = 1726,
        kLabelDaylight = 1764,
        kComboDayStartHour = 1765,
        kComboDayStartMin = 1766,
        kComboDayEndHour = 1767,
        kComboDayEndMin = 1768,
        kBtnSave = 3001,
        kBtnReload = 1420,
    };
    static constexpr int kIconPage = 174;
    static constexpr int kSendRounds = 3000;
    // The output lists: four outputs, then "none", which they start with.
    static constexpr int kOutputNone = 4;

    CPageH42Host();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;
    bool IsDeviceCommand(int id) const override
    {
        return (id >= kBtnAddCtrl && id <= kBtnSendAlarm) || PageHooks::IsDeviceCommand(id);
    }

    void OnSave();
    void Reload();
    void OnLearnControl();
    void OnEraseControl();
    void OnSendControl();
    void OnSendHostAlarm();
    void WriteSettings(int toFile, CStdioFile* file);
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    // The daytime window's one line for its four lists.
    QByteArray DaylightLine() const;

    // Set once the learning hint has been shown; it shows once per run of the program.
    static bool s_bLearnHintShown;

    CIniFile m_ini;
    // Values of the controls, as the last data exchange left them.
    QString m_strInDly;
    QString m_strOutDly;
    int m_bSndAlarmDly = 0;
    int m_bTamperSms = 0;
    int m_bTamperSound = 0;
    int m_bBtnSndCtrl = 0;
    int m_bBtnSos = 0;
    int m_bBtnCall = 0;
    int m_nRingOc = -1;
    int m_nBtnOc = -1;
    int m_nRingMode = -1;
    int m_nSpkMode = -1;
    QString m_strOcPulse;
    int m_bTamper24 = 0;
    int m_bBtnWCtrl = 0;
    int m_bBtnArm = 0;
    int m_bNightSndOff = 0;
    int m_bSavePower = 0;
    int m_nDayStartHour = -1;
    int m_nDayStartMin = -1;
    int m_nDayEndHour = -1;
    int m_nDayEndMin = -1;
    int m_bSirenBeep = 0;

private:
    void OnDaylight(QByteArrayView fields, int hourId, int minuteId);
    void OnRemoteControl(QByteArrayView fields);

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
