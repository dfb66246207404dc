// The digital input priority table page: for each of the ten control phones, which of
// the four inputs' alarms it gets as a message and which as a call, as two O/X grids.
// Save sends both grids in one block and reads them again. The page scrolls its
// contents like a form.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/FormScroller.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CXListCtrl;

class CPagePriotab : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 205,
        kGroup = 1309,
        kListSms = 4001,
        kListRing = 1070,
        kBtnSave = 3001,
        kBtnReload = 1420,
    };
    static constexpr int kPhoneCount = 10;
    static constexpr int kInputCount = 4;
    // The device's index of phone 0 in its answers.
    static constexpr int kFirstIndex = 8;
    // Icon resources: beside the message grid, beside the call grid.
    static constexpr int kIconSms = 240;
    static constexpr int kIconRing = 238;

    CPagePriotab();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    // Rows $PRIODINSMS (R5) and $PRIODINRING (R6).
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    // A mask answer: text is the value after the key (two index characters, one
    // separator, the hex mask); list 0 is the message grid, 1 the call grid.
    void SetPriorityMask(QByteArrayView text, int list);

    void Reload();
    void OnSave();
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);
    void WriteSettings(int toFile, CStdioFile* file);

    // The scrolling form, and what nothing calls: the set-up again, the position a
    // request moves to, a move to a position, and one hex character's value.
    void OnHScroll(int code, int track) { m_scroller.scroll(Qt::Horizontal, code, track); }
    void OnVScroll(int code, int track) { m_scroller.scroll(Qt::Vertical, code, track); }
    void SetupScroll() { m_scroller.setup(); }
    int ScrollPosition(int orientation, int code, int track) const;
    void ScrollTo(int orientation, int position) { m_scroller.scrollTo(orientation, position); }
    static int HexValue(char c);
    kit::FormScroller& Scroller() { return m_scroller; }

    CIniFile m_ini;
    CXListCtrl* m_listSms;
    CXListCtrl* m_listRing;

private:
    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
    kit::PageFrame m_frame;
};
