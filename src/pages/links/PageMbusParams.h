// The Modbus page: the device's own settings as a Modbus slave and for its polling
// (eleven values that Save sends in one framed block, then a full read of the device),
// and the master register table, 32 rows that describe the registers the device reads
// from other slaves. A row reaches the device only through the register editor (a double
// click); the script writes the settings and all 32 rows.
//
// Row n is register n for good: a colour list never sorts, so a row's position is its
// register.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

#include <QIcon>
#include <QList>

class CColorListctrl;
class QPushButton;
class QToolButton;

namespace kit
{
class RowCommands;
struct Record;
struct RecordFields;
} // namespace kit

class CPageMbusParams : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 224,
        // The page's title frame; the template's own boxes are 1400 and 1401.
        kFrame = 1383,
        kGroupBasic = 1400,
        kGroupMaster = 1401,
        kLabelSlaveAddr = 1384,
        kEditSlaveAddr = 1385,
        kLabelSmsRepeat = 1386,
        kEditSmsRepeat = 1387,
        kLabelSmsInterval = 1398,
        kEditSmsInterval = 1390,
        kLabelReadTimeout = 1397,
        kEditReadTimeout = 1389,
        kLabelPollInterval = 1399,
        kEditPollInterval = 1391,
        kLabelSlavePoll = 1402,
        kEditSlavePoll = 1392,
        kLabelWorkMode = 1572,
        kCboWorkMode = 1729,
        kChkMultiRead = 1805,
        kChkSlaveCom0 = 1806,
        kLabelUploadTimer = 1403,
        kEditUploadTimer = 1393,
        kLabelFrameTimeout = 1404,
        kEditFrameTimeout = 1394,
        kList = 1388,
        kBtnSave = IDOK,
        kBtnReload = 1420,
    };
    static constexpr int kRowCount = 32;
    static constexpr int kColumnCount = 29;
    static constexpr int kIconRow = 221;
    static constexpr int kIconPage = 174;
    // The table's columns (what the register editor shows and sends).
    enum Column {
        kColLabel = 0,
        kColName = 1,
        kColSlave = 2,
        kColRegAddr = 3,
        kColType = 4,
        kColState = 5,
        kColGain = 6,
        kColRangeLow = 7,
        kColRangeHigh = 8,
        kColUploadStep = 9,
        kColAdjust = 10,
        kColMask = 11,
        kColLinkOut = 12,
        kCol32Bit = 13,
        kColWordInverse = 14,
        kColFloat = 15,
        kColUnsigned = 16,
        kColByteInverse = 17,
        kColAlarmLag = 18,
        kColSmsMask = 19,
        kColMaskEnable = 20,
        kColSound = 21,
        kColRecoverySms = 22,
        kColSmsLag1 = 23,
        kColSmsLag2 = 24,
        kColRingMask = 25,
        kColDriver = 26,
        kColDriverFlag = 27,
        kColRecoverOut = 28,
    };

    CPageMbusParams();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    // Save: button 1 and Enter.
    void OnOK() override;
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    // The "$MDMAS" record from just past its key (the register editor passes one it
    // builds itself).
    void SetMasterRow(QByteArrayView text);
    // The "$MDMSK" and "$MD_MSK" records from just past their keys.
    void SetMaskValue(QByteArrayView text);
    void Reload();
    void WriteSettings(int toFile, CStdioFile* file);
    // The page's send routine: every wait is at most 3000 rounds.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds);

    void OnListDblClk();
    void OnEditRegister();

    CIniFile m_ini;
    QToolButton* m_btnReload;
    QPushButton* m_btnSave;
    CColorListctrl* m_listRegisters;
    QList<QIcon> m_imlRegisters;

    QString m_strSlaveAddr;
    QString m_strSmsRepeat;
    QString m_strReadTimeout;
    QString m_strPollInterval;
    QString m_strSmsInterval;
    QString m_strSlavePoll;
    int m_nWorkMode = -1;
    int m_bMultiRead = 0;
    QString m_strUploadTimer;
    int m_bSlaveCom0 = 0;
    QString m_strFrameTimeout;

private:
    void BuildRegisterList();
    void OnRecord(const kit::Record& record, const kit::RecordFields& fields);
    // The register name ("$RNAME") and the range ends ("$REG") behind their keys.
    void SetRegisterName(QByteArrayView text);
    void SetRangeValue(QByteArrayView text);
    void WriteRow(kit::SettingBlock& block, int r);
    // The register editor's block for row r and the local update of the row.
    void SendRegister(int r, const class CModmasterSetupDlg& dlg);

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
