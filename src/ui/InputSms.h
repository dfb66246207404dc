// The shared editor of one multi-line text (a name or a message text), optionally with
// a second one-line value. The caller fills the members, runs it modally and on IDOK
// reads them back; the dialog checks nothing. Lines of the text come back separated by
// CR LF.
#pragma once

#include "platform/Dialog.h"

class CInputSms : public CDialog
{
    Q_OBJECT

public:
    enum {
        kEditText = 1070,
        kLabelExtra = 1577,
        kEditExtra = 1578,
        kIcon = 183,
    };

    explicit CInputSms(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

    int m_bShowExtra = 0;
    QString m_strTitle;
    QString m_strExtraLabel;
    QString m_strText;
    QString m_strExtra;
    // The language file the captions come from.
    QString m_strLanguageFile;
};
