// The application object: it runs the main window until it closes, then the program ends.
#pragma once

class CVarnexDlg;

class CVarnexApp
{
public:
    // Constructs the main window, makes it the main window, runs it modally and
    // destroys it. Returns false: the program ends when the window has closed.
    bool InitInstance();

    CVarnexDlg* m_pMainWnd = nullptr;
};

// The one application object.
extern CVarnexApp theApp;
