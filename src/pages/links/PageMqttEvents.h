// The MQTT remote-command page: the device's six remote-command entries (three texts, a
// device event, a fixed field and the server channel they apply on), one row each. It
// has no Save and no reset: the editor sends one entry at once, the row menu deletes one
// at once, and a full read leaves the table alone; only the rows the device reports
// change.
//
// Row n is entry n for good: a colour list never sorts, so a row's position is its entry.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

#include <QIcon>
#include <QList>
#include <QPoint>

class CColorListctrl;
class QToolButton;

namespace kit
{
class RowCommands;
}

class CPageMqttEvents : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 368,
        // The frame the page is drawn in; the template itself has no group box.
        kGroup = 1827,
        kBtnReload = 1420,
        kList = 1826,
    };
    static constexpr int kCommandCount = 6;
    static constexpr int kIconCommand = 258;
    // Columns 1 to 6: three texts, the event, the fixed field and the server channel.
    enum Column {
        kColLabel = 0,
        kColField1 = 1,
        kColField2 = 2,
        kColField3 = 3,
        kColEvent = 4,
        kColFixed = 5,
        kColServer = 6,
    };

    CPageMqttEvents();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ExportScript(CStdioFile& file) override;

    void Reload();
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds);
    void WriteSettings(CStdioFile* file);

    void OnListClick() { }
    void OnListDblClk();
    void OnListRClick(const QPoint& globalPos);
    void OnEditCommand();
    void OnDeleteCommand();

    QList<QIcon> m_imlCommands;
    CIniFile m_ini;
    CColorListctrl* m_listCommands;
    QToolButton* m_btnReload;

private:
    // The entry's command line from its values.
    static QByteArray CommandLine(
        int row, const QString& f1, const QString& f2, const QString& f3, int event, int server);

    kit::PageSender m_sender;
    kit::RowCommands* m_rows;
};
