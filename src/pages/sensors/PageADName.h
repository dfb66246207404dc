// The analog channel names page: the names of the four analog inputs. No navigation
// item shows it; the main window hands it every line and blanks the names before a full
// read. A double click on a row edits that name: OK sends it at once and reads the names
// again.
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

class CPageADName : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 197,
        kGroup = 1281,
        kList = 4001,
    };
    static constexpr int kIconPage = 302;
    static constexpr int kIconRow = 222;
    static constexpr int kChannelCount = 4;

    CPageADName();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;

    void OnEditRow();
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    CListCtrl* m_listNames;

private:
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
