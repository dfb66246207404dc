// The external temperature sensors page: the options the external sensors share (sensor
// type, temperature unit, filter, reporting and logging intervals, report time span,
// disconnection alarm) and a sensor table. No navigation item shows it and a full read
// does not reset it; the main window hands it every received line.
#pragma once

#include "pages/sensors/ExtSensorPage.h"

class CPageExtTemp : public CExtSensorPage
{
    Q_OBJECT

public:
    enum {
        IDD = 262,
        kLabelSensorType = 1812,
        kComboSensorType = 1771,
        kLabelSmsTo = 1810,
        kEditSmsTo = 1811,
        kLabelUnit = 1572,
        kComboUnit = 1612,
        kChkFilter = 1624,
    };
    static constexpr int kIconPage = 193;

    CPageExtTemp();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

    void ParseLine(QByteArrayView line) override;
    void Reload() override;
    void WriteSettings(int toFile, CStdioFile* file) override;

    int m_nSensorType = -1;
    QString m_strSmsTo;
    QString m_strUartTimer;
    QString m_strGprsTimer;
    QString m_strStep;
    QString m_strLogTimer;
    QString m_strSpanStart;
    QString m_strSpanEnd;
    int m_nUnit = -1;
    QString m_strLogPos;
    int m_bLog = 0;
    int m_bRange = 0;
    int m_bStepUpload = 0;
    int m_bStepSave = 0;
    int m_bDisconnSms = 0;
    int m_bSmsHead = 0;
    int m_bNetFailLog = 0;
    int m_bFilter = 0;
};
