/*
 * Tests the CDialog layer that pages and editors are built on. TestDialog registers Qt widgets
 * under integer ids, binds four members to them in DoDataExchange, and records each command, timer
 * id, and OK, Cancel and init call. The tests reach controls only through the id-based accessors,
 * move data both ways with UpdateData, and check posted and mapped commands, how Enter and Esc are
 * handled in child pages and top-level windows, modal runs answered by ScriptedPrompts, and window
 * timers. spin and pressKey drive the event loop and send key events directly.
 */
#include "platform/Dialog.h"

#include "platform/ScriptedPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

// A small dialog in the shape pages and editors take: controls by id, members
// exchanged with them, commands recorded.
class TestDialog : public CDialog
{
public:
    // The control ids that the tests use; 4001, used later as a missing id, is not among them.
    enum { kLabel = 1101, kEdit = 1250, kCheck = 1300, kCombo = 1400, kSave = 3000, kRadio0 = 1500, kRadio1 = 1501 };

    explicit TestDialog(QWidget* parent = nullptr)
        : CDialog(parent)
    {
        RegisterControl(kLabel, new QLabel(this));
        RegisterControl(kEdit, new QLineEdit(this));
        RegisterControl(kCheck, new QCheckBox(this));
        // RegisterControl returns the widget with its own type, so the combo can be filled
        // straight away.
        auto* combo = RegisterControl(kCombo, new QComboBox(this));
        combo->addItems({ "300", "600", "1200" });
        RegisterControl(kSave, new QPushButton(QStringLiteral("Save"), this));
        RegisterControl(kRadio0, new QRadioButton(this));
        RegisterControl(kRadio1, new QRadioButton(this));
    }

    // Each override records the call and then passes it to the base class, so default behaviour
    // such as hiding or command mapping still runs.
    void OnCommand(int id) override
    {
        commands.push_back(id);
        CDialog::OnCommand(id);
    }
    void OnOK() override
    {
        ++okCount;
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        ++cancelCount;
        CDialog::OnCancel();
    }
    bool OnInitDialog() override
    {
        ++initCount;
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(DataExchange& dx) override
    {
        dx.text(kEdit, m_strPhone);
        dx.check(kCheck, m_bEnabled);
        dx.comboIndex(kCombo, m_nBaud);
        // The two radio ids form one group; m_nMode holds the index of the checked one, or -1.
        dx.radio({ kRadio0, kRadio1 }, m_nMode);
    }
    void OnTimer(int id) override { timers.push_back(id); }

    QString m_strPhone;
    int m_bEnabled = 0;
    // -1 means no selection for the combo and for the radio group alike.
    int m_nBaud = -1;
    int m_nMode = -1;
    std::vector<int> commands;
    std::vector<int> timers;
    int okCount = 0;
    int cancelCount = 0;
    int initCount = 0;
};

// Runs the event loop for about ms milliseconds.
void spin(int ms)
{
    // Events are handled in slices of at most 5 ms, with a 1 ms sleep so that the loop does not
    // spin hot while timers are due.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

void pressKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers the key synchronously, so its effects can be checked right after the
    // call.
    QCoreApplication::sendEvent(target, &press);
}

} // namespace

