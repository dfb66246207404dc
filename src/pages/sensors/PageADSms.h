// The analog alarm texts page: the device's stored message texts 8 to 15, an alarm text
// (with an optional unit after a "#") and a return-to-normal text for each of the four
// analog inputs, and four options of the analog alarm messages. No navigation item shows
// it; the main window hands it every line and the "$SMS" texts and blanks it before a
// full read. A text is edited one row at a time and goes at once; Save sends the options.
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

class CPageADSms : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 144,
        kGroup = 1281,
        kList = 4001,
        kBtnSave = 3002,
        kBtnReload = 1420,
        kChkSmsHead = 1588,
        kChkDisconnSms = 1622,
        kLabelDisconnTimer = 1783,
        kEditDisconnTimer = 1784,
        kChkSmsMemo = 1589,
    };
    static constexpr int kRowCount = 8;
    // The stored text of row 0; rows 0 to 3 are alarms, 4 to 7 returns to normal.
    static constexpr int kFirstText = 8;
    static constexpr int kIconPage = 240;
    static constexpr int kIconAlarm = 249;
    static constexpr int kIconNormal = 250;

    CPageADSms();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    // Row $SMS (C52): the line from byte 4.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ResetControls() override;

    // A "$SMS" value: the text's number, one separator and the text.
    void SetSmsText(QByteArrayView text);
    void Reload();
    void OnSave();
    void OnEditText();
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    CListCtrl* m_list;
    int m_bSmsHead = 0;
    int m_bDisconnSms = 0;
    int m_bSmsMemo = 0;
    QString m_strDisconnTimer;

private:
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
