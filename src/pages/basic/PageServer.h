// The control phone page: the device's ten control phones (number, and a name kept in a
// hidden column), its IMEI and the password-rebind option. It has no Save button: an
// edit or a delete goes to the device at once, one phone at a time, and reloads the
// page; a click on the rebind box sends the option at once.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

class CListCtrl;
class QCheckBox;
class QLineEdit;

namespace kit
{
class RowCommands;
}

class CPageServer : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 132,
        kGroup = 1281,
        kList = 4001,
        kBtnReload = 1419,
        kLabelImei = 1698,
        kEditImei = 1699,
        kChkPwdRebind = 1789,
    };
    static constexpr int kPhoneCount = 10;
    // Icon resources: the page, its first phone and the other phones.
    static constexpr int kIconPage = 190;
    static constexpr int kIconPhone = 234;
    static constexpr int kIconFirstPhone = 245;

    CPageServer();

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override { }
    void OnCancel() override { }

    // Routing rows $CS (C29), $PRIOSRABI (C32) and $CSNAME (C33); the IMEI edit and the
    // rebind box are set by the router through their control ids.
    void OnRoute(RouteRow row, QByteArrayView text, int index) override;
    void ResetControls() override;
    void ExportScript(CStdioFile& file) override;

    // A "$CS" value for row: only a number (a digit or "+" first) changes the cell.
    void SetPhoneNumber(int row, QByteArrayView text);
    // A "$CSNAME" value for row, whatever it holds; a name coded as UCS-2 hex when the
    // language file says so.
    void SetPhoneName(int row, QByteArrayView text);
    // The list keeps no ability columns.
    void SetPhoneAbilities(QByteArrayView text);

    void Reload();
    void OnEditPhone();
    void OnDeletePhone();
    void OnPwdRebind();

    // The page's send routine: waits 2000 rounds unless told; it writes nothing into a
    // script (the script lines go to the file directly).
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds);

    CIniFile m_ini;
    CListCtrl* m_listPhones;
    QLineEdit* m_editImei;
    QCheckBox* m_chkPwdRebind;
    int m_bPwdRebind = 0;

private:
    QString rowLabel(int row);

    kit::PageSender m_sender;
    kit::PageFrame m_frame;
    kit::RowCommands* m_rows;
};
