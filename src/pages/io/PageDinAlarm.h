// The digital input alarm texts page: the device's stored message texts 0 to 7, shown as
// two groups of four (one row per input in each), and the message-memo option. Every
// change goes to the device at once: a text is edited or deleted one row at a time and
// the page reads the texts again; the option goes when the user clicks its box. The
// page writes nothing into scripts.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

#include <QPoint>

class CListCtrl;
class QCheckBox;

namespace kit
{
class RowCommands;
}

class CPageDinAlarm : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 145,
        kGroup = 1281,
        kList = 1432,
        kBtnReload = 1420,
        kChkSmsMemo = 1312,
        kBtnPrevSms = 1015,
    };
    static constexpr int kTextCount = 8;
    static constexpr int kIconPage = 240;
    // Icon resources: the rows of the first group, of the second, and the hidden button.
    static constexpr int kIconFirstGroup = 249;
    static constexpr int kIconSecondGroup = 250;
    static constexpr int kIconPrevSms = 252;

    CPageDinAlarm();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    // Row $SMS (C52); the memo box is set by the router through its id.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ResetControls() override;

    // A "$SMS" value: the text's number, one separator and the text; numbers above 7
    // belong to other pages.
    void SetSmsText(QByteArrayView text);

    void Reload();
    void OnReload();
    void OnDblclkList();
    void OnRclickList(const QPoint& globalPos);
    void OnEditText();
    void OnDeleteText();
    void OnSmsMemo();
    // The previous-message request of a button nobody sees.
    void OnPrevSms();
    // Takes a text and does nothing; nothing calls it.
    void IgnoreText(const QString& text);

    // The page's send routine: waits 3000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    CListCtrl* m_list;
    QCheckBox* m_chkSmsMemo;
    int m_bSmsMemo = 0;

private:
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
