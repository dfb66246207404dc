// The COM0 page: the speed and parity of the device's first serial port. No navigation
// item shows it, but the full read fills it and every saved script carries its lines
// with the values last read.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageUart0 : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 354,
        kGroup = 1281,
        kLabelBaud = 1111,
        kEditBaud = 1016,
        kLabelParity = 1112,
        kComboParity = 1017,
        kBtnSave = 3002,
        kBtnReload = 1419,
    };
    static constexpr int kIconPage = 191;
    static constexpr int kSendRounds = 3000;

    CPageUart0();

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

    CIniFile m_ini;
    int m_nParity = -1;
    QString m_strBaud;

private:
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
