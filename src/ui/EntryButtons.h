// The OK and Cancel icon buttons of the shared entry dialogs, registered under the
// dialog's ids 1 and 2 so that a click ends the dialog through OnOK and OnCancel.
#pragma once

class CDialog;
class QPushButton;

QPushButton* AddOkButton(CDialog& dialog);
QPushButton* AddCancelButton(CDialog& dialog);
