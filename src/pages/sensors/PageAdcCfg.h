// The analog channel page: one table row per analog input (reading, thresholds, zero and
// scale, range, step, alarm flags, linked output, input type) and the page-wide options
// of the analog inputs on a scrolling form. No navigation item shows it; the main window
// hands it every line and blanks it before a full read. A double click on a row opens
// the sensor row editor, whose OK sends that channel; Save sends the options.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/FormScroller.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CColorListctrl;
class LineView;

namespace kit
{
class RowCommands;
}

class CPageAdcCfg : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 324,
        kList = 4001,
        kBtnReload = 1420,
        kBtnSave = 3001,
        kLabelAs = 1277,
        kLabelLs = 1278,
        kEditAs = 1279,
        kEditLs = 1280,
        kLabelDly = 1281,
        kEditDly = 1282,
        kLabelUpt = 1283,
        kEditUpt = 1284,
        kChkRange = 1285,
        kEditUps = 1286,
        kLabelUpTo = 1511,
        kEditUpe = 1287,
        kChkStepUp = 1617,
        kChkLog = 1782,
        kLabelLogSs = 1785,
        kEditLogSs = 1786,
        kChkNetFailLog = 1784,
        kLabelLogPos = 1787,
        kEditLogPos = 1788,
        kChkPowerPause = 1783,
        kLabelFifo = 1789,
        kEditFifo = 1790,
        kChkIlockMode = 1791,
        // The template's captionless group boxes and range hint, and the page's frame.
        kGroupAlarm = 1901,
        kGroupReport = 1902,
        kGroupInput = 1903,
        kLabelFifoRange = 1904,
        kGroup = 1905,
    };
    static constexpr int kChannelCount = 4;
    static constexpr int kColumnCount = 21;
    static constexpr int kIconRow = 193;
    static constexpr int kSendRounds = 3000;
    enum Column {
        kColRow = 0,
        kColReading = 1,
        kColHigh = 2,
        kColLow = 3,
        kColZero = 4,
        kColScale = 5,
        kColOs = 6,
        kColRangeHigh = 7,
        kColRangeLow = 8,
        kColStep = 9,
        kColUrgent = 10,
        kColSound = 11,
        kColEnabled = 12,
        kColSms = 13,
        kColFilter = 14,
        kColLockEn = 15,
        kColSmsLag = 16,
        kColOutput = 17,
        kColType = 18,
        kColSmsStep = 19,
    };

    CPageAdcCfg();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;

    void OnReload() { Reload(); }
    void OnSave();
    void OnEditRow();
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);
    void WriteSettings();
    void WriteRow(int row);
    void Reload();
    QString GetHeaderText(int column) const;
    void SetInputType(QByteArrayView text);

    // The scrolling form.
    void OnHScroll(int code, int track) { m_scroller.scroll(Qt::Horizontal, code, track); }
    void OnVScroll(int code, int track) { m_scroller.scroll(Qt::Vertical, code, track); }
    void ScrollBar(int orientation, int code) { m_scroller.scroll(orientation, code); }
    kit::FormScroller& Scroller() { return m_scroller; }

    CIniFile m_ini;
    int m_nAinVersion = 2;
    int m_bRowEditing = 0;
    CColorListctrl* m_listChannels;

    QString m_strAs;
    QString m_strLs;
    QString m_strDly;
    QString m_strUpt;
    int m_bRange = 0;
    QString m_strUps;
    QString m_strUpe;
    int m_bStepUp = 0;
    int m_bLog = 0;
    int m_bNetFailLog = 0;
    QString m_strLogSs;
    QString m_strLogPos;
    int m_bPowerPause = 0;
    QString m_strFifo;
    int m_bIlockMode = 0;

private:
    // The table keys after the first two steps: true when the line held one.
    bool ParseTableKey(const LineView& line);
    void BlankPage();
    // The row of the "$AINTPE" answer being handled.
    int m_nTypeRow = 0;

    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
