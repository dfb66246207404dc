/*
 * A dialog whose single edit collects command texts: the constructor registers and lays it out,
 * OnInitDialog styles it, and AppendText adds each text at the end and scrolls there.
 */
#include "ui/SysShowCmds.h"

#include "ui/ExEdit.h"
#include "ui/LinkText.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

CSysShowCmds::CSysShowCmds(QWidget* parent)
    : CDialog(parent)
{
    setWindowTitle(QStringLiteral("Dialog"));
    m_editLog = RegisterControl(kEditLog, new CExEdit(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_editLog);
    resize(580, 430);
}

bool CSysShowCmds::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_editLog->SetBackColor(QColor(255, 255, 255));
    m_editLog->SetFontFace(QStringLiteral("隶书"), 134);
    m_editLog->ApplyFont();
    return true;
}

void CSysShowCmds::AppendText(QByteArrayView text)
{
    QTextCursor cursor(m_editLog->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(DisplayLine(text));
    m_editLog->verticalScrollBar()->setValue(m_editLog->verticalScrollBar()->maximum());
    // Checked after inserting, so the text that pushes the count to 150 blocks is cleared along
    // with the rest.
    if (m_editLog->document()->blockCount() > 149)
        ClearText();
}

void CSysShowCmds::ClearText()
{
    m_editLog->clear();
}
