// The stored message texts page: the device's message texts 0 to 40, shown as the
// device sends them (the list only grows), edited and deleted one at a time, each
// change sent at once and followed by a reload. The device's system words are kept in
// a second list that nothing shows.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CDataTipListCtrl;
class CListCtrl;

namespace kit
{
class RowCommands;
}

class CPageAllSms : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 150,
        kGroup = 1281,
        kList = 4001,
        kBtnReload = 1420,
        kListSysChar = 1697,
    };
    static constexpr int kIconPage = 240;
    static constexpr int kIconText = 237;
    static constexpr int kLastText = 40;
    static constexpr int kSysCharCount = 103;
    static constexpr int kSendRounds = 2000;

    CPageAllSms();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    // "$SMS" (C52) and "$SYSCHAR" (C53): the text after the key.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    // Message text n (leading digits of value), created with the blank rows before it.
    void SetSmsText(QByteArrayView value);
    // System word n of the hidden list.
    void SetSysCharText(QByteArrayView value);

    void Reload();
    void OnEditText();
    void OnDeleteText();
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    CDataTipListCtrl* m_listSms;
    CListCtrl* m_listSysChar;

private:
    QString rowLabel(int row) const;

    QString m_strRowPrefix;
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
