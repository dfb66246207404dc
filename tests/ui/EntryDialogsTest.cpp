/*
 * Drives three entry dialogs modally: the phone editor CInputPhone, the text editor CInputSms and
 * the password dialog CEditPwdDlg. Before each test the fixture writes a CRLF language file into a
 * temporary directory. Each dialog is pointed at a language file through m_strLanguageFile so that
 * its captions can be checked. Each test queues a script with prompts.queueModal and then calls
 * DoModal. The script gets the open dialog, checks and edits its controls, and ends it through
 * OnOK, OnCancel, Escape or EndDialog; the test then checks the returned code and the members
 * written back.
 */
#include "WidgetInput.h"
#include "link/IniFile.h"
#include "platform/ScriptedPrompts.h"
#include "ui/EditPwdDlg.h"
#include "ui/InputPhone.h"
#include "ui/InputSms.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace
{

class EntryDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        languageFile = dir.filePath("gsm.ini");
        QFile file(languageFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // These keys become the captions checked below: OK shows as Okay, CANCEL as Abort and Save
        // as Store, and SetupPwd gives the password dialog its title.
        file.write("[Buttons]\r\nOK=Okay\r\nCANCEL=Abort\r\nSave=Store\r\n"
                   "[PageCSPhone]\r\nLISTC1=Number\r\nLISTC2=Who\r\nMMS_ABILITY=MMS\r\nVPC_ABILITY=Video\r\n"
                   "[SYSBTN]\r\nSetupPwd=Device password\r\n");
    }

    // Looks up the child with this id as type T, so a test can call that widget's own methods.
    template<class T> static T* control(CDialog& d, int id) { return d.GetDlgItemAs<T>(id); }

    QTemporaryDir dir;
    QString languageFile;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(EntryDialogs, PhoneEditorShowsOnlyTheNumberAndPassesTheRestThrough)
{
    CInputPhone dlg;
    dlg.m_strLanguageFile = languageFile;
    dlg.m_strPhone = "+8613900000000";
    dlg.m_strName = "Ann";
    dlg.m_bMmsAbility = 1;
    dlg.m_bVpcAbility = 0;
    dlg.m_strTitle = "CS3";
    QString shownTitle;
    prompts.queueModal([&](CDialog& d) {
        shownTitle = d.windowTitle();
        EXPECT_EQ(d.GetDlgItemText(CInputPhone::kEditPhone), "+8613900000000");
        EXPECT_EQ(d.GetDlgItemText(IDOK), "Okay");
        EXPECT_EQ(d.GetDlgItemText(IDCANCEL), "Abort");
        EXPECT_EQ(d.GetDlgItemText(CInputPhone::kLabelPhone), "Number");
        // Only the number is shown; the name and both ability boxes stay hidden.
        for (int id : { CInputPhone::kChkMms, CInputPhone::kChkVpc, CInputPhone::kLabelName, CInputPhone::kEditName })
            EXPECT_TRUE(d.GetDlgItem(id)->isHidden()) << id;
        EXPECT_FALSE(d.GetDlgItem(CInputPhone::kEditPhone)->isHidden());
        control<QLineEdit>(d, CInputPhone::kEditPhone)->setText("13800000000");
        d.OnOK();
    });
    // OK copies the edited number back, while the name and both ability values pass through
    // untouched, as the checks below show.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownTitle, "CS3");
    EXPECT_EQ(dlg.m_strPhone, "13800000000");
    EXPECT_EQ(dlg.m_strName, "Ann");
    EXPECT_EQ(dlg.m_bMmsAbility, 1);
    EXPECT_EQ(dlg.m_bVpcAbility, 0);
}

TEST_F(EntryDialogs, PhoneEditorTitleEmptyNumberAndCancel)
{
    CInputPhone dlg;
    dlg.m_strLanguageFile = languageFile;
    dlg.m_strPhone = "123";
    prompts.queueModal([](CDialog& d) {
        // An empty m_strTitle leaves the default window title.
        EXPECT_EQ(d.windowTitle(), "Inputs");
        d.SetDlgItemText(CInputPhone::kEditPhone, "");
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // An empty number is accepted and written back as empty.
    EXPECT_EQ(dlg.m_strPhone, "");

    // Esc leaves the members as the caller set them.
    dlg.m_strPhone = "555";
    prompts.queueModal([](CDialog& d) {
        d.SetDlgItemText(CInputPhone::kEditPhone, "999");
        // Escape ends the dialog with IDCANCEL and does not copy the typed 999 over the 555.
        input::key(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_strPhone, "555");

    // With no language file every caption is empty.
    CInputPhone bare;
    // A file that does not exist yields empty captions rather than a failure.
    bare.m_strLanguageFile = dir.filePath("missing.ini");
    prompts.queueModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDOK), "");
        EXPECT_EQ(d.GetDlgItemText(CInputPhone::kLabelPhone), "");
        d.OnCancel();
    });
    EXPECT_EQ(bare.DoModal(), IDCANCEL);

    bare.SetChildText(CInputPhone::kLabelName, "x");
    EXPECT_EQ(bare.GetDlgItemText(CInputPhone::kLabelName), "x");
    bare.SetChildText(4242, "nothing there"); // no such control: nothing happens
}

TEST_F(EntryDialogs, TextEditorReturnsLinesWithCrLfAndShowsTheSecondValueOnlyWhenAsked)
{
    CInputSms dlg;
    dlg.m_strLanguageFile = languageFile;
    // The stored text uses CRLF, yet the edit holds it as two blocks.
    dlg.m_strText = "first\r\nsecond";
    prompts.queueModal([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Inputs");
        EXPECT_EQ(d.GetDlgItemText(IDOK), "Okay");
        EXPECT_EQ(control<QPlainTextEdit>(d, CInputSms::kEditText)->document()->blockCount(), 2);
        EXPECT_TRUE(d.GetDlgItem(CInputSms::kLabelExtra)->isHidden());
        EXPECT_TRUE(d.GetDlgItem(CInputSms::kEditExtra)->isHidden());
        auto* edit = control<QPlainTextEdit>(d, CInputSms::kEditText);
        edit->moveCursor(QTextCursor::End);
        // Return adds a line in the edit; on OK the lines are joined with CRLF again, giving
        // first\r\nsecond\r\nthird.
        input::key(edit, Qt::Key_Return);
        edit->insertPlainText("third");
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strText, "first\r\nsecond\r\nthird");

    // m_bShowExtra set to 1 shows the extra label and edit, filled from m_strExtraLabel and
    // m_strExtra.
    dlg.m_bShowExtra = 1;
    dlg.m_strExtraLabel = "Number";
    dlg.m_strExtra = "42";
    dlg.m_strTitle = "Name 3";
    prompts.queueModal([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Name 3");
        EXPECT_FALSE(d.GetDlgItem(CInputSms::kLabelExtra)->isHidden());
        EXPECT_FALSE(d.GetDlgItem(CInputSms::kEditExtra)->isHidden());
        EXPECT_EQ(d.GetDlgItemText(CInputSms::kLabelExtra), "Number");
        EXPECT_EQ(d.GetDlgItemText(CInputSms::kEditExtra), "42");
        d.SetDlgItemText(CInputSms::kEditExtra, "43");
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strExtra, "43");
    // The main text, left untouched, comes back unchanged.
    EXPECT_EQ(dlg.m_strText, "first\r\nsecond\r\nthird");

    prompts.queueModal([](CDialog& d) {
        d.SetDlgItemText(CInputSms::kEditText, "changed");
        // Cancel leaves m_strText as it was before the dialog opened.
        d.OnCancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_strText, "first\r\nsecond\r\nthird");
}

TEST_F(EntryDialogs, PasswordDialogEndsOnlyOnTwoEqualDigitEntries)
{
    struct Case {
        const char* name;
        QString entered;
        QString confirmed;
        bool ends;
    };
    // Two empty entries count as equal and are accepted; an entry with any character outside ASCII
    // 0-9 keeps the dialog open, even when that character is a non-ASCII digit.
    const Case cases[] = {
        { "equal digits", "123456", "123456", true },
        { "both empty", "", "", true },
        { "different", "123456", "123457", false },
        { "one empty", "123456", "", false },
        { "equal but not digits", "12\r%AT", "12\r%AT", false },
        { "equal letters", "abc", "abc", false },
        { "non-ASCII digits", QStringLiteral("١٢٣"), QStringLiteral("١٢٣"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditPwdDlg dlg;
        dlg.m_strLanguageFile = languageFile;
        bool ended = false;
        // finished is emitted only when the dialog really closes, so it tells a refused OK from an
        // accepted one.
        QObject::connect(&dlg, &QDialog::finished, [&] { ended = true; });
        QString newShown;
        QString confirmShown;
        prompts.queueModal([&](CDialog& d) {
            // Text set by the program passes the edit's filter; OK checks it again.
            control<QLineEdit>(d, CEditPwdDlg::kEditNewPwd)->setText(c.entered);
            control<QLineEdit>(d, CEditPwdDlg::kEditConfirmPwd)->setText(c.confirmed);
            // After OnOK the script reads both edits again, which shows what a dialog that stayed
            // open kept.
            d.OnOK();
            newShown = d.GetDlgItemText(CEditPwdDlg::kEditNewPwd);
            confirmShown = d.GetDlgItemText(CEditPwdDlg::kEditConfirmPwd);
        });
        const int result = dlg.DoModal();
        EXPECT_EQ(ended, c.ends);
        // A refused OK does not end the dialog, yet DoModal still returns IDCANCEL once the script
        // has run.
        EXPECT_EQ(result, c.ends ? IDOK : IDCANCEL);
        if (c.ends) {
            EXPECT_EQ(dlg.m_strNewPwd, c.entered);
        } else {
            // The dialog stays open with both entries as typed.
            EXPECT_EQ(newShown, c.entered);
            EXPECT_EQ(confirmShown, c.confirmed);
        }
    }
}

TEST_F(EntryDialogs, PasswordEditsTakeDigitsOnlyAndMaskThemEvenWhileTyping)
{
    CEditPwdDlg dlg;
    dlg.m_strLanguageFile = languageFile;
    prompts.queueModal([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Device password");
        EXPECT_EQ(d.GetDlgItemText(IDOK), "Store");
        // There is no Cancel button, only the OK button labelled Store.
        EXPECT_FALSE(d.HasDlgItem(IDCANCEL));
        for (int id : { CEditPwdDlg::kEditNewPwd, CEditPwdDlg::kEditConfirmPwd }) {
            auto* edit = control<QLineEdit>(d, id);
            // The edit gets focus before the keys, as it would when tabbed to.
            QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(edit, &focusIn);
            // Of 1, 2, a, CR, % and 3, only the digits stay, giving 123.
            for (const char* k : { "1", "2", "a", "\r", "%", "3" }) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(k));
                QApplication::sendEvent(edit, &press);
            }
            EXPECT_EQ(edit->text(), "123");
            // Someone looking over the shoulder sees no digit, not even while typing.
            EXPECT_EQ(edit->displayText().size(), 3);
            EXPECT_FALSE(edit->displayText().contains(QRegularExpression(QStringLiteral("[0-9]"))))
                << edit->displayText().toStdString();
            edit->selectAll();
            // A paste over the whole selection that holds a letter is refused as a whole, not
            // filtered.
            edit->insert("99x9"); // a paste that is not all digits is refused
            EXPECT_EQ(edit->text(), "123");
        }
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strNewPwd, "123");

    // Esc (there is no Cancel button) ends with IDCANCEL.
    CEditPwdDlg other;
    other.m_strLanguageFile = languageFile;
    prompts.queueModal([](CDialog& d) {
        d.SetDlgItemText(CEditPwdDlg::kEditNewPwd, "1");
        input::key(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(other.DoModal(), IDCANCEL);
    // Escape leaves m_strNewPwd empty even though 1 was typed.
    EXPECT_EQ(other.m_strNewPwd, "");
}

// Checks the accessible names of both password entries and of their labels. When [SYSBTN] has
// NewPwd and ConfirmPwd, the names come from those keys, and a visible label shows the same text.
// Otherwise the names fall back to New password and Confirm password, and no visible label is
// kept.
TEST_F(EntryDialogs, PasswordEntriesAreNamedAndLabelledWhereTheLanguageFileHasCaptions)
{
    // The label of an entry: the one whose buddy it is.
    const auto labelOf = [](CDialog& d, int id) -> QLabel* {
        for (QLabel* label : d.findChildren<QLabel*>()) {
            if (label->buddy() == d.GetDlgItem(id))
                return label;
        }
        return nullptr;
    };
    struct Case {
        const char* section;
        QStringList names; // of the new and the confirming entry
        bool labelled;
    };
    const Case cases[] = {
        { "[SYSBTN]\r\nNewPwd=Neues Passwort\r\nConfirmPwd=Nochmals\r\n", { "Neues Passwort", "Nochmals" }, true },
        { "[SYSBTN]\r\nSetupPwd=Device password\r\n", { "New password", "Confirm password" }, false },
    };
    // The language file is rewritten between the cases: every look at it comes a second
    // after the last, so each case reads what it wrote.
    CIniFile::SetClock([] {
        static qint64 now = 0;
        return now += CIniFile::kCheckIntervalMs;
    });
    // Restores the default clock when the test ends, even after a failed assertion.
    const auto restoreClock = qScopeGuard([] { CIniFile::SetClock(nullptr); });
    for (const Case& c : cases) {
        QFile file(languageFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.section);
        file.close();
        CEditPwdDlg dlg;
        dlg.m_strLanguageFile = languageFile;
        prompts.queueModal([&](CDialog& d) {
            int entry = 0;
            for (int id : { CEditPwdDlg::kEditNewPwd, CEditPwdDlg::kEditConfirmPwd }) {
                // entry walks 0 then 1 along the case's two names.
                const QString name = c.names[entry++];
                EXPECT_EQ(d.GetDlgItem(id)->accessibleName(), name);
                QLabel* label = labelOf(d, id);
                if (c.labelled) {
                    ASSERT_NE(label, nullptr) << name.toStdString();
                    EXPECT_TRUE(label->isVisibleTo(&d)) << name.toStdString();
                    EXPECT_EQ(label->text(), name);
                } else {
                    // Without captions a label may exist, but it must not be visible.
                    EXPECT_TRUE(!label || !label->isVisibleTo(&d)) << name.toStdString();
                }
            }
            // The test only reads the dialog, so it ends it with IDCANCEL.
            d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}
