// The SOS page: the SOS phone number, what the device does when the SOS input is
// triggered, which alarm output it drives and how, which control phones get the SOS
// SMS and call, and the SOS alarm text. No navigation item shows it: the full read
// clears and fills it; its Save, number editor and script writer have no caller.
#pragma once

#include "app/PageHooks.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CListCtrl;
class CXListCtrl;

namespace kit
{
class RowCommands;
}

class CPageSos : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 186,
        kGroup = 1281,
        kList = 4001,
        kEditAlarmSms = 1070,
        kChkSosSound = 1423,
        kChkSosSms = 1424,
        kChkSosCall = 1425,
        kChk24HourSound = 1426,
        kChkSosInterlock = 1427,
        kLabelAlarmOutput = 1691,
        kComboAlarmOutput = 1418,
        kLabelOcPulse = 1684,
        kEditOcPulse = 1692,
        kLabelOcType = 1693,
        kComboOcType = 1694,
        kListSmsMask = 1078,
        kListRingMask = 1079,
        kBtnSave = 3002,
        kBtnReload = 1420,
    };
    static constexpr int kIconPage = 240;
    static constexpr int kIconNumber = 238;
    static constexpr int kPhoneCount = 10;
    static constexpr int kNumberRows = 1;
    static constexpr int kNoOutput = 4;

    CPageSos();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    // "$SSOS_" lines (C27, the whole line) and "$SOS<d>" numbers (C28).
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ResetControls() override;
    // Writes the page's block; nothing calls it (no script order names the page).
    void ExportScript(CStdioFile& file) override;

    void ParseLine(QByteArrayView line) override;
    // A number for row: only a number (a digit or "+" first) changes the cell.
    void SetSosNumber(int row, QByteArrayView text);

    void OnSave();
    void Reload();
    void OnEditNumber();
    void WriteSettings(int toFile, CStdioFile* file);
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CListCtrl* m_listNumber;
    CXListCtrl* m_listSmsMask;
    CXListCtrl* m_listRingMask;

    int m_bSosSound = 0;
    int m_bSosSms = 0;
    int m_bSosCall = 0;
    int m_b24HourSound = 0;
    int m_bSosInterlock = 0;
    int m_nOcType = -1;
    QString m_strOcPulse;
    int m_nAlarmOutput = -1;
    QString m_strAlarmSms;
    quint32 m_dwSmsMask = 0;
    quint32 m_dwRingMask = 0;

private:
    void showMasks();

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
