/*
 * Every prompt goes through Prompts::instance(), which returns the installed implementation or a
 * static QtPrompts. QtPrompts calls the modal guard before each box or dialog, shows box text as
 * plain text, makes No the default answer of questions, and parents every window through owner().
 * g_mainWindow is a QPointer, so a destroyed main window reads as null and owner() falls through
 * to the active window.
 */
#include "platform/Prompts.h"

#include "platform/Dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace
{

// Null unless set: refuseHeadless then does nothing and the prompt runs.
void (*g_modalGuard)(const char*) = nullptr;
QPointer<QWidget> g_mainWindow;

void refuseHeadless(const char* what)
{
    if (g_modalGuard)
        g_modalGuard(what);
}

QString captionOr(const QString& caption)
{
    return caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
}

QMessageBox::Icon boxIcon(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Error:
        return QMessageBox::Critical;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    case Prompts::Icon::None:
        break;
    }
    // None and any value outside the enum give NoIcon.
    return QMessageBox::NoIcon;
}

class QtPrompts final : public Prompts
{
public:
    void message(QWidget* parent, const QString& text, Icon icon, const QString& caption) override
    {
        refuseHeadless("message box");
        QMessageBox box(boxIcon(icon), captionOr(caption), text, QMessageBox::Ok, owner(parent));
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    bool question(QWidget* parent, const QString& text, const QString& caption) override
    {
        refuseHeadless("question box");
        QMessageBox box(
            QMessageBox::Question, captionOr(caption), text, QMessageBox::Yes | QMessageBox::No, owner(parent));
        box.setTextFormat(Qt::PlainText);
        // No is the default, so pressing Enter alone answers no.
        box.setDefaultButton(QMessageBox::No);
        // Any result but Yes gives false.
        return box.exec() == QMessageBox::Yes;
    }

    QString openFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& dir) override
    {
        refuseHeadless("file dialog");
        return QFileDialog::getOpenFileName(owner(parent), caption, dir, filter);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& dir) override
    {
        refuseHeadless("file dialog");
        return QFileDialog::getSaveFileName(owner(parent), caption, dir, filter);
    }

    int runModal(CDialog& dialog) override
    {
        refuseHeadless("modal dialog");
        return dialog.exec();
    }
};

Prompts* g_installed = nullptr;

} // namespace

Prompts& Prompts::instance()
{
    // Built on the first call and kept for the program; install only changes which object is
    // returned.
    static QtPrompts qtPrompts;
    return g_installed ? *g_installed : qtPrompts;
}

void Prompts::setModalGuard(void (*guard)(const char* what))
{
    g_modalGuard = guard;
}

QWidget* Prompts::owner(QWidget* parent)
{
    // A child widget's prompt belongs to its top-level window.
    if (parent)
        return parent->window();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // A window not shown yet (the start-up before the main window appears) would hold
    // its prompt out of sight: such a prompt is a window of its own.
    if (g_mainWindow && g_mainWindow->isVisible())
        return g_mainWindow;
    return QApplication::activeWindow();
}

void Prompts::setMainWindow(QWidget* window)
{
    g_mainWindow = window;
}

Prompts* Prompts::install(Prompts* prompts)
{
    Prompts* previous = g_installed;
    // A caller restores by installing the returned pointer, so installs nest like a stack.
    g_installed = prompts;
    return previous;
}
