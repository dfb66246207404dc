/*
 * Table-driven unit tests of SimModel, with no device or terminal. splitKey cuts an answer line
 * into its key and the line as stored. loadText reads command rules from text and reports the file
 * name and line of the first error. apply turns a command, given without its %, into the stored
 * lines it changes, and can edit lines taken from a given store. The last test checks the built-in
 * model's dump groups and the fixed byte offsets of the identity fields in its boot banner.
 */
#include "sim/SimModel.h"

#include <gtest/gtest.h>
#include <optional>

using sim::SimModel;
using sim::StoredLine;

namespace
{

// A '|' ends the key and is dropped from the stored line, even when the key holds a space:
// "$COUNTER_CT 0| 60" gives the key "$COUNTER_CT 0". Without a '|', the key ends at the first
// space or comma. A line with neither is its own key.
TEST(SimModelTest, SplitsAnswerLinesIntoKeyAndLine)
{
    struct Case {
        QByteArray text;
        StoredLine expected;
    };
    const Case cases[] = {
        { "$CS0 +8613800000000", { "$CS0", "$CS0 +8613800000000" } },
        { "$CS2", { "$CS2", "$CS2" } },
        { "$RF_NAME4,Back door", { "$RF_NAME4", "$RF_NAME4,Back door" } },
        { "$SSOS_FLAG|000001C3", { "$SSOS_FLAG", "$SSOS_FLAG000001C3" } },
        { "$COUNTER_CT 0| 60", { "$COUNTER_CT 0", "$COUNTER_CT 0 60" } },
        { "DUMPR END", { "DUMPR", "DUMPR END" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SimModel::splitKey(c.text), c.expected) << c.text.constData();
    }
}

TEST(SimModelTest, CommandsBecomeStoredLines)
{
    SimModel model;
    QString error;
    // A rule is "command PATTERN => TEMPLATE", matched against the command without its %. {n}
    // inserts capture n. {n:d} writes it as a number without leading zeros, {n:02d+8} adds 8 and
    // pads it to two digits, and {n:X} writes it in capitals. ";" separates the lines a command
    // changes, and "!" removes a key.
    ASSERT_TRUE(model.loadText(R"(
command CS(\d)(.*) => $CS{1} {2}
command P(\d\d)(.*) => $CSNAME{1:d} {2}
command BASEPRIO=(\d+),([0-9a-fA-F]{8}) => $PRIOSYS{1:02d+8} {2}
command NTPZONE([^,]*),(.*) => $NTP_ZONE {1} ; $NTP_OFFT {2}
command SOSALARMSMS(.*) => $SSOS_SMS|{1}
command X(.*) => $X {1}
command XYZ(\d) => $XYZ {1}
command ILOCK(\d+),(.*) => $ILOCK{1:d},{2}
command ILOCK(\d+) => !$ILOCK{1:d}
command HEX(.*) => $HEX {1:X}
)",
        QStringLiteral("t.txt"), &error))
        << qPrintable(error);

    using Changes = std::optional<QList<StoredLine>>;
    struct Case {
        QByteArray command;
        Changes expected;
    };
    // Worked values: "P03" gives $CSNAME3; BASEPRIO=0 gives 0+8 = 8, padded to $PRIOSYS08;
    // BASEPRIO=9 gives 9+8 = $PRIOSYS17.
    const Case cases[] = {
        { "CS3+8613911112222", QList<StoredLine> { { "$CS3", "$CS3 +8613911112222" } } },
        // an empty value: the key alone, as a dump sends it
        { "CS3", QList<StoredLine> { { "$CS3", "$CS3" } } },
        { "HEX00ff", QList<StoredLine> { { "$HEX", "$HEX 00FF" } } },
        { "P03Alice", QList<StoredLine> { { "$CSNAME3", "$CSNAME3 Alice" } } },
        { "BASEPRIO=0,0001FFFF", QList<StoredLine> { { "$PRIOSYS08", "$PRIOSYS08 0001FFFF" } } },
        { "BASEPRIO=9,0000000f", QList<StoredLine> { { "$PRIOSYS17", "$PRIOSYS17 0000000f" } } },
        { "NTPZONE+8,30", QList<StoredLine> { { "$NTP_ZONE", "$NTP_ZONE +8" }, { "$NTP_OFFT", "$NTP_OFFT 30" } } },
        { "SOSALARMSMSHelp me", QList<StoredLine> { { "$SSOS_SMS", "$SSOS_SMSHelp me" } } },
        // The longer command word wins over the rule written before it.
        { "XYZ1", QList<StoredLine> { { "$XYZ", "$XYZ 1" } } },
        { "XYZA", QList<StoredLine> { { "$X", "$X YZA" } } },
        { "ILOCK04,2,17,0,30", QList<StoredLine> { { "$ILOCK4", "$ILOCK4,2,17,0,30" } } },
        // a removed key: an empty line, which no dump sends
        { "ILOCK7", QList<StoredLine> { { "$ILOCK7", "" } } },
        { "CSX", std::nullopt },
        { "BASEPRIO=1,123", std::nullopt },
    };
    // nullopt means no rule took the command. "CSX" has no digit, and "123" is not eight hex
    // digits. "XYZA" fails XYZ's \d, so X(.*) takes it.
    for (const Case& c : cases) {
        EXPECT_EQ(model.apply(c.command), c.expected) << c.command.constData();
    }
}

// KEY[N]=VALUE sets comma-separated field N after the key and its separator. KEY[bitN]=V sets or
// clears bit N of the hex number after the key, keeping its width. Examples: 0x413 with bit 2 set
// is 0x417; "1a" becomes "1E"; a missing line gives eight digits; bit 31 on 00000413 gives
// 80000413. Any non-zero value such as 2 sets the bit.
TEST(SimModelTest, ACommandChangesOneFieldOrBitOfAStoredLine)
{
    SimModel model;
    QString error;
    ASSERT_TRUE(model.loadText(R"(
command HUMLOGEN(\d) => $HUMFLAGS[1]={1}
command HUMRANGEEN(\d) => $HUMFLAGS[4]={1}
command AIN(\d)LAGS(.*) => $AINEXT{1}[6]={2}
command SSOS(\d) => $SSOS_FLAG[2]={1}
command BOTH(\d),(\d) => $F[1]={1} ; $F[3]={2}
command RFURG(\d+),(.*) => $RF_FLAG{1:d}[bit2]={2}
command RFTOP(.*) => $RF_FLAG0[bit31]={1}
)",
        QStringLiteral("t.txt"), &error))
        << qPrintable(error);

