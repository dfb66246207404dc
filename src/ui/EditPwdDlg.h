// Asks for a new device password twice. OK ends the dialog only when both entries are
// the same and hold digits only; otherwise it stays open with both entries as typed.
// The entries show masked, even while being typed; each has a label where the language
// file has a caption for it.
#pragma once

#include "platform/Dialog.h"

class QLabel;

class CEditPwdDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        kEditNewPwd = 1790,
        kEditConfirmPwd = 1791,
    };

    explicit CEditPwdDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;

    QString m_strNewPwd;
    QString m_strConfirmPwd;
    // The language file the captions come from.
    QString m_strLanguageFile;

private:
    QLabel* m_lblNewPwd = nullptr;
    QLabel* m_lblConfirmPwd = nullptr;
};
