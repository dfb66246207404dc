/*
 * Defines the single application object; InitInstance runs the main window modally.
 */
#include "app/VarnexApp.h"

#include "app/VarnexDlg.h"

CVarnexApp theApp;

bool CVarnexApp::InitInstance()
{
    CVarnexDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return false;
}
