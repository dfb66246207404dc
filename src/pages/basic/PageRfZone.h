// The wireless accessories page: up to 32 wireless sensors and remote controllers in
// one table and up to 4 sirens in another, each row filled from the device's "$RF_"
// records with its settings and live state; a modal editor per row, learning, deleting,
// siren on/off and volume; and the wireless alarm options below the tables with their
// Save block. The main window keeps it hidden, blanks it before a full read and hands it
// every "$RF_" line; three option boxes are set by the receive path itself.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "link/LineView.h"
#include "pages/kit/Controls.h"
#include "pages/kit/FormScroller.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CDataTipListCtrl;
class CListCtrl;
namespace kit
{
class RowCommands;
struct Record;
struct RecordFields;
} // namespace kit

class CPageRfZone : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 241,
        kTitle = 1228,
        kListSensors = 4001,
        kListSirens = 1689,
        kBtnLearnSensor = 1686,
        kBtnLearnSiren = 1688,
        kBtnEraseKey = 1687,
        kBtnReload = 1420,
        kBtnSave = 3002,
        kCmdDeleteSensor = 11421,
        kCmdDeleteSiren = 1422,
        kCmdSirenOn = 1423,
        kCmdSirenOff = 1424,
        kCmdEditRow = 1250,
        kCmdEditSiren = 4008,
        // The option block.
        kChkRemoteArmSms = 1497,
        kChkTimerArmSms = 1502,
        kChkPirArmSms = 1723,
        kLabelSmsAs = 1682,
        kEditSmsAs = 1683,
        kLabelOcPulse = 1684,
        kEditOcPulse = 1685,
        kChkOfflineSms = 1498,
        kLabelBattSms = 1696,
        kEditBattSms = 1690,
        kChkRfPost = 1499,
        kBtnSendHostAlarm = 1691,
        kChkRfSms = 1500,
        kChkRfSound = 1501,
        kChkArmFailSms = 1722,
        kChkPirArm = 1724,
        kEditPirArmTo = 1725,
        kComboPirArmMode = 1763,
        kChkDisarmTimer = 1726,
        kEditDisarmTo = 1727,
        kLabelDisarmMode = 1728,
        kComboDisarmMode = 1729,
    };
    static constexpr int kIconPage = 333;
    static constexpr int kSendRounds = 2000;
    static constexpr int kRowRounds = 3000;
    static constexpr int kSensorRows = 32;
    static constexpr int kSensorColumns = 30;
    static constexpr int kSirenRows = 4;
    // Item data of a sensor row: what occupies the slot.
    enum RowType { kRowEmpty = 0, kRowSensor = 1, kRowController = 2 };
    // Images of the shared image list.
    enum Image {
        kImageUnused = 0,
        kImageSensor = 1,
        kImageController = 2,
        kImageSiren = 3,
        kImageAlarm = 4,
        kImageLost = 5,
        kImageWeak = 6,
    };
    // Sensor table columns.
    enum Column {
        kColLabel = 0,
        kColUuid = 1,
        kColCode = 2,
        kColType = 3,
        kColEnable = 4,
        kColSound = 5,
        kColUrgent = 6,
        kColSms = 7,
        kColCall = 8,
        kColInterlock = 9,
        kColHome = 10,
        kColAlarmOutput = 11,
        kColName = 12,
        kColSmsMask = 13,
        kColRingMask = 14,
        kColGroupId = 15,
        kColAlwaysSound = 16,
        kColOutputType = 17,
        kColTamper = 18,
        kColBattery = 19,
        kColBatteryVol = 20,
        kColSwitch = 21,
        kColLived = 22,
        kColBatteryLow = 23,
        kColTamperState = 24,
        kColTriggers = 25,
        kColPowerUp = 26,
        kColLastHeart = 27,
        kColLastRecv = 28,
        kColOfflineTimer = 29,
    };
    enum SirenColumn { kSirenColLabel = 0, kSirenColId = 1, kSirenColVolume = 2 };

    CPageRfZone();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

    void ParseLine(QByteArrayView line) override;
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;
    bool IsDeviceCommand(int id) const override
    {
        return id == kBtnLearnSensor || id == kBtnLearnSiren || id == kBtnSendHostAlarm
            || PageHooks::IsDeviceCommand(id);
    }

    void Reload();
    void OnSave();
    void OnSendHostAlarm();
    void OnEditRow();
    void OnEditSiren();
    void OnDeleteSensor();
    void OnDeleteSiren();
    void OnSirenOn();
    void OnSirenOff();
    void OnLearnSensor();
    void OnLearnSiren();
    void WriteSettings(int toFile, CStdioFile* file);
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    // The scrolling form.
    void OnHScroll(int code, int track) { m_scroller.scroll(Qt::Horizontal, code, track); }
    void OnVScroll(int code, int track) { m_scroller.scroll(Qt::Vertical, code, track); }
    kit::FormScroller& Scroller() { return m_scroller; }

    CDataTipListCtrl* m_listSensors = nullptr;
    CListCtrl* m_listSirens = nullptr;
    kit::RowCommands* m_sensorRows = nullptr;
    kit::RowCommands* m_sirenRows = nullptr;

    // Each hint shows once per run of the program.
    static bool s_bLearnSensorHintShown;
    static bool s_bLearnSirenHintShown;

    CIniFile m_ini;
    // Option values, as the last data exchange left them.
    int m_bRemoteArmSms = 0;
    int m_bTimerArmSms = 0;
    int m_bPirArmSms = 0;
    QString m_strSmsAs;
    QString m_strOcPulse;
    int m_bOfflineSms = 0;
    QString m_strBattSmsTo;
    int m_bRfPost = 0;
    int m_bRfSms = 0;
    int m_bRfSound = 0;
    int m_bArmFailSms = 0;
    int m_bPirArm = 0;
    QString m_strPirArmTo;
    int m_nPirArmMode = -1;
    int m_bDisarmTimer = 0;
    QString m_strDisarmTo;
    int m_nDisarmMode = -1;

private:
    void applySensorRecord(const kit::Record& record, const kit::RecordFields& fields);
    void applySirenRecord(const kit::Record& record, const kit::RecordFields& fields);
    void applyOptionFlags(QByteArrayView value);
    void showLearnHint(bool& shown, const char* key);
    void sendSensorRow(int row);
    void sendControllerRow(int row);

    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
    kit::PageFrame m_frame;
};
