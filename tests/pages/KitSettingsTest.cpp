// Settings declared once on a small page of every control kind: the controls made from
// the table, data exchange, reset, the parser's flag rules, the Save lines with their
// codings, and blocks that nest inside one operation of the page.
#include "PageTest.h"
#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Settings.h"
#include "ui/ListCtrl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

// A page built wholly from kSettings: the constructor makes, lays out and captions the controls,
// and DoDataExchange hands the same table to kit::exchange, so the members below reach their
// controls without code of their own.
class KitPage : public CDialog, public PageHooks
{
public:
    // These ids are both control ids and the entries kParse and kSave name; kGroup is the parent
    // of kChk and kEdit, so both are made inside that group box.
    enum { kChk = 1, kEdit = 2, kSecret = 3, kMemo = 4, kCombo = 5, kRadioA = 6, kRadioB = 7, kGroup = 8, kHidden = 9 };
    KitPage();
    void DoDataExchange(DataExchange& dx) override;
    // A saved line built by a member function rather than a table command; with m_nMode 0 and the
    // edit holding " 42 units" it gives "%PAIR0, 42 units\r".
    QByteArray Pair() const { return wire::format("%%PAIR%d,%s\r", m_nMode, m_strText); }

    int m_bOn = 0;
    QString m_strText;
    QString m_strSecret;
    QString m_strMemo;
    // -1 is no selection, which is also where reset puts the combo.
    int m_nChoice = -1;
    // Bound by both radio entries, which makes them one group: 0 checks A and 1 checks B, in table
    // order.
    int m_nMode = -1;
    // 1500 is this page's own wait, which the link log shows on its sends.
    kit::PageSender m_sender { *this, 1500 };
};

using K = KitPage;
constexpr const char* kChoices[] = { "first", "second" };
// One entry per control: the control, the member it exchanges, the rule that reads a device answer
// into it and the command that saves it. Entries with no member (the group, the hidden edit) only
// make a control; the memo has a command but no rule.
constexpr kit::Setting<K> kSettings[] = {
    { { .id = K::kGroup, .kind = kit::Kind::Group, .fixed = "Options" } },
    { { .id = K::kChk, .kind = kit::Kind::Check, .fixed = "On", .parent = K::kGroup }, &K::m_bOn,
        kit::flagOnFirst("$ON "), "%%ON%d\r" },
    { { .id = K::kEdit, .kind = kit::Kind::Edit, .parent = K::kGroup }, &K::m_strText, kit::text("$TEXT ", 6),
        kit::number("%%NUM%d\r") },
    { { .id = K::kSecret, .kind = kit::Kind::SecretEdit }, &K::m_strSecret, kit::text("$KEY ", 5, wire::Coding::Ucs),
        kit::coded("%%KEY%s\r", wire::Coding::Ucs) },
    { { .id = K::kMemo, .kind = kit::Kind::MultiLineEdit }, &K::m_strMemo, {}, kit::raw("%%MEMO%s\r") },
    { { .id = K::kCombo, .kind = kit::Kind::Combo, .items = kChoices, .fixedItems = true }, &K::m_nChoice,
        kit::select("$PICK ", 6, -1), "%%PICK%d\r" },
    { { .id = K::kRadioA, .kind = kit::Kind::Radio, .fixed = "A" }, &K::m_nMode },
    { { .id = K::kRadioB, .kind = kit::Kind::Radio, .fixed = "B" }, &K::m_nMode },
    { { .id = K::kHidden, .kind = kit::Kind::Edit, .hidden = true } },
};
// Only the listed ids get parse rules; the memo and the radio buttons have none, so no answer
// changes them.
constexpr auto kParse = kit::keyRules(kSettings, { K::kChk, K::kEdit, K::kSecret, K::kCombo });
// The order here is the order the lines go out. A bare id uses its entry's command, {id, format}
// sends the same member again with another command (here "%TEXT"), and &K::Pair adds a line from a
// member function.
constexpr auto kSave = kit::lines<K>(
    kSettings, { K::kChk, K::kEdit, { K::kEdit, "%%TEXT%s\r" }, K::kSecret, K::kMemo, K::kCombo, &K::Pair });

KitPage::KitPage()
{
    // The controls exist before formLayout is asked for a layout, since the layout places the
    // controls the table made.
    kit::createControls(*this, this, kSettings);
    setLayout(kit::formLayout(*this, kSettings));
    CIniFile ini;
    kit::loadCaptions(*this, ini, kSettings, "Kit");
}

void KitPage::DoDataExchange(DataExchange& dx)
{
    // The direction follows dx, so UpdateData(false) fills the controls and UpdateData(true) reads
    // them back into the members.
    kit::exchange(dx, *this, kSettings);
}

