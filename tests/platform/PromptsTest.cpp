/*
 * Exercises ScriptedPrompts. Constructing one makes it Prompts::instance() until it is destroyed.
 * Questions and file dialogs take queued answers first in, first out, and every call is recorded
 * with its kind, text, icon and caption. It also checks that a prompt aborts the test when no
 * prompts are installed, and which window owns a prompt or dialog opened without a parent.
 */
#include "platform/Dialog.h"
#include "platform/ScriptedPrompts.h"

#include <gmock/gmock.h>

using Kind = ScriptedPrompts::Kind;
using Icon = Prompts::Icon;

TEST(ScriptedPromptsTest, AnswersInQueueOrderAndRecordsEveryCall)
{
    ScriptedPrompts prompts;
    Prompts& p = Prompts::instance();
    ASSERT_EQ(&p, &prompts);

    prompts.queueQuestion(true);
    prompts.queueQuestion(false);
    prompts.queueOpenFile(QStringLiteral("/tmp/a.txt"));
    prompts.queueSaveFile(QStringLiteral("/tmp/b.txt"));
    // One queue serves every kind: two questions and two file names make 4.
    EXPECT_EQ(prompts.pendingAnswers(), 4);

    // A message takes no queued answer, so all 4 answers are left for the calls that follow.
    p.message(nullptr, QStringLiteral("Port closed"), Icon::Error);
    EXPECT_TRUE(p.question(nullptr, QStringLiteral("Replace?")));
    EXPECT_FALSE(p.question(nullptr, QStringLiteral("Again?")));
    EXPECT_EQ(p.openFileName(nullptr, QStringLiteral("Open"), QStringLiteral("Text (*.txt)")), "/tmp/a.txt");
    EXPECT_EQ(p.saveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("Text (*.txt)")), "/tmp/b.txt");
    EXPECT_EQ(prompts.pendingAnswers(), 0);
    EXPECT_EQ(prompts.unansweredCount(), 0);

    // Nothing queued: questions answer no, file dialogs are cancelled, and it shows.
    EXPECT_FALSE(p.question(nullptr, QStringLiteral("Unscripted?")));
    EXPECT_EQ(p.openFileName(nullptr, QStringLiteral("Open"), QString()), "");
    EXPECT_EQ(prompts.unansweredCount(), 2);

    // Seven calls, answered or not: the message, three questions, two open-file calls and one
    // save-file call.
    ASSERT_EQ(prompts.calls().size(), 7);
    const auto messages = prompts.callsOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Port closed");
    EXPECT_EQ(messages[0].icon, Icon::Error);
    EXPECT_EQ(prompts.count(Kind::Question), 3);
    // The recorded caption is the filter argument, not the title.
    EXPECT_EQ(prompts.callsOf(Kind::SaveFile)[0].caption, "Text (*.txt)");
    prompts.clear();
    EXPECT_TRUE(prompts.calls().isEmpty());
}

TEST(ScriptedPromptsTest, InstallsItselfAndRestoresThePreviousPrompts)
{
    Prompts* const qtPrompts = &Prompts::instance();
    {
        ScriptedPrompts outer;
        {
            ScriptedPrompts inner;
            EXPECT_EQ(&Prompts::instance(), &inner);
        }
        // Installation nests: each destruction reinstates whatever was current when that object
        // was made.
        EXPECT_EQ(&Prompts::instance(), &outer);
    }
    EXPECT_EQ(&Prompts::instance(), qtPrompts);
}

TEST(ScriptedPromptsDeathTest, AnUnscriptedPromptFailsInsteadOfBlockingATest)
{
    // The threadsafe style has the child re-execute the test binary instead of forking the current
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(Prompts::install(nullptr), nullptr);
    // With nothing installed, the message reaches the default prompts, which must abort with this
    // text rather than wait for a click.
    EXPECT_DEATH(Prompts::instance().message(nullptr, QStringLiteral("x")), "without scripted prompts");
}

// Whose window a prompt opened without a parent belongs to: a given parent's window,
// else the main window once shown; a main window not shown yet owns nothing, and a
// dialog made without a parent is handed back when its run ends.
TEST(PromptsOwnerTest, APromptBelongsToTheShownMainWindowOrToTheGivenParentsWindow)
{
    ScriptedPrompts prompts;
    QWidget main;
    QWidget* child = new QWidget(&main);
    Prompts::setMainWindow(&main);

    EXPECT_EQ(Prompts::owner(child), &main);
    EXPECT_NE(Prompts::owner(nullptr), &main); // hidden: it would hold the prompt out of sight
    CDialog early;
    QWidget* parentWhileRunning = &early;
    // queueModal scripts the next DoModal: the callback sees the dialog while it runs, and
    // OnCancel ends that run.
    prompts.queueModal([&](CDialog& running) {
        parentWhileRunning = running.parentWidget();
        running.OnCancel();
    });
    early.DoModal();
    EXPECT_EQ(parentWhileRunning, nullptr);

    main.show();
    EXPECT_EQ(Prompts::owner(nullptr), &main);
    CDialog editor;
    prompts.queueModal([&](CDialog& running) {
        parentWhileRunning = running.parentWidget();
        running.OnCancel();
    });
    editor.DoModal();
    EXPECT_EQ(parentWhileRunning, &main);
    // During the run the dialog was parented to the shown main window; afterwards its parent is
    // reset to none.
    EXPECT_EQ(editor.parentWidget(), nullptr);
    // Clears the main window before the local widget main goes out of scope.
    Prompts::setMainWindow(nullptr);
}