    // The store is const, so each case starts from these lines: RFURG0,0 clears bit 2 of 413, not
    // of the 417 an earlier row produced.
    const QHash<QByteArray, QByteArray> store = {
        { "$HUMFLAGS", "$HUMFLAGS 1,0,0,0" },
        { "$AINEXT1", "$AINEXT1,90,5,1,95,2,1" },
        { "$SSOS_FLAG", "$SSOS_FLAG000001C3" },
        { "$RF_FLAG0", "$RF_FLAG0 00000413" },
        { "$RF_FLAG1", "$RF_FLAG1 1a" },
        { "$RF_FLAG2", "$RF_FLAG2 XYZ" },
    };
    using Changes = std::optional<QList<StoredLine>>;
    struct Case {
        QByteArray command;
        Changes expected;
    };
    // On $HUMFLAGS 1,0,0,0, setting field 1 to 0 gives 0,0,0,0, and setting field 4 to 1 gives
    // 1,0,0,1. $SSOS_FLAG's hex number is field 1, so field 2 is appended after a comma.
    const Case cases[] = {
        { "HUMLOGEN0", QList<StoredLine> { { "$HUMFLAGS", "$HUMFLAGS 0,0,0,0" } } },
        { "HUMRANGEEN1", QList<StoredLine> { { "$HUMFLAGS", "$HUMFLAGS 1,0,0,1" } } },
        // the key's separator is kept, and so are the fields around the one set
        { "AIN1LAGS0.5", QList<StoredLine> { { "$AINEXT1", "$AINEXT1,90,5,1,95,2,0.5" } } },
        // a line without a separator: the fields start right after the key
        { "SSOS7", QList<StoredLine> { { "$SSOS_FLAG", "$SSOS_FLAG000001C3,7" } } },
        // a line not stored yet starts empty; two edits of one command build on each other
        { "BOTH4,5", QList<StoredLine> { { "$F", "$F 4" }, { "$F", "$F 4,,5" } } },
        { "RFURG0,1", QList<StoredLine> { { "$RF_FLAG0", "$RF_FLAG0 00000417" } } },
        { "RFURG0,0", QList<StoredLine> { { "$RF_FLAG0", "$RF_FLAG0 00000413" } } },
        { "RFURG00,2", QList<StoredLine> { { "$RF_FLAG0", "$RF_FLAG0 00000417" } } },
        // the number keeps its width, in capitals
        { "RFURG1,1", QList<StoredLine> { { "$RF_FLAG1", "$RF_FLAG1 1E" } } },
        { "RFURG5,1", QList<StoredLine> { { "$RF_FLAG5", "$RF_FLAG5 00000004" } } },
        { "RFTOP1", QList<StoredLine> { { "$RF_FLAG0", "$RF_FLAG0 80000413" } } },
        // a value or a stored number that is no number: no rule takes the command
        { "RFURG0,x", std::nullopt },
        { "RFURG2,1", std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.apply(c.command, store), c.expected) << c.command.constData();
    }
}

