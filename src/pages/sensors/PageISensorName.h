// The sensor names page: a name and a display name for each of the device's sensors, and
// whether the device sends a restore message for them. No navigation item shows it; the
// main window hands it the lines of its three keys and clears its box before a full
// read. The box sends its option at once; a name edit sends one name and reads the names
// again. The list holds no rows of its own: the device's answers and the editor act on
// rows that exist, and a double click on an empty list does nothing.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CListCtrl;
class QCheckBox;

namespace kit
{
class RowCommands;
}

class CPageISensorName : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 277,
        kGroup = 1268,
        kList = 1563,
        kChkRestoreSms = 1817,
    };
    static constexpr int kIconPage = 302;
    static constexpr int kIconSensor = 222;
    static constexpr int kSendRounds = 3000;
    // A row is named by one character of the answer: rows 0 to 9.
    static constexpr int kMaxRows = 10;

    CPageISensorName();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    // Block R's row R3 hands the page every line holding "$ISNAME", "$ISLCDNAME" or
    // "$ISRSMSEN", whole, once.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;

    void OnClickRsms();
    void OnEditName();
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    CListCtrl* m_listNames;
    QCheckBox* m_chkRestoreSms;
    int m_bRestoreSms = 0;
    // The name editor's title and extra-field label; empty.
    QString m_strEditTitle;
    QString m_strExtraLabel;

private:
    // Each ':' whose preceding character numbers a row puts the text from the second
    // character after it into column of that row.
    void SetNames(QByteArrayView line, int column, bool decode);

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
