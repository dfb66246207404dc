// The external humidity sensor page: the sensor's row (reading and alarm settings) and
// the reporting and logging options. No navigation item shows it and a full read does
// not reset it; the answers reach it through four routes of the receive path.
#pragma once

#include "pages/sensors/ExtSensorPage.h"

class CPageExtHumi : public CExtSensorPage
{
    Q_OBJECT

public:
    enum {
        IDD = 326,
    };
    static constexpr int kIconPage = 325;

    CPageExtHumi();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

    // Chain rows "$EHUMI" (C58), "$EXTHUMIFLAGS" (C59), "$EXTHUMI" (C60) and "*EHUMIC"
    // (C61), each with the line from its own byte.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void SetSensorRow(QByteArrayView text);
    void SetFlags(QByteArrayView text);
    void SetOption(QByteArrayView text);
    void SetCurrentValue(QByteArrayView text);

    void Reload() override;
    void WriteSettings(int toFile, CStdioFile* file) override;

    QString m_strUartTimer;
    QString m_strGprsTimer;
    QString m_strStep;
    QString m_strLogTimer;
    QString m_strSpanStart;
    QString m_strSpanEnd;
    QString m_strLogPos;
    int m_bLog = 0;
    int m_bRange = 0;
    int m_bStepUpload = 0;
    int m_bStepSave = 0;
    int m_bDisconnSms = 0;
    int m_bSmsHead = 0;
    int m_bNetFailLog = 0;
};
