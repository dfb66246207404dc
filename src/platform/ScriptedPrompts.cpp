/*
 * Test prompts that answer each call from a first-in, first-out queue per kind and record a Call
 * for every call, answered or not. The constructor installs the object and keeps the previous
 * prompts, which the destructor reinstalls, so nested instances restore correctly only when
 * destroyed in reverse order. No call blocks or calls the modal guard, and a message needs no
 * answer, so it is recorded as answered. clear() empties both the record and the queued answers.
 */
#include "platform/ScriptedPrompts.h"

#include "platform/Dialog.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace
{

QString className(const CDialog& dialog)
{
    // On a polymorphic class, typeid of a reference names the dynamic type.
    const char* mangled = typeid(dialog).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails (non-zero status or null), the mangled name is kept; freeing null does
    // nothing.
    QString name = QString::fromLatin1(status == 0 && plain ? plain : mangled);
    std::free(plain);
    return name;
}

} // namespace

ScriptedPrompts::ScriptedPrompts()
    : m_previous(Prompts::install(this))
{
}

ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::install(m_previous);
}

void ScriptedPrompts::queueQuestion(bool yes)
{
    m_questions.append(yes);
}

void ScriptedPrompts::queueOpenFile(const QString& path)
{
    m_openFiles.append(path);
}

void ScriptedPrompts::queueSaveFile(const QString& path)
{
    m_saveFiles.append(path);
}

void ScriptedPrompts::queueModal(int code)
{
    queueModal([code](CDialog& dialog) {
        // IDOK and IDCANCEL go through the dialog's own handlers; any other code ends it directly.
        if (code == IDOK)
            dialog.OnOK();
        else if (code == IDCANCEL)
            dialog.OnCancel();
        else
            dialog.EndDialog(code);
    });
}

void ScriptedPrompts::queueModal(std::function<void(CDialog&)> script)
{
    m_modals.append(std::move(script));
}

int ScriptedPrompts::count(Kind kind) const
{
    return callsOf(kind).size();
}

QList<ScriptedPrompts::Call> ScriptedPrompts::callsOf(Kind kind) const
{
    QList<Call> result;
    for (const Call& call : m_calls) {
        if (call.kind == kind)
            result.append(call);
    }
    return result;
}

int ScriptedPrompts::unansweredCount() const
{
    int n = 0;
    for (const Call& call : m_calls) {
        // A message never counts as unanswered.
        if (!call.answered && call.kind != Kind::Message)
            ++n;
    }
    return n;
}

int ScriptedPrompts::pendingAnswers() const
{
    // Answers queued but not yet taken, of all kinds together.
    return m_questions.size() + m_openFiles.size() + m_saveFiles.size() + m_modals.size();
}

void ScriptedPrompts::clear()
{
    m_calls.clear();
    m_questions.clear();
    m_openFiles.clear();
    m_saveFiles.clear();
    m_modals.clear();
}

void ScriptedPrompts::message(QWidget*, const QString& text, Icon icon, const QString& caption)
{
    m_calls.append({ Kind::Message, text, caption, icon, {}, true });
}

bool ScriptedPrompts::question(QWidget*, const QString& text, const QString& caption)
{
    // answered is decided before anything is taken, so an empty queue records the call and returns
    // false.
    Call call { Kind::Question, text, caption, Icon::Question, {}, !m_questions.isEmpty() };
    m_calls.append(call);
    return call.answered ? m_questions.takeFirst() : false;
}

QString ScriptedPrompts::openFileName(QWidget*, const QString& caption, const QString& filter, const QString&)
{
    Call call { Kind::OpenFile, caption, filter, Icon::None, {}, !m_openFiles.isEmpty() };
    m_calls.append(call);
    // A queued empty path is returned as it is, which callers read as a cancel.
    return call.answered ? m_openFiles.takeFirst() : QString();
}

QString ScriptedPrompts::saveFileName(QWidget*, const QString& caption, const QString& filter, const QString&)
{
    Call call { Kind::SaveFile, caption, filter, Icon::None, {}, !m_saveFiles.isEmpty() };
    m_calls.append(call);
    return call.answered ? m_saveFiles.takeFirst() : QString();
}

int ScriptedPrompts::runModal(CDialog& dialog)
{
    Call call { Kind::Modal, dialog.windowTitle(), {}, Icon::None, className(dialog), !m_modals.isEmpty() };
    m_calls.append(call);
    if (!call.answered)
        return IDCANCEL;
    // Taken before the script runs, so a modal opened from inside the script takes the next queued
    // answer.
    const auto script = m_modals.takeFirst();
    // A script that ends without OnOK, OnCancel or EndDialog leaves IDCANCEL as the result.
    dialog.setResult(IDCANCEL);
    script(dialog);
    return dialog.result();
}
