// The digital inputs config page: a large form for twelve inputs and eight outputs whose
// values are neither read from the device nor sent to it. Nothing shows the page; the
// main window still clears it before a full read (which does nothing), hands it the
// digital IO answers (which change nothing) and writes a few received options into its
// controls. Save and Reload only ask the device for its IO values.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/FormScroller.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

#include <array>

class CPageGPIO : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 137,
        kGroupInputs = 1141,
        kGroupOutputs = 1142,
        kGroupState = 1143,
        kGroupOther = 1426,
        kLabelUrgent = 1428,
        kLabelSound = 1429,
        kLabelCounter = 1430,
        kChkKeepOutputs = 1226,
        kChkInput1Button = 1103,
        kLabelSirenTime = 1321,
        kEditSirenTime = 1317,
        kLabelCounterPeriod = 1561,
        kEditCounterPeriod = 1562,
        kChkCounterOnChange = 1104,
        kListState = 1065,
        kBtnSave = 3002,
        kBtnReload = 1420,
    };
    static constexpr int kInputCount = 12;
    static constexpr int kOutputCount = 8;
    static constexpr int kTimingCount = 6;
    // The controls of input i (i = 0 to 11) and output o (o = 0 to 7), in order.
    static constexpr std::array<int, kInputCount> kCboInputType
        = { 1024, 1026, 1027, 1028, 1029, 1030, 1034, 1035, 1036, 1037, 1038, 1039 };
    static constexpr std::array<int, kInputCount> kLabelInputType
        = { 1129, 1130, 1131, 1132, 1133, 1134, 1135, 1136, 1144, 1145, 1146, 1147 };
    static constexpr int kFirstChkUrgent = 1302;
    static constexpr int kFirstChkSound = 1376;
    static constexpr int kFirstChkCounter = 1388;
    static constexpr std::array<int, kOutputCount> kCboOutputType = { 1025, 1031, 1032, 1033, 1040, 1041, 1042, 1043 };
    static constexpr std::array<int, kOutputCount> kLabelOutputType
        = { 1137, 1138, 1139, 1140, 1148, 1149, 1150, 1151 };
    // Outputs 5 to 7 are hidden.
    static constexpr int kShownOutputs = 5;
    static constexpr int kFirstEditTiming = 1563;
    static constexpr int kFirstLabelTiming = 1574;

    CPageGPIO();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    // Rows $ITP, $OTP, *IO, $DINURG, $DINSND and $DINCNT (C37 to C39, C41 to C43) reach
    // the setters below, which change nothing.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    // Called before a full read; there is nothing to clear.
    void ResetControls() override;
    // Nothing calls it; it writes nothing into the file.
    void ExportScript(CStdioFile& file) override;

    void SetInputType(QByteArrayView text);
    void SetOutputType(QByteArrayView text);
    void SetIoState(QByteArrayView text);
    void SetUrgentFlag(QByteArrayView text);
    void SetSoundFlag(QByteArrayView text);
    void SetCounterFlag(QByteArrayView text);

    void Reload();
    void OnSave();

    // What nothing calls: a send that sends nothing, three operations that do nothing,
    // a check box's state and a control's text by id, and the scrolling form's set-up,
    // the position a request moves to and a move to a position.
    void SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);
    void SetPair(int first, int second);
    void SetPairText(int id, const QString& text);
    void Refresh();
    int IsBoxChecked(int id) const;
    void SetControlText(int id, const QString& text);
    void OnHScroll(int code, int track) { m_scroller.scroll(Qt::Horizontal, code, track); }
    void OnVScroll(int code, int track) { m_scroller.scroll(Qt::Vertical, code, track); }
    void SetupScroll() { m_scroller.setup(); }
    int ScrollPosition(int orientation, int code, int track) const;
    void ScrollTo(int orientation, int position) { m_scroller.scrollTo(orientation, position); }
    kit::FormScroller& Scroller() { return m_scroller; }

    // Bound by the exchange, never read back.
    std::array<int, kInputCount> m_nInputType;
    std::array<int, kOutputCount> m_nOutputType;
    std::array<int, kInputCount> m_bUrgent {};
    std::array<int, kInputCount> m_bSound {};
    int m_bKeepOutputs = 0;
    int m_bInput1Button = 0;
    int m_bCounterOnChange = 0;
    QString m_strSirenTime;
    QString m_strCounterPeriod;
    std::array<QString, kTimingCount> m_strTiming;
    // Never opened: the page's captions are its own.
    CIniFile m_ini;

private:
    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
};