TEST(DialogTest, ControlsByIdCarryTextChecksAndSelections)
{
    TestDialog dlg;
    dlg.SetDlgItemText(TestDialog::kEdit, QStringLiteral("13800138000"));
    dlg.SetDlgItemText(TestDialog::kLabel, QStringLiteral("<b>IMEI</b>"));
    dlg.CheckDlgButton(TestDialog::kCheck, 1);
    EXPECT_EQ(dlg.GetDlgItemText(TestDialog::kEdit), "13800138000");
    EXPECT_EQ(dlg.GetDlgItemText(TestDialog::kLabel), "<b>IMEI</b>");
    // Text with markup set on a label is shown literally, because the label is switched to plain
    // text.
    EXPECT_EQ(dlg.GetDlgItemAs<QLabel>(TestDialog::kLabel)->textFormat(), Qt::PlainText);
    EXPECT_EQ(dlg.IsDlgButtonChecked(TestDialog::kCheck), 1);
    dlg.CheckDlgButton(TestDialog::kCheck, 2);
    // A check value of 2 is stored and read back as 2, not folded to 1.
    EXPECT_EQ(dlg.IsDlgButtonChecked(TestDialog::kCheck), 2);
    EXPECT_EQ(dlg.GetDlgCtrlID(dlg.GetDlgItem(TestDialog::kCombo)), TestDialog::kCombo);

    // Combo helpers: a selection out of range clears it, as a list control does.
    EXPECT_EQ(dlg.ComboGetCount(TestDialog::kCombo), 3);
    EXPECT_EQ(dlg.ComboSetCurSel(TestDialog::kCombo, 2), 2);
    EXPECT_EQ(dlg.GetDlgItemText(TestDialog::kCombo), "1200");
    // An index past the three items clears the selection and returns -1.
    EXPECT_EQ(dlg.ComboSetCurSel(TestDialog::kCombo, 7), -1);
    EXPECT_EQ(dlg.ComboGetCurSel(TestDialog::kCombo), -1);
    // ComboAddString returns the new item's index, here 3 after three items.
    EXPECT_EQ(dlg.ComboAddString(TestDialog::kCombo, QStringLiteral("2400")), 3);
    EXPECT_EQ(dlg.ComboGetLBText(TestDialog::kCombo, 3), "2400");
    EXPECT_EQ(dlg.ComboGetLBText(TestDialog::kCombo, 9), "");
    // Setting text that matches an item does not select that item.
    dlg.SetDlgItemText(TestDialog::kCombo, QStringLiteral("600")); // a drop-down list takes no text
    EXPECT_EQ(dlg.ComboGetCurSel(TestDialog::kCombo), -1);
    dlg.ComboResetContent(TestDialog::kCombo);
    EXPECT_EQ(dlg.ComboGetCount(TestDialog::kCombo), 0);

    dlg.EnableDlgItem(TestDialog::kSave, false);
    dlg.ShowDlgItem(TestDialog::kEdit, false);
    EXPECT_FALSE(dlg.IsDlgItemEnabled(TestDialog::kSave));
    EXPECT_FALSE(dlg.IsDlgItemVisible(TestDialog::kEdit));
    EXPECT_TRUE(dlg.IsDlgItemVisible(TestDialog::kLabel));
}

TEST(DialogTest, AbsentControlsAreNoOps)
{
    TestDialog dlg;
    const int missing = 4001;
    EXPECT_EQ(dlg.GetDlgItem(missing), nullptr);
    dlg.SetDlgItemText(missing, QStringLiteral("x"));
    dlg.CheckDlgButton(missing, 1);
    dlg.EnableDlgItem(missing, false);
    dlg.ShowDlgItem(missing, false);
    dlg.ComboResetContent(missing);
    EXPECT_EQ(dlg.GetDlgItemText(missing), "");
    EXPECT_EQ(dlg.IsDlgButtonChecked(missing), 0);
    EXPECT_FALSE(dlg.IsDlgItemEnabled(missing));
    EXPECT_EQ(dlg.ComboAddString(missing, QStringLiteral("x")), -1);
    EXPECT_EQ(dlg.ComboGetCurSel(missing), -1);
    EXPECT_EQ(dlg.GetDlgCtrlID(nullptr), 0);

    // A control deleted while registered reads as absent.
    delete dlg.GetDlgItem(TestDialog::kEdit);
    EXPECT_EQ(dlg.GetDlgItem(TestDialog::kEdit), nullptr);
    EXPECT_EQ(dlg.GetDlgItemText(TestDialog::kEdit), "");
}

TEST(DialogTest, DataExchangeMovesMembersBothWays)
{
    TestDialog dlg;
    dlg.m_strPhone = QStringLiteral("5551234");
    dlg.m_bEnabled = 1;
    dlg.m_nBaud = 1;
    dlg.m_nMode = 1;
    // UpdateData(false) copies members into controls: m_nBaud 1 selects "600" and m_nMode 1 checks
    // the second radio button.
    ASSERT_TRUE(dlg.UpdateData(false));
    EXPECT_EQ(dlg.GetDlgItemText(TestDialog::kEdit), "5551234");
    EXPECT_EQ(dlg.IsDlgButtonChecked(TestDialog::kCheck), 1);
    EXPECT_EQ(dlg.ComboGetCurSel(TestDialog::kCombo), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(TestDialog::kRadio1), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(TestDialog::kRadio0), 0);

    dlg.SetDlgItemText(TestDialog::kEdit, QStringLiteral("777"));
    dlg.CheckDlgButton(TestDialog::kCheck, 0);
    dlg.ComboSetCurSel(TestDialog::kCombo, -1);
    dlg.CheckDlgButton(TestDialog::kRadio1, 0); // a radio group with nothing chosen
    // UpdateData(true) reads back the cleared states as 0 and -1.
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_strPhone, "777");
    EXPECT_EQ(dlg.m_bEnabled, 0);
    EXPECT_EQ(dlg.m_nBaud, -1);
    EXPECT_EQ(dlg.m_nMode, -1);
}

