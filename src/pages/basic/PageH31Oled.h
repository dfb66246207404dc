// The OLED display page of the H31 model: which screens the display shows, whether the
// log view shows every entry, and the display time-out. The main window only blanks it
// before a full read; its parser is kept for the device's answers although the receive
// path does not hand it lines, so after a Save or a Reload the page stays blank.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageH31Oled : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 327,
        kGroup = 1667, // the template's group box has no id of its own
        kChkAlarmPage = 1668,
        kChkPage0 = 1669,
        kChkPage1 = 1670,
        kChkViewLogAll = 1671,
        kChkPageLog = 1672,
        kChkPageDisconn = 1675,
        kLabelLedTo = 1673,
        kEditLedTo = 1674,
        kBtnSave = 3001,
        kBtnReload = 1420,
    };
    static constexpr int kIconPage = 174;
    static constexpr int kSendRounds = 3000;
    // The boxes in the order of the device's flag list.
    static constexpr int kFlagBoxes[]
        = { kChkAlarmPage, kChkPage0, kChkPage1, kChkViewLogAll, kChkPageLog, kChkPageDisconn };

    CPageH31Oled();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;

    void OnSave();
    void OnReload();
    void WriteSettings(int toFile, CStdioFile* file);
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);
    // The flag list alone: field k sets the k-th box of kFlagBoxes.
    void ParseFlags(QByteArrayView list);

    CIniFile m_ini;
    int m_bAlarmPage = 0;
    int m_bPage0 = 0;
    int m_bPage1 = 0;
    int m_bViewLogAll = 0;
    int m_bPageLog = 0;
    int m_bPageDisconn = 0;
    QString m_strLedTo;

private:
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