// Each row loads into a fresh model. Only the start of the message is compared, so the
// unclosed-parenthesis row pins the file and line but leaves the pattern error's own wording open.
TEST(SimModelTest, SaysWhereAFileIsWrong)
{
    struct Case {
        QByteArray text;
        QString expected;
    };
    // "{1:x}" is an unknown format and "bit32" lies past the highest bit of 32; these rows show
    // how each is reported.
    const Case cases[] = {
        { "$CS0 1", QStringLiteral("t.txt:1: an answer line outside a dump group") },
        { "\ncommand CS(\\d => $CS{1}", QStringLiteral("t.txt:2: ") },
        { "command CS(\\d) => $CS{2}", QStringLiteral("t.txt:1: \"{2}\" names no capture") },
        { "command CS(\\d) => $CS{1:x}", QStringLiteral("t.txt:1: \"{1:x}\" names no capture") },
        { "command CS(\\d)", QStringLiteral("t.txt:1: a command needs a pattern") },
        { "dump A B", QStringLiteral("t.txt:1: a dump request is one word") },
        { "dump A\n!", QStringLiteral("t.txt:2: \"!\" needs a key") },
        { "command CS(\\d) => !$CS{1} 1", QStringLiteral("t.txt:1: a removed key takes no line") },
        { "command CS(\\d) => $CS[x]={1}", QStringLiteral("t.txt:1: a part of a line is KEY[N]=VALUE") },
        { "command CS(\\d) => $CS[2] {1}", QStringLiteral("t.txt:1: a part of a line is KEY[N]=VALUE") },
        { "command CS(\\d) => $CS[0]={1}", QStringLiteral("t.txt:1: fields count from 1") },
        { "command CS(\\d) => $CS[bit32]={1}", QStringLiteral("t.txt:1: fields count from 1") },
        { "boot \xe2\x82\xac\xf0\x9f\x98\x80", QStringLiteral("t.txt:1: text without a GBK form") },
    };
    for (const Case& c : cases) {
        SimModel model;
        QString error;
        // loadText returns false and fills error, and each message starts with the file name
        // passed in.
        EXPECT_FALSE(model.loadText(c.text, QStringLiteral("t.txt"), &error)) << c.text.constData();
        EXPECT_TRUE(error.startsWith(c.expected)) << qPrintable(error);
    }
}

TEST(SimModelTest, BuiltInModelServesTheFrameAndTheControlPhones)
{
    QString error;
    const SimModel model = SimModel::builtIn(&error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    for (const QByteArray group : { "DUMP_PHONE", "DUMPP", "IMEI", "DUMPR" }) {
        EXPECT_TRUE(model.hasGroup(group)) << group.constData();
    }
    // The phone dump group holds ten keys.
    EXPECT_EQ(model.groupKeys("DUMP_PHONE").size(), 10);
    ASSERT_FALSE(model.bootLines().isEmpty());
    EXPECT_TRUE(model.bootLines().last().contains("Console started, please login"));

    // The tool takes each identity field from a fixed byte of its banner line.
    const QByteArray product = " \xb2\xfa\xc6\xb7\xd0\xcd\xba\xc5"; // " 产品型号" in GBK
    struct Field {
        QByteArray key;
        int from;
        QByteArray value;
    };
    const Field fields[] = {
        { " Version: ", 12, "V7.3.0-sim" },
        { " Charset: ", 12, "GBK" },
        { " Board: ", 10, "GWX7300-SIM" },
        { product, 15, "GWX7300" },
        { "Press '%%%%", 0, "Press '%%%%%%%%%%%%' to enter setup mode" },
    };
    // found keeps the last banner line holding the key, cut at the field's offset. The Press row,
    // cut at 0, checks the whole line.
    for (const Field& field : fields) {
        QByteArray found;
        for (const QByteArray& line : model.bootLines()) {
            if (line.contains(field.key)) {
                found = line.mid(field.from);
            }
        }
        EXPECT_EQ(found, field.value) << field.key.constData();
    }
}

} // namespace
