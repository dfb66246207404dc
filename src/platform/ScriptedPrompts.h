// Prompts for tests: answers are queued in advance, every call is recorded, nothing
// blocks. Constructing one installs it; destroying it puts back what was installed.
#pragma once

#include "platform/Prompts.h"

#include <QList>
#include <QString>
#include <functional>

class ScriptedPrompts final : public Prompts
{
public:
    enum class Kind { Message, Question, OpenFile, SaveFile, Modal };

    struct Call {
        Kind kind;
        QString text; // message or question text; file dialog or modal window caption
        QString caption; // box caption as asked; file filter for file dialogs
        Icon icon = Icon::None;
        QString dialogClass; // the modal dialog's class name
        bool answered = false;
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // Answers, taken in order per kind. Without one, a question answers no, a file
    // dialog is cancelled and a modal dialog ends with IDCANCEL (the call is recorded
    // as unanswered).
    void queueQuestion(bool yes);
    void queueOpenFile(const QString& path); // an empty path cancels
    void queueSaveFile(const QString& path);
    // IDOK acts as the user pressing OK (OnOK, so the controls are taken into the
    // members), IDCANCEL as pressing Cancel; another code ends the dialog with it.
    void queueModal(int code);
    // The script acts on the initialised dialog as a user would (fills controls, then
    // calls OnOK or OnCancel); the run's result is the code the dialog ended with.
    void queueModal(std::function<void(CDialog&)> script);

    const QList<Call>& calls() const { return m_calls; }
    int count(Kind kind) const;
    QList<Call> callsOf(Kind kind) const;
    int unansweredCount() const;
    int pendingAnswers() const;
    void clear();

    void message(QWidget* parent, const QString& text, Icon icon, const QString& caption) override;
    bool question(QWidget* parent, const QString& text, const QString& caption) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& dir) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& dir) override;
    int runModal(CDialog& dialog) override;

private:
    Prompts* m_previous = nullptr;
    QList<Call> m_calls;
    QList<bool> m_questions;
    QList<QString> m_openFiles;
    QList<QString> m_saveFiles;
    QList<std::function<void(CDialog&)>> m_modals;
};