using KitSettings = pagetest::OnLink<KitPage>;

} // namespace

TEST_F(KitSettings, TheTableMakesItsControls)
{
    EXPECT_EQ(page.GetDlgItem(K::kChk)->parentWidget(), page.GetDlgItem(K::kGroup));
    // A SecretEdit shows its text only while it is being edited.
    EXPECT_EQ(page.GetDlgItemAs<QLineEdit>(K::kSecret)->echoMode(), QLineEdit::PasswordEchoOnEdit);
    EXPECT_NE(page.GetDlgItemAs<QPlainTextEdit>(K::kMemo), nullptr);
    EXPECT_EQ(page.ComboGetCount(K::kCombo), 2);
    EXPECT_EQ(page.ComboGetLBText(K::kCombo, 1), "second");
    EXPECT_EQ(page.ComboGetCurSel(K::kCombo), -1) << "nothing chosen before an answer";
    EXPECT_TRUE(page.GetDlgItem(K::kHidden)->isHidden());
    EXPECT_FALSE(page.GetDlgItem(K::kEdit)->isHidden());
    page.CheckDlgButton(K::kRadioA, 1);
    page.CheckDlgButton(K::kRadioB, 1);
    EXPECT_EQ(page.IsDlgButtonChecked(K::kRadioA), 0) << "one member's radio buttons are one group";
}

TEST_F(KitSettings, ExchangeAndResetGoByKind)
{
    page.m_bOn = 1;
    page.m_strText = "12";
    page.m_strMemo = "line 1\r\nline 2";
    page.m_nChoice = 1;
    page.m_nMode = 1;
    page.UpdateData(false);
    // The memo box holds line feeds only: "\r\n" in the member becomes "\n" in the box and turns
    // back into "\r\n" when read.
    EXPECT_EQ(page.GetDlgItemAs<QPlainTextEdit>(K::kMemo)->toPlainText(), "line 1\nline 2");
    EXPECT_EQ(page.IsDlgButtonChecked(K::kRadioB), 1);
    page.GetDlgItemAs<QPlainTextEdit>(K::kMemo)->setPlainText("a\nb");
    page.UpdateData(true);
    EXPECT_EQ(page.m_strMemo, "a\r\nb");
    EXPECT_EQ(page.m_nMode, 1);
    EXPECT_EQ(page.m_nChoice, 1);

    // Reset acts on the controls, so UpdateData(true) is needed before the members show it.
    kit::reset(page, kSettings);
    page.UpdateData(true);
    // what an answer fills is blanked; the memo and the radio buttons have no answer
    EXPECT_EQ(page.m_bOn, 0);
    EXPECT_EQ(page.m_strText, "");
    EXPECT_EQ(page.m_nChoice, -1);
    EXPECT_EQ(page.m_strMemo, "a\r\nb");
    EXPECT_EQ(page.m_nMode, 1);
}

TEST_F(KitSettings, FlagRulesTestTheirKeysInOrder)
{
    struct Case {
        const char* line;
        int on; // -1: unchanged
    };
    const Case cases[] = {
        { "$ON 1", 1 }, { "$ON 0", 0 }, { "$ON 1 $ON 0", 1 }, // "1" is tested first
        { "$ON 2", -1 }, { "$ON", -1 }, { "x$ON 0", 0 }, // found anywhere
    };
    // Each case starts from a checked box, so a line that matches no key leaves it at 1.
    for (const Case& c : cases) {
        page.CheckDlgButton(K::kChk, 1);
        page.CheckDlgButton(K::kChk, 0);
        page.CheckDlgButton(K::kChk, 1);
        // The return value counts the rules that acted: 1 when a key matched, 0 when none did.
        const int acted = kit::applyKeyRules(page, LineView(c.line), kParse, kit::Match::First);
        EXPECT_EQ(acted, c.on < 0 ? 0 : 1) << c.line;
        EXPECT_EQ(page.IsDlgButtonChecked(K::kChk), c.on < 0 ? 1 : c.on) << c.line;
    }
    // The value after the 6-byte key is offset by -1, so "$PICK 2" selects the second item, index
    // 1.
    kit::applyKeyRules(page, LineView("$PICK 2"), kParse, kit::Match::First);
    EXPECT_EQ(page.ComboGetCurSel(K::kCombo), 1);
    // The secret's rule decodes UCS-2 hex, four digits per character: "0041" is A and "0042" is B.
    kit::applyKeyRules(page, LineView("$KEY 00410042"), kParse, kit::Match::First);
    EXPECT_EQ(page.GetDlgItemText(K::kSecret), "AB");
}

