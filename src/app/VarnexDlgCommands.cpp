// Handlers of the main window whose behaviour belongs to later steps of the frame. Each
// is wired to its control or command already; until its step lands it does nothing.
//
//   top-bar commands and connection ....... OnRefresh, OnStatusClick, OnRestoreDefaults,
//                                           OnRestart, OnSetupMode, OnSendSetupKey,
//                                           OnLogin, OnLoginRetry, OnChangePassword,
//                                           OnSelchangePort, OnSelchangeBaud
#include "app/VarnexDlg.h"

void CVarnexDlg::OnRefresh() { }
void CVarnexDlg::OnStatusClick() { }
void CVarnexDlg::OnRestoreDefaults() { }
void CVarnexDlg::OnRestart() { }
void CVarnexDlg::OnSetupMode() { }
void CVarnexDlg::OnSendSetupKey() { }
void CVarnexDlg::OnLogin() { }
void CVarnexDlg::OnLoginRetry() { }
void CVarnexDlg::OnChangePassword() { }
void CVarnexDlg::OnSelchangePort() { }
void CVarnexDlg::OnSelchangeBaud() { }
