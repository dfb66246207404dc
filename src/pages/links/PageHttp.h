// The HTTP reporting page: the service page the device posts its reports to, the three
// content fields of each post (authentication word, group, SIM identity), whether the
// connection is kept or closed after a post, and whether the position is reported.
//
// The page has no reset hook: a full read leaves it as it is and only overwrites what
// the answers carry. Its Reload asks for the two dump groups without waiting.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CPageHttp : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 290,
        kGroup = 1281,
        kLabelUrl = 1593,
        kEditUrl = 1594,
        kLabelAuth = 1342,
        kEditAuth = 1346,
        kLabelGroup = 1343,
        kEditGroup = 1347,
        kLabelSim = 1344,
        kEditSim = 1348,
        kLabelConn = 1680,
        kCboConn = 1681,
        kChkPosition = 1777,
        kBtnSave = 3001,
        kBtnReload = 1420,
    };
    static constexpr int kNavImage = 37;
    static constexpr int kIconPage = 303;

    CPageHttp();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    // Rows R1 ("$M2M_" or "$NTP_"), R4 ("$M2M_HTTP_") and C2 ("$M2M_"): the whole line.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ParseLine(QByteArrayView line) override;
    void ExportScript(CStdioFile& file) override;

    void Reload();
    void OnSave();
    void WriteSettings(int toFile, CStdioFile* file);
    // The page's send routine: waits 3000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    QString m_strAuth;
    QString m_strGroup;
    QString m_strSim;
    QString m_strUrl;
    int m_nConnMode = -1;
    int m_bPositionEnable = 0;

private:
    kit::PageSender m_sender;
    kit::PageFrame m_frame;
};
