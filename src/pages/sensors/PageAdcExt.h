// The extended analog thresholds page: for each analog channel two normal ranges with
// their lags, the outputs linked to each range's high and low alarm, and an output type.
// No navigation item shows it and a full read does not blank it; the main window hands
// it every line. A double click on a row edits that channel, and OK sends it at once.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CColorListctrl;

namespace kit
{
class RowCommands;
}

class CPageAdcExt : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 264,
        kList = 1462,
        kBtnReload = 1420,
        kGroup = 1488,
    };
    static constexpr int kChannelCount = 4;
    static constexpr int kColumnCount = 12;
    static constexpr int kIconRow = 258;
    // Columns 7 to 10: the outputs; 11: the output type.
    static constexpr int kFirstOutputColumn = 7;
    static constexpr int kLastOutputColumn = 10;
    static constexpr int kTypeColumn = 11;

    CPageAdcExt();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;

    void Reload();
    void OnEditRow();
    void WriteRow(int row);
    // A "$AINOOC" value: the row, one separator, the output fields.
    void SetOutputFields(QByteArrayView text);
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    int m_bRowEditing = 0;
    CColorListctrl* m_listThresholds;

private:
    // Fields of text into columns from firstColumn on; those past the last column are
    // dropped.
    void SetFields(qint64 row, QByteArrayView text, int firstColumn);

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