TEST(DialogTest, PostedCommandsRunLaterInPostingOrder)
{
    TestDialog dlg;
    dlg.PostCommand(2999);
    dlg.PostCommand(1007);
    dlg.PostCommand(1268);
    EXPECT_TRUE(dlg.commands.empty()) << "a posted command never runs inside the call that posts it";
    QCoreApplication::processEvents();
    EXPECT_THAT(dlg.commands, ElementsAre(2999, 1007, 1268));

    // A command posted from inside a command runs after the ones already queued.
    dlg.commands.clear();
    dlg.MapCommand(1, [] {});
    // Command 10 posts 30 while it runs, so 30 is queued behind 20.
    dlg.MapCommand(10, [&dlg] { dlg.PostCommand(30); });
    dlg.PostCommand(10);
    dlg.PostCommand(20);
    QCoreApplication::processEvents();
    // A second pass is given so that the command posted while 10 was handled gets its turn.
    QCoreApplication::processEvents();
    EXPECT_THAT(dlg.commands, ElementsAre(10, 20, 30));
}

TEST(DialogTest, CommandPostedToADestroyedDialogIsDropped)
{
    auto* dlg = new TestDialog;
    dlg->PostCommand(2999);
    // The dialog is deleted while its command is still queued; the following processEvents must
    // drop it.
    delete dlg;
    QCoreApplication::processEvents(); // must not touch the deleted dialog
    SUCCEED();
}

TEST(DialogTest, ButtonClicksAndMappedCommandsReachTheirHandlers)
{
    struct Page : TestDialog {
        // MapCommand binds a member function; OnCommand still records the id before the base class
        // dispatches it to OnSave.
        Page() { MapCommand(kSave, &Page::OnSave); }
        void OnSave() { ++saves; }
        int saves = 0;
    } page;
    page.GetDlgItemAs<QPushButton>(TestDialog::kSave)->click();
    EXPECT_THAT(page.commands, ElementsAre(TestDialog::kSave));
    EXPECT_EQ(page.saves, 1);
    // A check box click is a command of its id too.
    page.GetDlgItemAs<QCheckBox>(TestDialog::kCheck)->click();
    EXPECT_THAT(page.commands, ElementsAre(TestDialog::kSave, TestDialog::kCheck));
    // Setting a box from code is not a click.
    page.CheckDlgButton(TestDialog::kCheck, 0);
    EXPECT_EQ(page.commands.size(), 2u);
}

TEST(DialogTest, APageIgnoresEnterAndEscAndKeepsThemFromTheWindow)
{
    TestDialog mainWindow;
    TestDialog page;
    // CreateChild embeds the page as a plain child widget and runs OnInitDialog once.
    page.CreateChild(&mainWindow);
    EXPECT_EQ(page.initCount, 1);
    EXPECT_FALSE(page.isWindow());
    mainWindow.show();
    page.show();

    pressKey(&page, Qt::Key_Return);
    pressKey(&page, Qt::Key_Enter);
    pressKey(&page, Qt::Key_Escape);
    // Return and Enter both count as OK, giving 2, and Esc counts as Cancel; none of them reaches
    // the main window.
    EXPECT_EQ(page.okCount, 2);
    EXPECT_EQ(page.cancelCount, 1);
    EXPECT_EQ(mainWindow.okCount, 0);
    EXPECT_EQ(mainWindow.cancelCount, 0);
    // OK on an embedded page leaves it visible.
    EXPECT_TRUE(page.isVisible());
}

