// Handlers of the main window whose behaviour belongs to later steps of the frame. Each
// is wired to its control or command already; until its step lands it does nothing.
//
//   receive path and line dispatch ........ OnCommData
//   top-bar commands and connection ....... OnRefresh, OnStatusClick, OnRestoreDefaults,
//                                           OnRestart, OnSetupMode, OnSendSetupKey,
//                                           OnLogin, OnLoginRetry, OnChangePassword,
//                                           OnSelchangePort, OnSelchangeBaud
//   page pattern (page-busy command) ....... OnPageBusy
#include "app/VarnexDlg.h"

void CVarnexDlg::OnCommData(const char* data, int count)
{
    // To be filled by the receive path: hand the chunk to the comm tool page, cut lines,
    // dispatch them.
    (void)data;
    (void)count;
}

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
void CVarnexDlg::OnPageBusy() { }
