// The digital IO overview page: per input its type, live state, 24-hour, sound and
// counter flags and name; per output its type, live state, name and two timer values;
// and four options. Save sends the options, the flags and the types in one block; a
// double click on a row opens that row's editor, which sends the row at once. The
// receive path fills the page through its setters and writes the option controls itself.
// A full read does not clear the page: it keeps its values until the answers overwrite
// them.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

#include <array>

class CListCtrl;

namespace kit
{
class RowCommands;
}

class CPageDinSetup : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 346,
        kListInputs = 1766,
        kListOutputs = 1767,
        kChkKeepOutputs = 1226,
        kChkInput1Button = 1768,
        kLabelSiren = 1769,
        kEditSirenTime = 1770,
        kChkPauseOnPowerLoss = 1771,
        kBtnReload = 1420,
        kBtnSave = 3001,
        kCmdEditInput = 4009,
        kCmdEditOutput = 4010,
    };
    static constexpr int kRowCount = 4;
    static constexpr int kIconInput = 222;
    static constexpr int kIconOutput = 223;
    // Columns of the inputs list and of the outputs list.
    enum InputColumn { kInType = 1, kInState = 2, kInUrgent = 3, kInSound = 4, kInCounter = 5, kInName = 6 };
    enum OutputColumn { kOutType = 1, kOutState = 2, kOutName = 3, kOutTimer1 = 4, kOutTimer2 = 5 };

    CPageDinSetup();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    // Rows $DINAME (C9), $DONAME (C10), $DOUTTIMER (C11), $ITP (C37), $OTP (C38), *IO
    // (C39), $DINURG, $DINSND and $DINCNT (C41 to C43); text is the line from the
    // row's byte.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    // Blanks the page as a reload does, sending nothing. The main window's full read does
    // not call it.
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void SetInputType(QByteArrayView text);
    void SetOutputType(QByteArrayView text);
    void SetIoState(QByteArrayView text);
    void SetUrgentFlag(QByteArrayView text);
    void SetSoundFlag(QByteArrayView text);
    void SetCounterFlag(QByteArrayView text);
    void SetInputName(QByteArrayView text);
    void SetOutputName(QByteArrayView text);
    void SetOutputTimer(QByteArrayView text);

    void Reload();
    void OnSave();
    void OnDblclkInputs();
    void OnDblclkOutputs();
    void OnEditInput();
    void OnEditOutput();

    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);
    void WriteSettings(int toFile, CStdioFile* file);

    CIniFile m_ini;
    CListCtrl* m_listInputs;
    CListCtrl* m_listOutputs;
    int m_bKeepOutputs = 0;
    int m_bInput1Button = 0;
    QString m_strSirenTime;
    int m_bPauseOnPowerLoss = 0;

private:
    void setFlag(int column, QByteArrayView text);
    void setName(CListCtrl& list, int column, QByteArrayView text);
    QString typeText(const char* section, qint64 type);

    // What the lists show from the language file, per list (inputs, outputs).
    struct ListTexts {
        std::array<QString, 5> types;
        std::array<QString, kRowCount> names; // a row's name in the state column
        QString open, closed;
    };
    // The texts as the language file read now gives them; looked up again only when the
    // file has been read again.
    const ListTexts& listTexts(bool input);
    std::array<ListTexts, 2> m_listTexts;
    quint64 m_textsGeneration = 0;
    bool m_textsKnown = false;

    kit::PageSender m_sender;
    kit::RowCommands* m_inputRows;
    kit::RowCommands* m_outputRows;
};
