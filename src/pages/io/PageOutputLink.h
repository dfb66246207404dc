// The output linkage page: for each of the four digital outputs what it does when its
// alarm source raises an alarm, what it does when that alarm is restored, and which
// source drives it; plus the custom pulse time the pulse actions use. Save sends the
// whole table in one block and reads it again; the row editor sends one output's three
// settings at once. Two hidden boxes only show what the device reports about interlocks
// while disarmed. The page scrolls its contents like a form.
//
// The cells hold the texts of the hidden lists' items; a cell's value is the number its
// text starts with, so a source item without a number ("NC") reads as 0.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/FormScroller.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CDataTipListCtrl;
class QComboBox;

namespace kit
{
class RowCommands;
}

// Fills a list with the eight link types (mode 0) or the sixteen alarm sources (mode 1),
// item index = the code the device takes; any other mode leaves it empty. A null list is
// left alone.
void FillLinkCombo(int mode, QComboBox* combo);

class CPageCio : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 148,
        kGroup = 1177,
        kList = 1646,
        kLabelPulse = 1315,
        kEditPulse = 1316,
        kChkDisarm = 1575,
        kChkUrgent = 1576,
        kCboAlarmAction = 2011,
        kCboRestoreAction = 2021,
        kCboSource = 1064,
        kLabelT1 = 1173,
        kLabelT2 = 1174,
        kLabelT3 = 1175,
        kLabelT4 = 1176,
        kBtnSave = 3002,
        kBtnReload = 1420,
        kEditRow = 4007,
    };
    static constexpr int kOutputCount = 4;
    static constexpr int kLinkTypeCount = 8;
    static constexpr int kSourceCount = 16;
    static constexpr int kIconRow = 223;
    enum Column { kColAlarm = 1, kColRestore = 2, kColSource = 3 };

    CPageCio();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }
    void LoadCaptions();

    // Rows "$OAS" (C62) and "$IOOC" (C63); the pulse time and the two boxes are set by
    // the router itself.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void SetActionSource(QByteArrayView text);
    void SetLinkTypes(QByteArrayView text);

    // The main window does not call it before a full read.
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void OnSave();
    void Reload();
    void WriteSettings(int toFile, CStdioFile* file);
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds);

    void OnDblclkList();
    void OnEditRow();
    void OnDisarmCheck();
    void OnUrgentCheck();

    // The scrolling form: a request on one bar, the position it moves to, the set-up and
    // a move to a position.
    void OnHScroll(int code, int track) { ScrollStep(Qt::Horizontal, code, track); }
    void OnVScroll(int code, int track) { ScrollStep(Qt::Vertical, code, track); }
    void ScrollStep(int orientation, int code, int track = 0);
    int GetScrollTarget(int orientation, int code, int track = 0) const;
    void SetupScrollBars() { m_scroller.setup(); }
    void ScrollTo(int orientation, int position) { m_scroller.scrollTo(orientation, position); }
    kit::FormScroller& Scroller() { return m_scroller; }

    // The value a cell's text stands for.
    int CellValue(int row, int column) const;

    QString m_strPulseTime;
    int m_bDisarmInterlock = 0;
    int m_bUrgentInterlock = 0;

    CIniFile m_ini;
    CDataTipListCtrl* m_list;

private:
    void blankTable();
    QString itemText(int combo, int index) const;

    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
