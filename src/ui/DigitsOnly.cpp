/*
 * Tests and restricts text to the ASCII digits 0 to 9.
 */
#include "ui/DigitsOnly.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

// Empty text passes; digits of other scripts fail.
bool IsDigitsOnly(QStringView text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

void SetDigitsOnly(QLineEdit* edit)
{
    if (!edit)
        return;
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
}
