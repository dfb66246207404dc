// The MMS e-mail recipients page: the two addresses the device sends MMS messages to.
// No control of the main window shows it; the main window empties the addresses before
// a full read and hands the page each "$EM" answer. An address goes to the device as
// soon as its editor is confirmed.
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

class CPageEmail : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 165,
        kGroup = 1280, // the template's group box has no id of its own
        kStcTitle = 1104,
        kList = 4001,
    };
    static constexpr int kRowCount = 2;
    static constexpr int kIconPage = 133;
    static constexpr int kIconRow = 235;

    CPageEmail();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    // Chain row C36: "$EM", the row digit at byte 3, the address from byte 5.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ResetControls() override;

    void SetAddress(int row, QByteArrayView text);
    void OnListDblClk();
    void OnEditRow();
    // The recipient editor on row r of a recipient list, this page's or the MMS page's:
    // the address as typed goes out as "%EM" with the row and is waited for. False when
    // the editor was cancelled (nothing sent).
    static bool EditRecipient(CDialog& page, const kit::PageSender& sender, const CListCtrl& list, int r);
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CListCtrl* m_listEmails;

private:
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
