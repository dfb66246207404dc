// The system event priority page: which of the device's system events are reported to
// which control phone (one row per phone, one "O"/"X" column per event), and whether
// M2M messages may go by SMS. Clicks only flip cells; Save sends the whole table.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/FormScroller.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CXListCtrl;
class LineView;

class CPageSysPrio : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 207,
        kGroup = 1281,
        kList = 4001,
        kBtnSave = 3002,
        kBtnReload = 1420,
        kBtnReset = 1038,
        kChkM2MSmsEn = 1618,
    };
    static constexpr int kIconPage = 191;
    static constexpr int kPhoneCount = 10;
    static constexpr int kEventCount = 17;
    // The device numbers the phones' rows from this index on.
    static constexpr int kFirstPhoneIndex = 8;
    static constexpr int kRowRounds = 4000;

    CPageSysPrio();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void OnSave();
    void Reload();
    void WriteSettings(int toFile, CStdioFile* file);
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    // A "$PRIOSYS" value without its key: the index at bytes 0 and 1, the mask from 3.
    void SetPrioRow(QByteArrayView value);

    void OnHScroll(int code, int track) { m_scroller.scroll(Qt::Horizontal, code, track); }
    void OnVScroll(int code, int track) { m_scroller.scroll(Qt::Vertical, code, track); }
    kit::FormScroller& Scroller() { return m_scroller; }

    CIniFile m_ini;
    CXListCtrl* m_listPrio;
    int m_bM2MSmsEn = 0;

private:
    void setRow(const LineView& text, int indexAt, int maskAt);

    kit::PageSender m_sender;
    kit::FormScroller m_scroller;
    kit::PageFrame m_frame;
};
