// The variables page: the device's 28 user variables, each a type, a number, a
// condition, two actions, a value and a last number. No navigation item shows it; it
// follows every "$SYS_VARSET" line the device sends, edits a row through the variable
// editor and deletes a row, each sent at once. The type and condition item lists are
// shared with the editor.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"

#include <QStringList>

class CListCtrl;
class QComboBox;

namespace kit
{
class RowCommands;
}

// Items "00: Null", "01: <Type1>"... "09: <Type9>" and "00: <Cond1>"... "07: <Cond8>".
QStringList VarTypeList(CIniFile& ini);
QStringList VarConditionList(CIniFile& ini);
void FillVarTypeCombo(QComboBox* combo, CIniFile& ini);
void FillVarCondCombo(QComboBox* combo, CIniFile& ini);

class CVarMonitorDlg : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 364,
        kList = 4001,
        kBtnReread = 3001,
        kBtnReload = 1420,
        kComboType = 1813,
        kComboCond = 1814,
        kComboAction = 1812,
    };
    static constexpr int kRowCount = 28;
    static constexpr int kIconVar = 193;

    CVarMonitorDlg();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    void ParseLine(QByteArrayView line) override;
    // The page's send routine: waits 3000 rounds unless told.
    AckResult SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds);

    void OnEditVar();
    void OnDeleteVar();
    void Reload();
    void OnReread();

    CIniFile m_ini;
    CListCtrl* m_listVars;

private:
    kit::PageSender m_sender;
    kit::RowCommands* m_rows;
};
