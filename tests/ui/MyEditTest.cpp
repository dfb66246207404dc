/*
 * Sends key events to a dialog that holds a CMyEdit and a plain line edit. Enter in the CMyEdit
 * must post command 1268 to the dialog without running its OK handler, while Enter in the other
 * edit runs OK. A second test floods a CHiddenLineList with lines before and after the list is
 * shown. The list must keep only the latest kMaxLines, mask what follows %PIN, and insert rows
 * into its model in one batch per event-loop turn.
 */
#include "ui/MyEdit.h"

#include "platform/Dialog.h"
#include "ui/HiddenLineList.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

// Records each command id and counts OK calls, so the test can see which path an Enter key took.
struct MainWindow : CDialog {
    MainWindow()
    {
        password = RegisterControl(1006, new CMyEdit(this));
        other = RegisterControl(1041, new QLineEdit(this));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(password);
        layout->addWidget(other);
    }
    void OnCommand(int id) override { commands.push_back(id); }
    void OnOK() override { ++okCount; }

    CMyEdit* password;
    QLineEdit* other;
    std::vector<int> commands;
    int okCount = 0;
};

// The key press is delivered synchronously, but a command the edit posts still waits for the next
// event-loop turn.
void pressEnter(QWidget* target, int key = Qt::Key_Return)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

} // namespace

TEST(MyEditTest, EnterInThePasswordBoxLogsInAndEnterElsewhereDoesNot)
{
    MainWindow window;
    pressEnter(window.password);
    pressEnter(window.password, Qt::Key_Enter);
    EXPECT_TRUE(window.commands.empty()) << "the login command is posted, as the login button's";
    // The posted commands arrive only now, one for each press, so Return and keypad Enter are
    // handled alike.
    QCoreApplication::processEvents();
    EXPECT_THAT(window.commands, ElementsAre(1268, 1268));
    EXPECT_EQ(window.okCount, 0) << "the window's own Enter does not run as well";

    window.commands.clear();
    pressEnter(window.other);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.commands.empty());
    EXPECT_EQ(window.okCount, 1);

    // Other keys are typed as usual.
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QCoreApplication::sendEvent(window.password, &digit);
    EXPECT_EQ(window.password->text(), "1");
}

TEST(HiddenLineListTest, KeepsOnlyTheLatestLinesMaskedAndTakesThemInOneBatchPerTurn)
{
    QWidget window;
    CHiddenLineList list(&window);
    EXPECT_TRUE(list.isHidden());
    int batches = 0;
    QObject::connect(list.model(), &QAbstractItemModel::rowsInserted, [&batches] { ++batches; });
    const auto flood = [&list](int turn) {
        for (int i = 0; i < 300; ++i)
            list.AddLine(QByteArray("$LINE ") + QByteArray::number(turn * 300 + i));
        list.AddLine(QByteArray("%PIN") + QByteArray::number(1000 + turn));
        EXPECT_EQ(list.Lines().constLast(), "%PIN******");
        QCoreApplication::processEvents();
    };
    // Two turns of the event loop, each with a flood of lines: while the list is not
    // shown the widget is not touched.
    window.show();
    for (int turn = 0; turn < 2; ++turn)
        flood(turn);
    // The window is shown but the list is not, so no rows reach the model even though Lines()
    // already holds the capped count.
    EXPECT_EQ(batches, 0);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.Lines().size(), CHiddenLineList::kMaxLines);
    // Shown, it takes what it kept in one batch, then one batch per turn.
    list.show();
    // Showing the list inserts everything it kept in a single batch at once, without waiting for a
    // turn.
    EXPECT_EQ(batches, 1);
    flood(2);
    EXPECT_EQ(batches, 2);
    EXPECT_EQ(list.count(), CHiddenLineList::kMaxLines);
    EXPECT_EQ(list.Lines().size(), CHiddenLineList::kMaxLines);
    EXPECT_EQ(list.item(0)->text(), "$LINE 402");
    // The newest line becomes current, so the view follows what arrived last.
    EXPECT_EQ(list.currentRow(), list.count() - 1);
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("%PIN******"));
}
