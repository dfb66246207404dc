// The main parameters page: the daily report, the clock request after start-up, the
// low-signal alarm and its level, SMS replies, what alarm messages carry, SMS
// forwarding and the balance query. One framed Save sends every setting; the answers
// come back through the page's line parser. A timer keeps the forwarding fields enabled
// only while forwarding is on.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/FormScroller.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageMainParams : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 135,
        kGroup = 1281,
        kChkCsqAlarm = 1025,
        kEditCsqLow = 1308,
        kSpinCsqLow = 1014,
        kChkDas = 1018,
        kChkPrtCs = 1021,
        kChkPrtSp = 1022,
        kLabelSp = 1222,
        kEditSp = 1023,
        kChkRplSuc = 1026,
        kChkRplErr = 1027,
        kChkAlarmMemo = 1100,
        kChkAlarmGps = 1101,
        kChkFwdSms = 1583,
        kLabelFwdKey = 1584,
        kEditFwdKey = 1585,
        kLabelFwdSpan = 1590,
        kEditFwdSpan = 1591,
        kLabelCheckSp = 1586,
        kEditCheckSp = 1587,
        kLabelCheckCode = 1588,
        kEditCheckCode = 1589,
        kBtnSave = 3002,
        kBtnReload = 1420,
    };
    static constexpr int kIconPage = 191;
    static constexpr int kTimerFields = 10012;
    static constexpr int kTimerFieldsMs = 2000;
    static constexpr int kSendRounds = 3000;

    CPageMainParams();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }
    void OnTimer(int id) override;

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void OnSave();
    void Reload();
    void WriteSettings(int toFile, CStdioFile* file);
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    // The scrolling form.
    void OnHScroll(int code, int track) { m_scroller.scroll(Qt::Horizontal, code, track); }
    void OnVScroll(int code, int track) { m_scroller.scroll(Qt::Vertical, code, track); }
    kit::FormScroller& Scroller() { return m_scroller; }

    // The balance query's one line for both of its texts.
    QByteArray BalanceLine() const;

    CIniFile m_ini;
    // Values of the controls, as the last data exchange left them.
    int m_bDas = 0;
    int m_bPrtCs = 0;
    int m_bPrtSp = 0;
    QString m_strSp;
    int m_bCsqAlarm = 0;
    int m_bRplErr = 0;
    int m_bRplSuc = 0;
    QString m_strCsqLow;
    int m_bFwdSms = 0;
    QString m_strFwdKey;
    QString m_strCheckSp;
    QString m_strCheckCode;
    QString m_strFwdSpan;
    int m_bAlarmMemo = 0;
    int m_bAlarmGps = 0;

private:
    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
    kit::PageFrame m_frame;
};
