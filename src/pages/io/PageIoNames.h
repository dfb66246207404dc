// The input names page and the output names page: twins holding the names of the
// device's four digital inputs or outputs, one row each, edited one row at a time. An
// edit goes to the device at once, without waiting, and the page asks for the names
// again. Neither page has a navigation item: the main window clears them before a full
// read and feeds them the name lines.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CListCtrl;

namespace kit
{
class RowCommands;
}

// What tells the two pages apart.
struct IoNamesKind {
    const char* section; // of the captions
    int rowIcon;
    // The name command: "%%I%2.2d%s\r\n" or "%%O%2.2d%s\r\n" (a letter, the row in two
    // digits, the name).
    char commandLetter;
    const char* scriptComment;
};

class CPageIoNames : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        kGroup = 1281,
        kList = 1377,
        kEditName = 1250,
    };
    static constexpr int kRowCount = 4;

    explicit CPageIoNames(const IoNamesKind& kind);

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    // Before a full read: the names go blank.
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    // A name line, from the text right after the key: the row's leading digits, one
    // separator and the name.
    void SetName(QByteArrayView text);

    void OnDblclkList();
    void OnEditName();
    void WriteSettings(int toFile, CStdioFile* file);
    // The page's send routine: waits 3000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    // What nothing calls: blank and ask again, set a control's text, load the title.
    void Reload();
    void SetControlText(int id, const QString& text);
    void LoadCaptions();

    CIniFile m_ini;
    CListCtrl* m_list;

private:
    QByteArray nameCommand(int row, const QString& name) const;

    const IoNamesKind& m_kind;
    kit::PageSender m_sender;
    kit::RowCommands* m_rows;
};

class CPageDinName : public CPageIoNames
{
    Q_OBJECT

public:
    enum { IDD = 216 };
    CPageDinName();
    // Row $DINAME (C9).
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void SetInputName(QByteArrayView text) { SetName(text); }
};

class CPageDoutName : public CPageIoNames
{
    Q_OBJECT

public:
    enum { IDD = 217 };
    CPageDoutName();
    // Row $DONAME (C10).
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void SetOutputName(QByteArrayView text) { SetName(text); }
};
