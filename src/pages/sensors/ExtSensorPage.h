// What the external temperature and external humidity pages share: the reporting and
// logging options of the external sensors on a scrolling form, the 19-column sensor
// table whose rows the sensor row editor edits, the seven-flag answer, the per-sensor
// command block and the page's send routine (5000 rounds). Each page keeps its own
// extra options, its answers, its option block and its dump request.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/FormScroller.h"
#include "pages/kit/PageSender.h"
#include "pages/kit/Wire.h"
#include "platform/Dialog.h"

class CListCtrl;
class QLayout;

namespace kit
{
class RowCommands;
}

// The per-sensor commands of one page, in the order they go out.
struct SensorRowCommands {
    wire::Literal<int, int> high;
    wire::Literal<int, int> low;
    wire::Literal<int, int> calibration;
    wire::Literal<int, double> calibrationDecimal;
    wire::Literal<int, int> hysteresis;
    wire::Literal<int, QString> messageGap;
    wire::Literal<int, QString> repeat;
    wire::Literal<int, QString> delay;
    wire::Literal<int, int> urgent;
    wire::Literal<int, int> sound;
    wire::Literal<int, int> enable;
    wire::Literal<int> smsOn;
    wire::Literal<int> smsOff;
    wire::Literal<int, int> interlock;
    wire::Literal<int, QString> alarmOutput;
    wire::Literal<int, QString> highOutput;
    wire::Literal<int, QString> lowOutput;
    wire::Literal<int, QString> smsLag;
    wire::Literal<int, QString> alarmSmsStep;
};

class CExtSensorPage : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        kGroup = 1268,
        kList = 4001,
        kLabelUartTimer = 1564,
        kEditUartTimer = 1566,
        kLabelGprsTimer = 1565,
        kEditGprsTimer = 1567,
        kLabelStep = 1568,
        kEditStep = 1569,
        kLabelLogTimer = 1570,
        kEditLogTimer = 1571,
        kEditSpanStart = 1606,
        kLabelSpanTo = 1607,
        kEditSpanEnd = 1608,
        kLabelLogPos = 1573,
        kEditLogPos = 1574,
        kChkLog = 1613,
        kChkRange = 1605,
        kChkStepUpload = 1620,
        kChkStepSave = 1621,
        kChkDisconnSms = 1622,
        kChkSmsHead = 1619,
        kChkNetFailLog = 1623,
        kBtnSave = 3001,
        kBtnReload = 1420,
    };
    // The table's columns.
    enum Column {
        kColLabel = 0,
        kColReading = 1,
        kColHigh = 2,
        kColLow = 3,
        kColCalibration = 4,
        kColHysteresis = 5,
        kColMessageGap = 6,
        kColRepeat = 7,
        kColDelay = 8,
        kColUrgent = 9,
        kColSound = 10,
        kColEnable = 11,
        kColSms = 12,
        kColAlarmOutput = 13,
        kColHighOutput = 14,
        kColLowOutput = 15,
        kColInterlock = 16,
        kColSmsLag = 17,
        kColAlarmSmsStep = 18,
        kColumnCount = 19,
    };
    static constexpr int kSendRounds = 5000;
    static constexpr int kIconSensor = 193;

    // Enter and Esc do nothing on either page.
    void OnOK() override { }
    void OnCancel() override { }

    virtual void Reload() = 0;
    void OnSave();
    virtual void WriteSettings(int toFile, CStdioFile* file) = 0;
    // One table row's command block; only ever sent to the device.
    void WriteSensorRow(int toFile, CStdioFile* file, int row);
    // The row editor on the selected row (command 1250); without one nothing happens.
    void OnEditSensor();
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    void OnHScroll(int code, int track) { m_scroller.scroll(Qt::Horizontal, code, track); }
    void OnVScroll(int code, int track) { m_scroller.scroll(Qt::Vertical, code, track); }
    kit::FormScroller& Scroller() { return m_scroller; }

    CIniFile m_ini;
    CListCtrl* m_listSensors = nullptr;

protected:
    CExtSensorPage(int iconPage, const SensorRowCommands& commands, const char* editorTitleSection);

    // Puts the table above the options and makes the row commands; the page's controls
    // exist by then.
    void LayOut(CListCtrl* list, QLayout* options);
    // The seven flags from their first field: logging, disconnection message, message
    // heading, upload span, upload on a step, log on a step, log on network failure.
    // Missing fields leave their boxes alone.
    void ApplyFlags(QByteArrayView fields);
    // The option edits and boxes both pages have, blanked.
    void ClearSharedOptions();

    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
    kit::PageFrame m_frame;

private:
    const SensorRowCommands& m_commands;
    const char* m_pEditorTitleSection;
    kit::RowCommands* m_rows = nullptr;
};
