// The MMS centre page: how the device reaches its carrier's MMS centre (URL and port,
// gateway, access point name, user name and password), two carrier presets, and a second
// view of the two MMS e-mail recipients with edit and delete. No control of the main
// window shows it and no device line reaches it: it asks for its data, but nothing
// fills its fields from the answer, so after every action they stay blank.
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

class CPageMmsEmail : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 351,
        kGroup = 1268,
        kLabelUrl = 1801,
        kEditUrl = 1797,
        kLabelPort = 1802,
        kEditPort = 1798,
        kLabelGateway = 1663,
        kEditGateway = 1799,
        kLabelUid = 1341,
        kEditUid = 1345,
        kLabelPwd = 1342,
        kEditPwd = 1346,
        kLabelApn = 1340,
        kEditApn = 1344,
        kList = 1800,
        kBtnMobile = 1803,
        kBtnUnicom = 1804,
        kBtnSave = 3001,
        kBtnReload = 1420,
    };
    static constexpr int kRowCount = 2;
    static constexpr int kIconRow = 235;

    CPageMmsEmail();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    void Reload();
    void OnSave();
    void WriteSettings();
    // The centre's one line for its URL and port.
    QByteArray MmscLine() const;
    void OnCarrierMobile();
    void OnCarrierUnicom();
    void OnListDblClk();
    void OnEditRow();
    void OnDeleteRow();
    // The page's send routine: waits 2000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    CListCtrl* m_listRecipients;
    QString m_strMmscUrl;
    QString m_strMmscPort;
    QString m_strMmscGateway;
    QString m_strMmscApn;
    QString m_strMmscUid;
    QString m_strMmscPwd;

private:
    void SendPreset(QByteArrayView command);

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
