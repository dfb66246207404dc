// The clock timers and time spans page: six daily clock timers (at hour H and minute M,
// run action A), six minute spans and six second spans (every S minutes or seconds run
// action A, optionally only between a start and an end hour). The answers reach the
// page through the main window's key routing. Save (button 1, so Enter saves as well)
// sends all eighteen entries in one framed block; a double click on a row opens the
// timer entry editor and sends that one entry at once.
//
// Row n of each table is entry n for good: a heading click reorders the rows on screen
// only, and the cells, the selection and every command keep the entry's number.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/FormScroller.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

#include <QIcon>
#include <QList>

class CDataTipListCtrl;
class QComboBox;
class QPushButton;
class QToolButton;

namespace kit
{
class RowCommands;
}

class CPageMTimer : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 160,
        // The page's frame; the three group boxes sit in it.
        kFrame = 1190,
        kGroupClock = 1191,
        kGroupMinuteSpans = 1227,
        kGroupSecondSpans = 1228,
        kListSecondSpans = 1639,
        kListMinuteSpans = 1638,
        kCboActions = 1146,
        kListClockTimers = 1637,
        kBtnReload = 1420,
        kBtnSave = IDOK,
        // Posted by a double click on each table.
        kEditClockTimer = 4002,
        kEditMinuteSpan = 4003,
        kEditSecondSpan = 4004,
    };
    static constexpr int kEntryCount = 6;
    // The picture of every row.
    static constexpr int kIconTimer = 254;
    enum ClockColumn { kColLabel = 0, kColHour = 1, kColMinute = 2, kColClockAction = 3 };
    enum SpanColumn { kColPeriod = 1, kColSpanAction = 2, kColStartHour = 3, kColEndHour = 4 };

    CPageMTimer();

    bool OnInitDialog() override;
    // The Save: button 1 and Enter.
    void OnOK() override;
    void OnCancel() override { }

    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    // One answer, from just past its key: a field letter, the entry's digit, a
    // separator and the value.
    void SetClockTimer(QByteArrayView text);
    void SetMinuteSpan(QByteArrayView text);
    void SetSecondSpan(QByteArrayView text);
    void Reload();
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds);
    void WriteSettings(int toFile, CStdioFile* file);

    void OnEditClockTimer();
    void OnEditMinuteSpan();
    void OnEditSecondSpan();

    // The scrolling form.
    void OnHScroll(int code, int track) { m_scroller.scroll(Qt::Horizontal, code, track); }
    void OnVScroll(int code, int track) { m_scroller.scroll(Qt::Vertical, code, track); }
    kit::FormScroller& Scroller() { return m_scroller; }

    CIniFile m_ini;
    QList<QIcon> m_imlTimers;
    CDataTipListCtrl* m_listSecondSpans;
    CDataTipListCtrl* m_listMinuteSpans;
    QComboBox* m_cboActions;
    CDataTipListCtrl* m_listClockTimers;
    QToolButton* m_btnReload;
    QPushButton* m_btnSave;

private:
    // The text of a cell that shows action v: its item, or the number itself when the
    // list has no such action, so that a save sends it back unchanged.
    QString ActionText(int v) const;
    // Sets one cell of row n from a "letter, digit, separator, value" answer; letters
    // maps each of the setter's letters to its column.
    void SetEntryField(CDataTipListCtrl& list, QByteArrayView text, const char* letters, const int* columns);
    void EditSpan(kit::RowCommands& rows, CDataTipListCtrl& list, int mode, bool seconds);
    QByteArray SpanLine(CDataTipListCtrl& list, int n, bool seconds, bool withRange) const;
    void BlankTables();

    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
    kit::PageFrame m_frame;
    kit::RowCommands* m_clockRows;
    kit::RowCommands* m_minuteRows;
    kit::RowCommands* m_secondRows;
};
