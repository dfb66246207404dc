// What the built-in temperature page and the on-board humidity page share: one alarm
// channel's settings (range, calibration, hystereses, message timing, linked outputs,
// interlock, logging and upload) on a scrolling form with a Save and a Reload button,
// the three linked-output lists, the flags answer, the linked-output answer, the two
// routes that hand the page its lines, the Save that reads back and the page's send
// routine. Each page keeps its own controls, answers, reload and Save order.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "link/LineView.h"
#include "pages/kit/FormPage.h"
#include "pages/kit/FormScroller.h"
#include "platform/Dialog.h"

class CSensorAlarmPage : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    // Controls both pages have under the same id.
    enum {
        kGroup = 1145,
        kEditHigh = 1026,
        kEditLow = 1027,
        kEditCalibration = 1030,
        kEditCurrent = 1066,
        kChkEnable = 1272,
        kEditMessageGap = 1273,
        kEditRepeat = 1274,
        kEditDelay = 1278,
        kChkUrgent = 1279,
        kChkSound = 1280,
        kEditHysteresis = 1282,
        kEditUploadStep = 1284,
        kChkSms = 1285,
        kEditSmsLag = 1287,
        kEditAlarmSmsStep = 1290,
        kEditUploadPeriod = 1292,
        kEditLogPeriod = 1454,
        kComboHigh = 1572,
        kComboLow = 1573,
        kChkRange = 1605,
        kEditSpanStart = 1606,
        kEditSpanEnd = 1608,
        kChkLog = 1614,
        kBtnSave = 3001,
        kBtnReload = 1420,
    };
    static constexpr int kSendRounds = 3000;
    // The last item of a linked-output list: any number from 4 on selects it.
    static constexpr int kLastOutputItem = 4;

    // Enter and Esc do nothing on either page.
    void OnOK() override { }
    void OnCancel() override { }

    // Both routes of the page hand it the whole line.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    // The block, then the page's reload, as one device operation.
    void OnSave();
    virtual void Reload() = 0;
    virtual void WriteSettings(int toFile, CStdioFile* file) = 0;

    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);
    kit::FormScroller& Scroller() { return m_scroller; }

    CIniFile m_ini;

protected:
    CSensorAlarmPage(int iconPage, int comboAlarm, RouteRow route, RouteRow readingRoute);

    // The page's form from its settings table; the digits-only edits of both pages.
    template<class Page, std::size_t N> void BuildForm(const kit::Setting<Page> (&settings)[N], int contentWidth)
    {
        kit::buildForm(*this, m_frame, settings, contentWidth);
        SetDigitsOnlyEdits();
    }
    // Captions and title from the page's section, the linked-output lists filled, and the
    // form's scrolling size taken once the captions are in.
    template<class Page, std::size_t N> void LoadForm(const kit::Setting<Page> (&settings)[N], const char* section)
    {
        kit::loadForm(*this, m_ini, settings, section, kGroup);
        FillOutputCombos();
        m_scroller.setup();
    }

    // The four output names of section PageDIN and the "any output" text of PageLink, in
    // each of the three lists.
    void FillOutputCombos();
    // "H", "L" (not followed by "O") or "C" picks the list; the number after it selects
    // an item (from 4 on the last one, a negative one none). Anything else: nothing.
    void SetLinkCombo(QByteArrayView text);
    // A flags answer from its first field: field 1 is the log box, field 4 the upload
    // span box, each set to the field's number; missing fields change nothing.
    void ApplyFlags(QByteArrayView fields);
    // The digits-only edits of both pages.
    void SetDigitsOnlyEdits();

    // The scroll bars' handlers; the page keeps the positions it last applied.
    void ScrollBy(int orientation, int code, int track, int& remembered);

    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
    kit::PageFrame m_frame;

private:
    int m_nComboAlarm;
    RouteRow m_route;
    RouteRow m_readingRoute;
};
