// The built-in temperature sensor page: the normal range and its alarm, a calibration
// offset, hystereses, alarm message timing, linked outputs and interlock, logging and
// data upload, and the current temperature. No navigation item shows it; the main
// window resets it before every full read and hands it the lines that hold "$TMP" or
// "*TMP".
#pragma once

#include "pages/sensors/SensorAlarmPage.h"

class CPageTemp : public CSensorAlarmPage
{
    Q_OBJECT

public:
    enum {
        IDD = 139,
        kComboAlarm = 1657,
        kChkInterlock = 1615,
    };
    static constexpr int kIconPage = 283;

    CPageTemp();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

    // Routing rows "$TMP" (C54) and "*TMP" (C55) hand the page the whole line (the base
    // routes them).
    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;

    void Reload() override;
    void WriteSettings(int toFile, CStdioFile* file) override;

    void OnHScroll(int code, int track) { ScrollBy(Qt::Horizontal, code, track, s_nScrollX); }
    void OnVScroll(int code, int track) { ScrollBy(Qt::Vertical, code, track, s_nScrollY); }
    // The positions last applied, kept for the class rather than for one page.
    static int ScrolledX() { return s_nScrollX; }
    static int ScrolledY() { return s_nScrollY; }

    // Lines the table cannot say: the calibration with two decimals, the alarm switch.
    QByteArray CalibrationDecimalLine() const;
    QByteArray SwitchLine() const;

    QString m_strTmpH;
    QString m_strTmpL;
    QString m_strTmpB;
    int m_bTmpEn = 0;
    QString m_strTmpAs;
    QString m_strTmpRs;
    QString m_strTmpDly;
    int m_bTmpUrg = 0;
    int m_bTmpSnd = 0;
    QString m_strTmpOs;
    QString m_strTmpStep;
    int m_nTmpIH = -1;
    int m_nTmpIL = -1;
    int m_bTmpSms = 0;
    int m_nTmpOC = -1;
    QString m_strTmpSmsLag;
    QString m_strTmpSs;
    int m_bTmpLogEn = 0;
    int m_bTmpLockEn = 0;
    QString m_strTmpAlarmSmsStep;
    QString m_strTmpGt;
    int m_bTmpRangeEn = 0;
    QString m_strTmpUps;
    QString m_strTmpUpe;

private:
    static int s_nScrollX;
    static int s_nScrollY;
};
