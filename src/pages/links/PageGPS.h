// The GPS page: GPS on or off, the device clock from GPS, the position report action
// (report timer, speed and distance) and the time after which a fix counts as invalid.
// No navigation item shows it, but it lives with the main window: it is reset before a
// full read, reads every received line, writes its part of the script, and its timer
// runs all the same (speed and distance count only with a report timer above 0).
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageGPS : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 362,
        kGroup = 1280, // the page's frame; the template has no group box
        kChkEnable = 1807,
        kChkClock = 1808,
        kLabelTimer = 1520,
        kEditTimer = 1809,
        kStcTimerDesc = 1523,
        kLabelSpeed = 1521,
        kEditSpeed = 1810,
        kLabelDistance = 1522,
        kEditDistance = 1811,
        kLabelValidTo = 1524,
        kEditValidTo = 1812,
        kBtnSave = 3002,
        kBtnReload = 1419,
    };
    static constexpr int kTimerFollow = 10021;
    static constexpr int kTimerFollowMs = 2000;

    CPageGPS();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    // Nothing shows the page, so no key should reach it; Enter and Esc do nothing all
    // the same, as on every page.
    void OnOK() override { }
    void OnCancel() override { }
    void OnTimer(int id) override;

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void Reload();
    void OnSave();
    void WriteSettings(int toFile, CStdioFile* file);
    // The page's send routine: waits 3000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    int m_bGpsEnable = 0;
    int m_bGpsClock = 0;
    QString m_strReportTimer;
    QString m_strSpeed;
    QString m_strDistance;
    QString m_strValidTimeout;

private:
    QByteArray ActionLine() const;
    void SetAction(QByteArrayView text);

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
