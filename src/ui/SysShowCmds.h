// The command-log window: one large edit that can collect command texts. The main
// window creates it hidden; it stays hidden and empty.
#pragma once

#include "platform/Dialog.h"

#include <QByteArrayView>

class CExEdit;

class CSysShowCmds : public CDialog
{
    Q_OBJECT

public:
    enum { kEditLog = 1409 };

    explicit CSysShowCmds(QWidget* parent = nullptr);

    bool OnInitDialog() override;

    // Appends text (no separator), shows the end, and empties the log once it holds
    // more than 149 lines. Secrets in the text are masked.
    void AppendText(QByteArrayView text);
    void ClearText();

    CExEdit* m_editLog;
};