TEST_F(KitSettings, SaveLinesCarryEachMemberAsItsCommandSays)
{
    page.m_bOn = 1;
    // After the round trip through the edit the trailing "\r\n" is gone but the leading space
    // stays, as "%TEXT 42 units" shows; the number command sends only 42.
    page.m_strText = " 42 units\r\n";
    // Saved UCS-2 coded, so "AB" goes out as "%KEY00410042".
    page.m_strSecret = "AB";
    page.m_strMemo = "a\r\nb";
    // No selection is sent as it stands: "%PICK-1".
    page.m_nChoice = -1;
    page.m_nMode = 0;
    page.UpdateData(false);
    // The block frames its lines between "%STARTCMD" and the "%COMMITCMD" that Commit sends.
    kit::SettingBlock block(page.m_sender, 0, nullptr);
    ASSERT_TRUE(block);
    kit::writeLines(page, block, kSave);
    block.Commit();
    EXPECT_THAT(link.sent,
        ElementsAre("%STARTCMD\r", "%ON1\r", "%NUM42\r", "%TEXT 42 units\r", "%KEY00410042\r", "%MEMOa\r\nb\r",
            "%PICK-1\r", "%PAIR0, 42 units\r", "%COMMITCMD\r"));
    EXPECT_TRUE(link.log.first().startsWith("send 1500 ")) << "the page's own wait";
}

TEST_F(KitSettings, BlocksNestInsideOneOperationOfThePage)
{
    {
        // Transaction() holds one operation for the page; blocks opened through the same sender
        // while it is held join it instead of being refused.
        const DeviceTransaction operation = page.m_sender.Transaction();
        ASSERT_TRUE(operation);
        kit::SettingBlock first(page.m_sender, 0, nullptr);
        ASSERT_TRUE(first);
        first.Line("%A\r");
        first.Commit();
        kit::SettingBlock second(page.m_sender, 0, nullptr);
        ASSERT_TRUE(second) << "the reload after a block is the same operation";
        second.Commit();
        // Something else is refused, even by the same page from inside a wait.
        DeviceTransaction other(&link);
        EXPECT_FALSE(other);
        // insideWait stays -1 unless the answer callback runs, so 0 shows that it ran and that the
        // nested block was refused.
        int insideWait = -1;
        link.answer = [&](QByteArrayView) {
            kit::SettingBlock nested(page.m_sender, 0, nullptr);
            insideWait = nested ? 1 : 0;
            // Clearing the callback from inside itself lets only this one send open a nested
            // block.
            link.answer = nullptr;
            return AckResult::CmdOk;
        };
        page.m_sender.SendLine(0, "%B\r");
        EXPECT_EQ(insideWait, 0);
    }
    EXPECT_FALSE(link.InTransaction());
    // Two refusals: the other transaction and the block opened inside the wait.
    EXPECT_EQ(link.refused, 2);
}

// In release builds a block destroyed without Commit still sends "%COMMITCMD" and leaves the
// transaction; debug builds assert instead.
TEST_F(KitSettings, ABlockLeftWithoutCommitStillClosesItsFrame)
{
#ifdef QT_NO_DEBUG
    {
        kit::SettingBlock block(page.m_sender, 0, nullptr);
        block.Line("%A\r");
    }
    EXPECT_THAT(link.sent, ElementsAre("%STARTCMD\r", "%A\r", "%COMMITCMD\r"));
    EXPECT_FALSE(link.InTransaction());
#else
    GTEST_SKIP() << "a debug build stops at the assertion";
#endif
}

// withRow runs the action for the selected row inside the page's operation and returns false
// without running it when no row is selected, when the selected row is not below the given count,
// or while another transaction holds the link.
TEST_F(KitSettings, RowCommandsRunWithTheirRowInsideTheOperation)
{
    CListCtrl list(&page);
    list.InsertColumn(0, "n");
    for (int r = 0; r < 3; ++r)
        list.InsertItem(r, QString::number(r));
    kit::RowCommands rows(page, list);
    QList<int> ran;
    const auto act = [&](int row) {
        ran.append(row);
        kit::SettingBlock block(page.m_sender, 0, nullptr);
        EXPECT_TRUE(block) << "a block inside the row command joins it";
        block.Commit();
    };
    EXPECT_FALSE(rows.withRow(page.m_sender, 3, act)) << "no selected row";
    list.SelectItem(2);
    EXPECT_FALSE(rows.withRow(page.m_sender, 2, act)) << "a row past the table's";
    EXPECT_TRUE(rows.withRow(page.m_sender, 3, act));
    {
        DeviceTransaction other(&link);
        EXPECT_FALSE(rows.withRow(page.m_sender, 3, act));
    }
    // Only the one accepted call ran, for row 2, and it put two lines on the link.
    EXPECT_EQ(ran, QList<int> { 2 });
    EXPECT_EQ(link.sent.size(), 2);
}
