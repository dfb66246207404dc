// The device identity and time page: device id, country code, the header and the
// description the device puts into its messages, the temperature unit, the time format
// of its messages, the network time zone with its daylight-saving adjustment, and the
// device's location. One framed Save sends every setting.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageSystem : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 359,
        kGroup = 1281,
        kLabelDeviceId = 1114,
        kEditDeviceId = 1019,
        kLabelDeviceIdHint = 1115,
        kLabelCountryCode = 1113,
        kEditCountryCode = 1020,
        kLabelNtpZone = 1580,
        kComboNtpZone = 1579,
        kLabelNtpOffset = 1581,
        kEditNtpOffset = 1582,
        kLabelTimeFormat = 1806,
        kComboTimeFormat = 1613,
        kLabelTempUnit = 1572,
        kComboTempUnit = 1612,
        kLabelHeader = 1718,
        kEditHeader = 1719,
        kLabelDesc = 1116,
        kEditDesc = 1090,
        kLabelLongitude = 1818,
        kEditLongitude = 1021,
        kLabelLatitude = 1819,
        kEditLatitude = 1022,
        kBtnSave = 3001,
        kBtnReload = 1420,
    };
    static constexpr int kIconPage = 191;
    static constexpr int kSendRounds = 3000;

    CPageSystem();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    // Enter and Esc leave the page as it is.
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void OnSave();
    void Reload();
    void WriteSettings(int toFile, CStdioFile* file);
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    // A description or header text as the device sends it (UCS-2 hex when the language
    // file says so).
    void SetDescText(QByteArrayView text);
    void SetHeaderText(QByteArrayView text);

    // Lines of the block that carry more than one member's value as it is.
    QByteArray NtpZoneLine() const;
    QByteArray TimeFormatLine() const;

    CIniFile m_ini;
    QString m_strDeviceId;
    QString m_strCountryCode;
    QString m_strHeader;
    int m_nTempUnit = -1;
    QString m_strDesc;
    QString m_strNtpZone;
    QString m_strNtpOffset;
    int m_nTimeFormat = -1;
    QString m_strLongitude;
    QString m_strLatitude;

private:
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
