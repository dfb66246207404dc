// The input counters page: the pulse counters of the four digital inputs (total, high
// limit and reset value, unit, interlock output, pulse equivalent, frequency thresholds,
// lag time and adjustment) and the page-wide counter options. Save sends the options
// only, in one block; a channel's settings go through its editor, line by line. The page
// has no navigation item: the main window writes the received values into it.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CListCtrl;

namespace kit
{
class RowCommands;
}

class CPageDinCt : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 288,
        kGroup = 1268,
        kList = 1378,
        kLabelFreqSms = 1589,
        kEditFreqSms = 1590,
        kLabelTotalSms = 1591,
        kEditTotalSms = 1592,
        kLabelMinSms = 1610,
        kEditMinSms = 1593,
        kLabelUpload = 1561,
        kEditUpload = 1562,
        kChkAutoUpload = 1104,
        kChkLog = 1614,
        kEditLogTime = 1454,
        kCboMode = 1611,
        kBtnSave = 3001,
        kBtnReload = 1420,
        kEditChannel = 1250,
    };
    static constexpr int kChannelCount = 4;
    static constexpr int kIconRow = 258;
    enum Column {
        kColTotal = 1,
        kColTotalHigh = 2,
        kColTotalReset = 3,
        kColUnit = 4,
        kColInterlock = 5,
        kColEquivalent = 6,
        kColFreqHigh = 7,
        kColFreqLow = 8,
        kColAdjust = 9,
        kColFreqLag = 10,
    };

    CPageDinCt();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    // Enter and Esc do nothing, as on every page.
    void OnOK() override { }
    void OnCancel() override { }

    // Rows "$DINCTVALV" to "$DINCTPPSLAGT" (C15 to C24); the options are set by the
    // router itself.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void SetChannelCell(QByteArrayView text, int column);
    void SetUnitText(QByteArrayView text);

    void OnSave();
    void Reload();
    // The blanking part of Reload; nothing calls it.
    void ResetControls() override;
    void WriteSettings(int toFile, CStdioFile* file);
    // Nothing calls it.
    void ExportScript(CStdioFile& file) override;
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    void OnDblclkList();
    void OnEditChannel();

    QString m_strFreqSmsPeriod;
    QString m_strTotalSmsPeriod;
    QString m_strMinSmsInterval;
    QString m_strUploadTime;
    int m_bAutoUpload = 0;
    int m_bLogEnable = 0;
    QString m_strLogTime;
    // No control sets these: the device gets them as they are.
    QString m_strSmsText;
    QString m_strName;
    int m_nMode = -1;

    CIniFile m_ini;
    CListCtrl* m_list;

private:
    void blank();

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
