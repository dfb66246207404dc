// The programmable interlock page: the device's twelve interlock rules (when event E
// occurs, run action A; a time-out and a reset event), one row per rule. It has no Save
// button: the rule editor sends its one rule at once, the row menu deletes a rule at
// once, and the whole table goes out only into a script.
//
// Row n is rule n for good. The list may sort its rows on a heading click, but that moves
// them on screen only; the cells, the selection and every command keep the rule's number.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

#include <QIcon>
#include <QList>
#include <QPoint>

class CDataTipListCtrl;
class QComboBox;
class QToolButton;

namespace kit
{
class RowCommands;
}

class CPageInterlock : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 218,
        kGroup = 1281,
        kBtnReload = 1420,
        kCboActions = 1336,
        kList = 1378,
    };
    static constexpr int kRuleCount = 12;
    // The picture of every rule row.
    static constexpr int kIconRule = 221;
    // The table's columns: the rule number, then each of the rule's numbers (kept for the
    // editor and the script, hardly or not shown) beside the name shown for it.
    enum Column {
        kColIndex = 0,
        kColEvent = 1,
        kColEventName = 2,
        kColAction = 3,
        kColActionName = 4,
        kColTimeout = 5,
        kColResetEvent = 6,
        kColResetEventName = 7,
    };

    CPageInterlock();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    // One "$ILOCK" record, from just past its key: rule, event, action, reset event and
    // time-out.
    void ParseInterlockRow(QByteArrayView text);
    void Reload();
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds);
    void WriteSettings(int toFile, CStdioFile* file);

    void OnListDblClk();
    void OnListRClick(const QPoint& globalPos);
    void OnEditRule();
    void OnDeleteRule();

    QList<QIcon> m_imlRules;
    CIniFile m_ini;
    QToolButton* m_btnReload;
    QComboBox* m_cboActions;
    CDataTipListCtrl* m_listRules;

private:
    // The cells the device fills, all of them, so that a rule the device no longer
    // reports is neither shown nor written into a script.
    void BlankRules();

    kit::PageSender m_sender;
    kit::RowCommands* m_rows;
};
