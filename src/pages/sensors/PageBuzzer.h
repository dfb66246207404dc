// The buzzer page: whether the buzzer and the siren output sound an alarm, and for how
// many seconds. One framed Save sends both settings and reads them back; the answers
// reach the page through the receive path's "$BUZ" and "$IBUZ" routes.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageBuzzer : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 215,
        kGroup = 1281,
        kLabelTime = 1364,
        kEditTime = 1365,
        kChkEnable = 1366,
        kBtnSave = 3000,
    };
    static constexpr int kIconPage = 304;
    static constexpr int kSendRounds = 3000;

    CPageBuzzer();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    // Routing rows "$BUZ" (C7) and "$IBUZ" (C8) hand the page the whole line.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void OnSave();
    void WriteSettings(int toFile, CStdioFile* file);
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    int m_bBuzzerEnable = 0;
    QString m_strBuzzerTime;

private:
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
