// The weekly and monthly timers page: eight weekly timers (on weekday W at hour
// H and minute M, run action A) and eight monthly timers (in month MO, 0 for
// every month, on day D at H:M, run action A). The answers reach the page
// through the main window's key routing. Save sends all sixteen entries in one
// framed block; a double click on a row opens the timer entry editor and sends
// that one entry at once.
//
// Row n of each table is entry n for good: a heading click reorders the rows on
// screen only, and the cells, the selection and every command keep the entry's
// number.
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

class CWeekTimerPage : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 211,
        // The uncaptioned group box around both tables: the page's frame.
        kFrame = 1190,
        kListMonthly = 1643,
        kCboActions = 1336,
        kListWeekly = 1642,
        kBtnReload = 1420,
        kBtnSave = 3001,
        // Posted by a double click on each table.
        kEditWeekTimer = 4005,
        kEditMonthTimer = 4006,
    };
    static constexpr int kEntryCount = 8;
    // The picture of every row.
    static constexpr int kIconTimer = 254;
    // An action name from an answer keeps at most this many characters in its
    // cell.
    static constexpr int kMonthActionChars = 31;
    enum WeekColumn { kColLabel = 0, kColWeekday = 1, kColWeekHour = 2, kColWeekMinute = 3, kColWeekAction = 4 };
    enum MonthColumn { kColMonth = 1, kColDay = 2, kColMonthHour = 3, kColMonthMinute = 4, kColMonthAction = 5 };

    CWeekTimerPage();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    // "$TDATE" from just past its key: a field letter, the entry's digit, a
    // separator and the value.
    void SetWeekTimer(QByteArrayView text);
    // "$TMONTH" from just past its key: the entry, a separator, then month, day,
    // hour, minute and action.
    void SetMonthTimer(QByteArrayView text);
    void Reload();
    void OnSave();
    void WriteSettings(int toFile, CStdioFile* file);

    void OnEditWeekTimer();
    void OnEditMonthTimer();

    // The scrolling form.
    void OnHScroll(int code, int track) { m_scroller.scroll(Qt::Horizontal, code, track); }
    void OnVScroll(int code, int track) { m_scroller.scroll(Qt::Vertical, code, track); }
    kit::FormScroller& Scroller() { return m_scroller; }

    CIniFile m_ini;
    QList<QIcon> m_imlTimers;
    CDataTipListCtrl* m_listMonthly;
    QComboBox* m_cboActions;
    CDataTipListCtrl* m_listWeekly;
    QToolButton* m_btnReload;
    QPushButton* m_btnSave;

private:
    // The item of action v, or the number itself when the list has no such
    // action, so that a save sends it back unchanged.
    QString ActionText(int v) const;
    QByteArray WeekLine(int n) const;
    QByteArray MonthLine(int n) const;
    void BlankTables();

    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
    kit::PageFrame m_frame;
    kit::RowCommands* m_weekRows;
    kit::RowCommands* m_monthRows;
};
