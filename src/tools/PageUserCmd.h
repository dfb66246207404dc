// The user-defined commands page: eight entries, each a system command and the
// user command that stands for it. It has no Save button: the entry editor
// sends its one entry at once, the row menu clears an entry at once, and the
// whole table goes out only into a script. The user command travels as UCS-2
// hex when the language file selects the UCS character set and the text is not
// plain ASCII.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

#include <QIcon>
#include <QList>
#include <QPoint>

class CListCtrl;
class QToolButton;

namespace kit
{
class RowCommands;
}

class CPageUserCmd : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 203,
        kGroup = 1288,
        kBtnReload = 1420,
        kList = 1287,
    };
    static constexpr int kEntryCount = 8;
    // The picture of every entry row.
    static constexpr int kIconCommand = 220;
    enum Column { kColIndex = 0, kColSysCmd = 1, kColUserCmd = 2 };

    CPageUserCmd();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    // "$USERCMD" from just past its key: the entry, one separator and the text.
    void SetUserCommand(QByteArrayView text);
    void Reload();
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds);
    void WriteSettings(int toFile, CStdioFile* file);

    void OnListDblClk();
    void OnListRClick(const QPoint& globalPos);
    void OnEditCommand();
    void OnDeleteCommand();

    QList<QIcon> m_imlCommands;
    CIniFile m_ini;
    QToolButton* m_btnReload;
    CListCtrl* m_listCommands;

private:
    void BlankCommands();

    kit::PageSender m_sender;
    kit::RowCommands* m_rows;
};
