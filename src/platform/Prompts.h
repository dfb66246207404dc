// Every message box, question, file dialog and modal editor opens through Prompts, so
// that a test can answer them in advance instead of blocking on a modal loop. The Qt
// implementation is used until another one is installed.
#pragma once

#include <QString>

class CDialog;
class QWidget;

class Prompts
{
public:
    enum class Icon { None, Information, Warning, Error, Question };

    virtual ~Prompts() = default;

    // The installed prompts, or the Qt ones when none is installed.
    static Prompts& instance();
    // Installs prompts (not owned); nullptr goes back to the Qt ones. Returns the
    // previously installed prompts (nullptr for the Qt ones).
    static Prompts* install(Prompts* prompts);
    // Called by the Qt prompts before a modal loop starts, with what opens ("message
    // box", "file dialog"...). A test harness sets one that fails at once rather than
    // block on a modal nobody can close; the program sets none and runs on any platform.
    static void setModalGuard(void (*guard)(const char* what));

    // The window a box, file dialog or modal editor belongs to: parent's window when
    // one is given; else the modal window now running (a box opened from an editor),
    // else the main window (setMainWindow) once it is shown, else the active window
    // (none: the prompt is a window of its own). A prompt is never transient for a
    // hidden window.
    static QWidget* owner(QWidget* parent);
    // The program's main window (nullptr when it goes).
    static void setMainWindow(QWidget* window);

    // A box with one OK button; the text is shown as plain text. An empty caption
    // gives the application's name.
    virtual void message(QWidget* parent, const QString& text, Icon icon = Icon::None, const QString& caption = {}) = 0;
    // A yes/no question; true for yes.
    virtual bool question(QWidget* parent, const QString& text, const QString& caption = {}) = 0;
    // File dialogs; an empty result means the user cancelled. filter uses Qt's form
    // ("Text files (*.txt);;All files (*)"). The save dialog asks before replacing a file.
    virtual QString openFileName(
        QWidget* parent, const QString& caption, const QString& filter, const QString& dir = {})
        = 0;
    virtual QString saveFileName(
        QWidget* parent, const QString& caption, const QString& filter, const QString& dir = {})
        = 0;
    // Runs an initialised dialog modally and returns its end code (CDialog::DoModal).
    virtual int runModal(CDialog& dialog) = 0;
};
