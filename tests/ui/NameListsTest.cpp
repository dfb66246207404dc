/*
 * Writes two small INI files into a temporary folder, one with PageEvents and TIMERACTS sections
 * and one with events only. It then checks how FillActionCombo and FillEventCombo build their
 * items from those files. Each item is a number padded to at least two digits, a colon, a blank
 * and the name looked up by key. Action keys come from kActionKeys by position, and event keys are
 * SYS_EVENT plus the number. The tests also fix that the action list replaces a combo's items,
 * that the event list appends, and that a null combo is accepted.
 */
#include "ui/NameLists.h"

#include <QComboBox>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace
{

class NameLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The files list only a few keys on purpose, so numbers that have no key show how a
        // missing name is printed.
        withNames = write("names.ini",
            "[PageEvents]\nSYS_EVENT0=Power on\nSYS_EVENT7=Low battery\nSYS_EVENT86=Last event\n"
            "[TIMERACTS]\nNONE=None\nOFF_OC0=Output 0 off\nDRV_OC4=Output 4 on\nRST_MODEM=Restart modem\n"
            "SHELLCMD15=User command 15\n");
        withoutActions = write("events-only.ini", "[PageEvents]\nSYS_EVENT1=Alarm\n");
    }
    QString write(const char* name, const char* text)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        // EXPECT is used rather than ASSERT because gtest's ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    QTemporaryDir dir;
    QString withNames;
    QString withoutActions;
};

} // namespace

TEST_F(NameLists, ItemsAreTheZeroPaddedNumberAColonABlankAndTheName)
{
    QComboBox actions;
    FillActionCombo(&actions, withNames);
    QComboBox noActions;
    FillActionCombo(&noActions, withoutActions);
    QComboBox events;
    FillEventCombo(&events, withNames);

    struct Case {
        QComboBox* combo;
        int index;
        const char* text;
    };
    const Case cases[] = {
        { &actions, 0, "00: None" },
        { &actions, 7, "07: Output 0 off" },
        { &actions, 52, "52: Output 4 on" },
        { &actions, 102, "102: Restart modem" },
        { &actions, 111, "111: User command 15" },
        { &actions, 1, "01: " }, // a missing key: the number alone
        { &noActions, 5, "05: " }, // no TIMERACTS section at all
        { &events, 0, "00: Power on" },
        { &events, 7, "07: Low battery" },
        { &events, 86, "86: Last event" },
        { &events, 8, "08: " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.combo->itemText(c.index), QString::fromLatin1(c.text));
    }
    // Both action combos reach kActionCount whether or not the file has a TIMERACTS section. The
    // next test shows that this count is 112 and that kEventCount is 87.
    EXPECT_EQ(actions.count(), kActionCount);
    EXPECT_EQ(noActions.count(), kActionCount);
    EXPECT_EQ(events.count(), kEventCount);
}

TEST_F(NameLists, ActionListReplacesWhatTheComboHeldAndEventListAppends)
{
    QComboBox actions;
    actions.addItems({ "preset 0", "preset 1", "preset 2" });
    // The three preset items are gone, and a second fill leaves the count at 112 instead of
    // doubling it.
    FillActionCombo(&actions, withNames);
    EXPECT_EQ(actions.count(), 112);
    FillActionCombo(&actions, withNames);
    EXPECT_EQ(actions.count(), 112);
    EXPECT_EQ(actions.itemText(7), "07: Output 0 off");

    QComboBox events;
    events.addItem("first");
    FillEventCombo(&events, withNames);
    FillEventCombo(&events, withNames);
    // Each fill appends all 87 event items after what is already there, giving 1 + 87 + 87.
    EXPECT_EQ(events.count(), 1 + 2 * 87);
    EXPECT_EQ(events.itemText(0), "first");
    EXPECT_EQ(events.itemText(1), "00: Power on"); // the numbers shift by the preset item
    EXPECT_EQ(events.itemText(88), "00: Power on"); // the second list after the first

    // Both functions must accept a null combo without a crash.
    FillEventCombo(nullptr, withNames);
    FillActionCombo(nullptr, withNames);
}

TEST_F(NameLists, ActionKeysAreDistinctAndInActionNumberOrder)
{
    QSet<QByteArray> seen;
    for (const char* key : kActionKeys)
        seen.insert(QByteArray(key));
    // A set built from all the keys has as many members as kActionCount only if no key repeats.
    EXPECT_EQ(seen.size(), kActionCount);
    EXPECT_STREQ(kActionKeys[14], "PULSE_OC3");
    EXPECT_STREQ(kActionKeys[19], "SHELLCMD0");
    EXPECT_STREQ(kActionKeys[25], "SHELLCMD6");
    EXPECT_STREQ(kActionKeys[63], "PULSE_OC7");
    EXPECT_STREQ(kActionKeys[101], "M2M_SSMS29");
    EXPECT_STREQ(kActionKeys[103], "SHELLCMD7");
}
