// The analog alarm priority page: for each of the ten control phones, which of the four
// analog channels report their alarms to it by message and which by a call, as two O/X
// grids. No navigation item shows it; the main window hands it every line and blanks it
// before a full read. Save sends both grids in one block and reads them again.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CXListCtrl;

class CPageAinprio : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 206,
        kGroup = 1310,
        kListSms = 4001,
        kListRing = 1778,
        kBtnSave = 3002,
        kBtnReload = 1420,
    };
    static constexpr int kPhoneCount = 10;
    static constexpr int kChannelCount = 4;
    // The device's index of phone 0 in its answers.
    static constexpr int kFirstIndex = 8;
    static constexpr int kMaskRounds = 4000;
    // Icon resources: above the message grid, above the call grid.
    static constexpr int kIconSms = 240;
    static constexpr int kIconRing = 238;

    CPageAinprio();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;

    void Reload();
    void OnSave();
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);
    void WriteSettings(int toFile, CStdioFile* file);
    void LoadCaptions();

    CIniFile m_ini;
    CXListCtrl* m_listSms;
    CXListCtrl* m_listRing;

private:
    // One mask answer: the index at indexByte (two characters), the mask from maskByte.
    void SetMask(QByteArrayView line, CXListCtrl& grid, qsizetype indexByte, qsizetype maskByte);

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
