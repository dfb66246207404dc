// The pulse counters page: the settings of the device's two IO pulse counters (the
// detection period, the unit value, the upload period, the daily report time and the
// upload threshold) with the live count the device reports, and one automatic-upload
// switch. Save sends the thirteen settings one by one, without a frame, and reads them
// again. The page has no navigation item: the main window hands it every counter line.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageCounter : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 270,
        kGroup = 1100,
        kEditCountTime0 = 1501,
        kEditCountTime1 = 1502,
        kEditUnit0 = 1503,
        kEditUnit1 = 1504,
        kEditUpload0 = 1505,
        kEditUpload1 = 1506,
        kEditLive0 = 1507,
        kEditLive1 = 1508,
        kEditHour0 = 1509,
        kEditMinute0 = 1510,
        kEditHour1 = 1511,
        kEditMinute1 = 1512,
        kEditThreshold0 = 1513,
        kEditThreshold1 = 1514,
        kLabelCountTime0 = 1528,
        kLabelCountTime1 = 1529,
        kLabelUnit0 = 1530,
        kLabelUnit1 = 1531,
        kLabelUpload0 = 1532,
        kLabelUpload1 = 1533,
        kLabelReport0 = 1534,
        kLabelReport1 = 1535,
        kLabelThreshold0 = 1536,
        kLabelThreshold1 = 1537,
        kChkAutoUpload = 1552,
        kBtnSave = 3001,
        kBtnReload = 1420,
    };
    static constexpr int kCounterCount = 2;
    static constexpr int kIconPage = 258;

    CPageCounter();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    // Row "$COUNTER_" (C51): the text after the key.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ParseCounterKey(QByteArrayView text);

    void OnSave();
    void Reload();
    // The blanking part of Reload; nothing calls it.
    void ResetControls() override;
    void WriteSettings(int toFile, CStdioFile* file);
    // The page's send routine: waits 3000 rounds unless told; the script branch only
    // when a file is given.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    // One per counter.
    QString m_strCountTime[kCounterCount];
    QString m_strUnitValue[kCounterCount];
    QString m_strUploadTime[kCounterCount];
    QString m_strReportHour[kCounterCount];
    QString m_strReportMinute[kCounterCount];
    QString m_strThreshold[kCounterCount];
    int m_bAutoUploadMode = 0;

    CIniFile m_ini;

private:
    void blank();

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
