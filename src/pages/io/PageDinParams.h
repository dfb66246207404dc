// The digital input delays page: for each of the four inputs the minimum interval
// between alarm messages, the reminder interval while the alarm lasts and the
// confirmation delay. There is no Save button: the row editor sends its row at once in
// one block and asks for the values again; the list shows what the device answers.
// Nothing blanks the list, not even a full read: a value stays until the device sends a
// new one.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CListCtrl;

namespace kit
{
class RowCommands;
}

class CPageDinParams : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 201,
        kGroup = 1281,
        kList = 1408,
        kBtnReload = 1420,
    };
    static constexpr int kRowCount = 4;
    static constexpr int kIconPage = 301;
    static constexpr int kIconRow = 222;
    enum Column { kColAs = 1, kColLs = 2, kColDelay = 3 };

    CPageDinParams();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    // Rows $DINAS (C3), $DINLS (C4) and $DINDLY (C5).
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    // Called before a full read; the list keeps its values.
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void SetInputAs(QByteArrayView text);
    void SetInputLs(QByteArrayView text);
    void SetInputDelay(QByteArrayView text);

    void Reload();
    void OnReload();
    void OnDblclkList();
    void OnEditRow();
    // Sets the group box's caption again; nothing calls it.
    void LoadCaptions();

    // The page's send routine: waits 3000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);
    // The twelve timing lines, unframed; only the script export calls it.
    void WriteSettings(int toFile, CStdioFile* file);

    CIniFile m_ini;
    CListCtrl* m_list;

private:
    void setTiming(int column, QByteArrayView text);

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
