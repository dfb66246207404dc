/*
 * Helpers that make labels and tool tips show text literally and name caption-less buttons by
 * their tip; each ignores a null widget.
 */
#include "platform/PlainText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTextDocument>

void SetPlainText(QLabel* label, const QString& text)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

QString PlainToolTip(const QString& text)
{
    if (text.isEmpty())
        return {}; // an empty tip removes the tip
    // The escaped text keeps markup characters visible and wraps at normal white space.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void SetPlainToolTip(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    widget->setToolTip(PlainToolTip(text));
    // Only a button with an empty caption takes the raw text as its accessible name.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->text().isEmpty())
        button->setAccessibleName(text);
}
