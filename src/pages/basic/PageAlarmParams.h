// The system alarm parameters page: ringing before an alarm message, the alarm-call
// hang-up option, system alarms printed on the serial port, and the items the daily
// report carries. The delays, the sound-alarm delay and the analog, external
// temperature and counter report items are kept in hidden controls: filled and cleared
// with the rest, never sent.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/FormScroller.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageAlarmParams : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 157,
        kGroup = 1281,
        kChkAlarmRing = 1091,
        kChkHungUp = 1096,
        kChkUartEvent = 1093,
        kLabelInDelay = 1238,
        kEditInDelay = 1036,
        kSpinInDelay = 1015,
        kLabelOutDelay = 1239,
        kEditOutDelay = 1037,
        kSpinOutDelay = 1016,
        kChkSndAlarmDelay = 1587,
        kGroupReports = 1307,
        kChkDrpTmp = 1308,
        kChkDrpTid = 1309,
        kChkDrpDef = 1310,
        kChkDrpRsi = 1311,
        kChkDrpMem = 1312,
        kChkDrpBat = 1313,
        kChkDrpDin = 1314,
        kChkDrpEtp = 1315,
        kChkDrpCnt = 1316,
        kChkDrpReg = 1321,
        kEditMdSmsCount = 1816,
        kChkDrpGps = 1807,
        kChkAd0 = 1303, // analog channels 0 to 3: 1303 to 1306
        kChkAd4 = 1317, // analog channels 4 to 7: 1317 to 1320
        kBtnSave = 3002,
        kBtnReload = 1420,
    };
    static constexpr int kIconPage = 307;

    CPageAlarmParams();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void OnSave();
    void Reload();
    void WriteSettings(int toFile, CStdioFile* file);
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    // A "$DRP" report item: text is the line from byte 4; every item name found in it
    // takes the state at its byte 4.
    void ParseReportItem(QByteArrayView text);
    // An analog channel's report item, text after "$AINDRP": channel digit at byte 0,
    // state at byte 2.
    void SetAnalogReportItem(QByteArrayView text);
    void SetControlText(int id, const QString& text);

    void OnHScroll(int code, int track) { m_scroller.scroll(Qt::Horizontal, code, track); }
    void OnVScroll(int code, int track) { m_scroller.scroll(Qt::Vertical, code, track); }
    kit::FormScroller& Scroller() { return m_scroller; }

    CIniFile m_ini;
    int m_bAlarmRing = 0;
    QString m_strInDelay;
    QString m_strOutDelay;
    int m_bAd[8] = {};
    int m_bUartEvent = 0;
    int m_bDrpTmp = 0;
    int m_bDrpTid = 0;
    int m_bDrpDef = 0;
    int m_bDrpRsi = 0;
    int m_bDrpMem = 0;
    int m_bDrpBat = 0;
    int m_bDrpDin = 0;
    int m_bDrpEtp = 0;
    int m_bSndAlarmDelay = 0;
    int m_bDrpCnt = 0;
    int m_bHungUp = 0;
    int m_bDrpReg = 0;
    QString m_strMdSmsCount;
    int m_bDrpGps = 0;

private:
    void setAnalogChannel(char channel, char state);

    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
    kit::PageFrame m_frame;
};
