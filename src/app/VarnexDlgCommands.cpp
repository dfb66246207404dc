// Handlers of the main window whose behaviour belongs to later steps of the frame. Each
// is wired to its control or command already; until its step lands it does nothing.
//
//   COM port probe ......................... OnDetectPort
//   configuration scripts .................. OnSaveScript, OnExecuteScript
#include "app/VarnexDlg.h"

void CVarnexDlg::OnDetectPort() { }
void CVarnexDlg::OnSaveScript() { }
void CVarnexDlg::OnExecuteScript() { }
