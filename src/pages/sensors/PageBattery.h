// The power and battery alarm page: whether a loss of external power raises an alarm and
// sends a message, the confirmation, resend and interval times, and the two message texts
// sent when power is lost and when it comes back. The texts and their labels stay hidden
// until the device reports a power-lost text; until then (or until the user types into
// one) the page neither sends nor scripts them, so a device's texts are never replaced by
// the empty ones of a page that has not seen them.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageBattery : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 199,
        kGroup = 1281,
        kLabelConfirm = 1282,
        kEditConfirm = 1283,
        kChkBatteryAlarm = 1284,
        kLabelResend = 1285,
        kEditResend = 1286,
        kEditAlarmText = 1287,
        kEditRecoverText = 1288,
        kLabelInterval = 1289,
        kEditInterval = 1290,
        kChkPowerSms = 1291,
        kLabelAlarmText = 1667,
        kLabelRecoverText = 1668,
        kBtnSave = 3002,
        kBtnReload = 1420,
    };
    static constexpr int kIconPage = 200;
    static constexpr int kSendRounds = 3000;

    CPageBattery();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void Reload();
    void OnSave();
    void WriteSettings(int toFile, CStdioFile* file);
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    // True once the device reported a power-lost text or the user typed into a text.
    bool TextsKnown() const { return m_bTextsKnown; }

    CIniFile m_ini;
    QString m_strConfirmSeconds;
    int m_bBatteryAlarm = 0;
    QString m_strResendMinutes;
    QString m_strAlarmText;
    QString m_strRecoverText;
    int m_bPowerSms = 0;
    QString m_strIntervalMinutes;

private:
    void ClearControls();

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    bool m_bTextsKnown = false;
};
