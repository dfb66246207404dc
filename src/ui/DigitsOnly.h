// The rule of the device password fields (the login box and the password dialog):
// decimal digits only. The device takes the password into a command line, so nothing
// else may reach it; an empty field is allowed.
#pragma once

#include <QStringView>

class QLineEdit;

bool IsDigitsOnly(QStringView text);

// Lets only digits be typed or pasted into edit. Text set by the program is not
// filtered, so a field is checked again with IsDigitsOnly before it is used.
void SetDigitsOnly(QLineEdit* edit);
