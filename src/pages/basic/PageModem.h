// The modem options page: SMS mode, modem work mode, power saving, the no-reset and
// no-SMS options, the SIM card's PIN and PUK, location by cell and its timer, automatic
// answering, the DTMF password, control by anonymous callers and the SMS quality
// option. The GSM band and the SMS centre are shown by nothing and never sent. The PIN
// and PUK are masked on screen and in every display of the commands; the device and the
// script get them as typed.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageModem : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 356,
        kGroup = 1281,
        kLabelSmsMode = 1121,
        kComboSmsMode = 1272,
        kLabelWorkMode = 1123,
        kComboWorkMode = 1273,
        kChkNoRst = 1782,
        kChkNoSms = 1783,
        kChkSavePower = 1781,
        kChkSmsQos = 1784,
        kLabelPin = 1117,
        kEditPin = 1024,
        kLabelPuk = 1119,
        kEditPuk = 1028,
        kChkLbsEn = 1776,
        kChkLbsTimer = 1788,
        kLabelSmsc = 1120,
        kEditSmsc = 1029,
        kLabelSmscDesc = 1122,
        kLabelGsmBand = 1118,
        kComboGsmBand = 1271,
        kChkAta = 1092,
        kChkDtmfPwd = 1093,
        kChkAnonymousCtrl = 1094,
        kBtnSave = 3002,
        kBtnReload = 1419,
    };
    static constexpr int kIconPage = 191;
    static constexpr int kTimerLbs = 10012;
    static constexpr int kTimerLbsMs = 2000;
    static constexpr int kSendRounds = 3000;

    CPageModem();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    // Enter and Esc leave the page as it is.
    void OnOK() override { }
    void OnCancel() override { }
    void OnTimer(int id) override;

    void ParseLine(QByteArrayView line) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    void OnSave();
    void Reload();
    void OnLbsEnable();
    void WriteSettings(int toFile, CStdioFile* file);
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    int m_nSmsMode = -1;
    int m_nGsmBand = -1;
    int m_nWorkMode = -1;
    int m_bSavePower = 0;
    int m_bNoRst = 0;
    QString m_strPin;
    QString m_strPuk;
    QString m_strSmsc;
    int m_bLbsEn = 0;
    int m_bLbsTimer = 0;
    int m_bAta = 0;
    int m_bDtmfPwd = 0;
    int m_bNoSms = 0;
    int m_bAnonymousCtrl = 0;
    int m_bSmsQos = 0;

private:
    void followLbsBox();

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