TEST(DialogTest, AModelessWindowHidesOnEscAndOnItsCloseBox)
{
    TestDialog popup;
    popup.Create(nullptr);
    popup.show();
    pressKey(&popup, Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
    popup.show();
    popup.close();
    EXPECT_FALSE(popup.isVisible());
    // Esc and the close box both go through OnCancel, giving two cancels in total.
    EXPECT_EQ(popup.cancelCount, 2);

    // OK takes the controls into the members first.
    popup.show();
    popup.SetDlgItemText(TestDialog::kEdit, QStringLiteral("42"));
    pressKey(&popup, Qt::Key_Return);
    EXPECT_FALSE(popup.isVisible());
    // OK hides the window and first copies the edit text "42" into m_strPhone.
    EXPECT_EQ(popup.m_strPhone, "42");
}

TEST(DialogTest, EnterPressesTheFocusedOrDefaultButtonElseIsOK)
{
    TestDialog dlg;
    dlg.show();
    QCoreApplication::processEvents();
    pressKey(&dlg, Qt::Key_Return);
    // With no default button and focus on no button, Return means OK.
    EXPECT_EQ(dlg.okCount, 1) << "no button is default unless made so";
    EXPECT_TRUE(dlg.commands.empty());
    EXPECT_FALSE(dlg.isVisible()) << "OK hides a modeless window";
    dlg.okCount = 0;
    dlg.show();
    QCoreApplication::processEvents();

    // A focused push button takes Return as a click and sends its command.
    dlg.GetDlgItem(TestDialog::kSave)->setFocus();
    pressKey(&dlg, Qt::Key_Return);
    EXPECT_THAT(dlg.commands, ElementsAre(TestDialog::kSave));
    dlg.commands.clear();
    dlg.GetDlgItem(TestDialog::kEdit)->setFocus();

    // With focus in the edit box, the default button takes Return, and OK is not called.
    dlg.GetDlgItemAs<QPushButton>(TestDialog::kSave)->setDefault(true);
    pressKey(&dlg, Qt::Key_Return);
    EXPECT_THAT(dlg.commands, ElementsAre(TestDialog::kSave));
    EXPECT_EQ(dlg.okCount, 0);

    // A page's default button belongs to the page: Enter in the window around it is OK.
    TestDialog window;
    TestDialog page;
    page.CreateChild(&window);
    window.show();
    page.GetDlgItemAs<QPushButton>(TestDialog::kSave)->setDefault(true);
    // The page's default button does not answer Return pressed in the window around it.
    pressKey(&window, Qt::Key_Return);
    EXPECT_TRUE(page.commands.empty());
    EXPECT_EQ(window.okCount, 1);
}

TEST(DialogTest, ModalRunsGoThroughPromptsAndExchangeData)
{
    ScriptedPrompts prompts;
    TestDialog dlg;
    dlg.setWindowTitle(QStringLiteral("Phone"));
    dlg.m_strPhone = QStringLiteral("111");

    // The queued callback receives the dialog while DoModal is running, after OnInitDialog has
    // filled the controls from the members.
    prompts.queueModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(TestDialog::kEdit), "111") << "OnInitDialog shows the members";
        d.SetDlgItemText(TestDialog::kEdit, QStringLiteral("222"));
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strPhone, "222");

    prompts.queueModal([](CDialog& d) {
        d.SetDlgItemText(TestDialog::kEdit, QStringLiteral("333"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &esc);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_strPhone, "222") << "Cancel takes nothing";

    // A queued number is returned as the result directly, and the dialog's controls are left
    // untouched.
    prompts.queueModal(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    prompts.queueModal(7);
    EXPECT_EQ(dlg.DoModal(), 7);

    // A modal run with no script returns IDCANCEL and is counted as unanswered.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "an unscripted modal is dismissed";
    EXPECT_EQ(prompts.unansweredCount(), 1);
    // Each of the five DoModal calls ran OnInitDialog, including the unscripted one.
    EXPECT_EQ(dlg.initCount, 5);
    ASSERT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 5);
    // The prompt record keeps the window title and the dialog's class name.
    EXPECT_EQ(prompts.calls().front().text, "Phone");
    EXPECT_THAT(prompts.calls().front().dialogClass.toStdString(), ::testing::HasSubstr("TestDialog"));
    EXPECT_FALSE(dlg.IsRunningModal());
}

TEST(DialogTest, WindowTimersCallOnTimerWithTheirIdUntilKilled)
{
    TestDialog dlg;
    dlg.SetTimer(10021, 5);
    // Waits at most 10 s for two ticks of the 5 ms timer.
    QDeadlineTimer deadline(10000);
    while (dlg.timers.size() < 2 && !deadline.hasExpired())
        spin(10);
    ASSERT_GE(dlg.timers.size(), 2u);
    EXPECT_EQ(dlg.timers.front(), 10021);
    dlg.KillTimer(10021);
    // This pass runs any tick already queued before the kill, so the count taken next is final.
    QCoreApplication::processEvents();
    const size_t seen = dlg.timers.size();
    spin(50);
    EXPECT_EQ(dlg.timers.size(), seen);
}
