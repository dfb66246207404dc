#include "ui/MyEdit.h"

#include "platform/Dialog.h"

#include <QKeyEvent>

CMyEdit::CMyEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void CMyEdit::SetCommandTarget(CDialog* target)
{
    m_target = target;
}

void CMyEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CDialog* target = m_target ? m_target.data() : qobject_cast<CDialog*>(window());
        if (target)
            target->PostCommand(kLoginCommand);
        event->accept(); // not passed on: the window's own Enter does not run as well
        return;
    }
    QLineEdit::keyPressEvent(event);
}
