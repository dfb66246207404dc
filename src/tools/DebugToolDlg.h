// The production-test console: a list of test items with their results beside a log
// text. It is made hidden and stays hidden; the comm tool's restore-defaults test clears
// it, and nothing fills it.
#pragma once

#include "platform/Dialog.h"

class CListCtrl;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class CDebugToolDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 188,
        kLabel = 1398,
        kList = 4001,
        kEditLog = 1269,
        kBtnClear = 1029,
    };

    explicit CDebugToolDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void ClearLog();

    QLabel* m_label;
    CListCtrl* m_list;
    QPlainTextEdit* m_editLog;
    QPushButton* m_btnClear;
    int m_nResultRow = -1; // the current result row
};
