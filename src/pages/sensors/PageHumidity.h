// The on-board humidity page: the twin of the built-in temperature page for the humidity
// channel, with its own Save order and its own receive rules, most of them by the
// sub-key that follows "$HUM". No navigation item shows it; the main window hands it
// the lines that hold "$HUM" or "*HUM" but does not reset it before a full read.
#pragma once

#include "pages/sensors/SensorAlarmPage.h"

class CPageHumidity : public CSensorAlarmPage
{
    Q_OBJECT

public:
    enum {
        IDD = 282,
        kComboAlarm = 1575,
        kChkInterlock = 1293,
    };
    static constexpr int kIconPage = 325;

    CPageHumidity();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

    // Routing rows "$HUM" (C56) and "*HUM" (C57) hand the page the whole line (the base
    // routes them).
    void ParseLine(QByteArrayView line) override;
    // What follows "$HUM" on a line no whole key caught.
    void ParseSubKey(QByteArrayView text);

    // Used by Reload and Save only: the page has no reset hook.
    void ClearControls();
    void Reload() override;
    void WriteSettings(int toFile, CStdioFile* file) override;

    void OnHScroll(int code, int track) { ScrollBy(Qt::Horizontal, code, track, m_nScrollX); }
    void OnVScroll(int code, int track) { ScrollBy(Qt::Vertical, code, track, m_nScrollY); }

    QByteArray CalibrationDecimalLine() const;

    QString m_strHumB;
    QString m_strHumH;
    QString m_strHumL;
    int m_bHumEn = 0;
    int m_bHumSnd = 0;
    QString m_strHumAs;
    QString m_strHumRs;
    QString m_strHumDly;
    QString m_strHumOs;
    int m_bHumUrg = 0;
    QString m_strHumStep;
    int m_nHumIH = -1;
    int m_nHumIL = -1;
    int m_bHumSms = 0;
    int m_nHumOC = -1;
    QString m_strHumSmsLag;
    QString m_strHumSs;
    int m_bHumLogEn = 0;
    QString m_strHumAlarmSmsStep;
    int m_bHumLockEn = 0;
    QString m_strHumGt;
    int m_bHumRangeEn = 0;
    QString m_strHumUps;
    QString m_strHumUpe;

private:
    int m_nScrollX = 1;
    int m_nScrollY = 1;
};
