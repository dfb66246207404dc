// Received lines and the numbers read from them: every read past the end of a short line
// gives NUL or an empty text, and numbers never overflow onto a real row.
#include "link/LineView.h"

#include "NoiseLines.h"
#include "pages/kit/KeyRules.h"
#include "pages/kit/Readers.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <span>
#include <vector>

TEST(LineViewTest, ReadsPastTheEndAsNulAndEmpty)
{
    const LineView line("$CS3");
    EXPECT_TRUE(line.has("$CS"));
    EXPECT_EQ(line.at(3), '3');
    EXPECT_EQ(line.at(4), '\0');
    EXPECT_EQ(line.at(5000), '\0');
    EXPECT_EQ(line.at(-1), '\0');
    EXPECT_TRUE(line.from(5).isEmpty());
    EXPECT_TRUE(line.from(4).isEmpty());
    EXPECT_EQ(line.from(1), QByteArrayView("CS3"));
    EXPECT_FALSE(line.isOne(12));
}

TEST(LineViewTest, EndsAtTheFirstNulAndFindsKeysAnywhere)
{
    const char bytes[] = "ab$IMEI\0 123";
    const LineView line(QByteArrayView(bytes, sizeof bytes - 1));
    EXPECT_EQ(line.size(), 7);
    EXPECT_EQ(line.find("$IMEI"), 2);
    EXPECT_FALSE(line.has("123"));
    EXPECT_TRUE(line.from(7).isEmpty());
}

// Key tests skip lines by the byte pairs they hold: they must still agree with a plain
// search, wherever the key sits, on short and long lines and bytes of any value.
TEST(LineViewTest, FindsExactlyWhatAPlainSearchFinds)
{
    std::vector<QByteArray> lines = {
        "$CS0 +8613800000000",
        "$$$CS",
        "xx$M2M_HTTP_URL http://a",
        "CMD OK",
        "ab",
        "a",
        "\xB2\xFA\xC6\xB7\xB0\xE6Ver 1.2",
        "$SMS01 " + QByteArray(6134, 'A'),
        QByteArray(300, '$') + "$IMEI",
    };
    std::uint32_t seed = 1;
    for (int n = 0; n < 300; ++n) {
        QByteArray noise;
        const int size = n < 150 ? n % 40 : 200 + n * 7;
        for (int i = 0; i < size; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Few distinct bytes, so keys made of them occur often.
            noise += "$CS0 AM\xB2"[(seed >> 24) % 8];
        }
        lines.push_back(noise);
    }
    std::vector<QByteArray> keys = { "$CS", "$CSNAME", "CMD OK", "$IMEI", "AAAA", "$SMS01 A", "A$", "0 ", "$$",
        "Ver 1.2", "\xB2\xFA", "ab", "b", "$", "", "AM\xB2$", "S0 AM" };
    for (const QByteArray& line : lines) {
        // every piece of the line is a key it holds
        for (qsizetype at = 0; at + 3 <= line.size() && at < 40; at += 3)
            keys.push_back(line.mid(at, 2 + at % 5));
        const auto check = [&](const LineView& view) {
            for (const QByteArray& key : keys) {
                const bool expected = QByteArrayView(line).contains(key);
                EXPECT_EQ(view.has(QByteArrayView(key)), expected)
                    << line.left(40).toStdString() << " / " << key.toStdString();
                EXPECT_EQ(view.has(key.constData()), expected)
                    << line.left(40).toStdString() << " / " << key.toStdString();
            }
        };
        check(LineView(line));
        {
            // as the receive path hands a line round
            const LineView::SharedIndex shared(line);
            check(LineView(line));
        }
        keys.resize(17);
    }
}

// Views made while a line is handed round take its end from the first view: they must
// end where a view of their own would, at the first NUL, and views of other bytes
// (a part of the line, a line with the same address but another size) must not.
TEST(LineViewTest, ViewsOfASharedLineEndWhereTheirOwnWould)
{
    const char bytes[] = "$CS1 x\0$SMS0 y";
    const QByteArrayView whole(bytes, sizeof bytes - 1);
    const LineView::SharedIndex shared(whole);
    const LineView view(whole);
    EXPECT_EQ(view.text(), QByteArrayView("$CS1 x"));
    EXPECT_TRUE(view.has("$CS1"));
    EXPECT_FALSE(view.has("$SMS0"));
    const LineView copy = view;
    EXPECT_TRUE(copy.has("$CS1"));
    const LineView tail(whole.sliced(7));
    EXPECT_TRUE(tail.has("$SMS0"));
    EXPECT_FALSE(tail.has("$CS1"));
    const LineView shorter(whole.first(3));
    EXPECT_TRUE(shorter.has("$C"));
    EXPECT_FALSE(shorter.has("$CS1"));
}

namespace
{

using kit::Act;

// Keys of every shape the tables hold: sharing first bytes and prefixes, after "$" and
// "*" and after other bytes, of one byte, flags; more than 64 rules.
constexpr kit::KeyRule kManyRules[] = {
    { "$CS", Act::Call, 0 },
    { "$CSNAME", Act::Call, 1 },
    { "$CSQLOW ", Act::Call, 2 },
    { "$CC", Act::Call, 3 },
    { "$SMS", Act::Call, 4 },
    { "$SMSALARM", Act::Flag, 5 },
    { "$SYS_TIME ", Act::Call, 6 },
    { "$SYSPWDBIND ", Act::FlagOnFirst, 7 },
    { "$DAS ", Act::Flag, 8 },
    { "$DID", Act::Call, 9 },
    { "$DINDLY", Act::Call, 10 },
    { "$DINAS", Act::Call, 11 },
    { "$DINCTPPSLAGT", Act::Call, 12 },
    { "$TMP", Act::Call, 13 },
    { "$TMPFLAGS", Act::Call, 14 },
    { "$TMPI", Act::Call, 15 },
    { "$TMPOC", Act::Call, 16 },
    { "$HUM", Act::Call, 17 },
    { "$HUMI", Act::Call, 18 },
    { "$HUMFLAGS", Act::Call, 19 },
    { "$ITP", Act::Call, 20 },
    { "$IOOR ", Act::Call, 21 },
    { "$IMEI", Act::Call, 22 },
    { "$OTP", Act::Call, 23 },
    { "$OAS", Act::Call, 24 },
    { "$PRIOSYS", Act::Call, 25 },
    { "$PRIOSRABI", Act::Call, 26 },
    { "$M2M_", Act::Call, 27 },
    { "$M2M_HTTP_", Act::Call, 28 },
    { "$M2MD_", Act::Call, 29 },
    { "$MWIFI_AP_", Act::Call, 30 },
    { "$WIFI_AP", Act::Call, 31 },
    { "$NTP_", Act::Call, 32 },
    { "$BUZ", Act::Call, 33 },
    { "$IBUZ", Act::Call, 34 },
    { "$RF_", Act::Call, 35 },
    { "$RPLARM ", Act::Flag, 36 },
    { "$EXTTMP", Act::Call, 37 },
    { "$EXTEMP", Act::Call, 38 },
    { "$ETEMP", Act::Call, 39 },
    { "$AINVER", Act::Call, 40 },
    { "$TIMER", Act::Call, 41 },
    { "$TSPAN", Act::Call, 42 },
    { "$TDATE", Act::Call, 43 },
    { "$$", Act::Call, 44 },
    { "$", Act::Call, 45 },
    { "$ ", Act::Call, 46 },
    { "*TMPC", Act::Call, 47 },
    { "*ETMPC", Act::Call, 48 },
    { "*HUMIDITY", Act::Call, 49 },
    { "*IO", Act::Call, 50 },
    { "**", Act::Flag, 51 },
    { "*", Act::Call, 52 },
    { "IMEI: ", Act::Call, 53 },
    { " Version: ", Act::Call, 54 },
    { "CMD OK", Act::Call, 55 },
    { "x", Act::Call, 56 },
    { "", Act::Call, 57 },
    { "S0", Act::Call, 58 },
    { "\xB2\xFA", Act::Call, 59 },
    { "$\xB2", Act::Call, 60 },
    { "$SOS", Act::Call, 61 },
    { "$SSOS_", Act::Call, 62 },
    { "$EM", Act::Call, 63 },
    { "$EHUMI", Act::Call, 64 },
    { "$EXTHUMIFLAGS", Act::Call, 65 },
    { "$COUNTER_", Act::Call, 66 },
    { "$L1DEF ", Act::FlagOnFirst, 67 },
    { "$IOHT ", Act::Call, 68 },
    { "$TMONTH", Act::Call, 69 },
    { "$DINCTA ", Act::Call, 70 },
    { "$CS", Act::Call, 71 },
};

std::vector<int> walk(const LineView& line, std::span<const kit::KeyRule> rules, kit::Match match)
{
    std::vector<int> found;
    for (const kit::KeyRule& rule : rules) {
        if (!kit::ruleMatches(rule, line))
            continue;
        found.push_back(rule.id);
        if (match == kit::Match::First)
            break;
    }
    return found;
}

std::vector<int> matched(const LineView& line, std::span<const kit::KeyRule> rules, kit::Match match)
{
    std::vector<int> found;
    const int count
        = kit::forEachMatch(line, rules, match, [&](const kit::KeyRule& rule) { found.push_back(rule.id); });
    EXPECT_EQ(count, int(found.size()));
    return found;
}

// Every key with its neighbours (a digit after it, a byte changed, cut short, a NUL
// inside), then noise lines made of the bytes keys are made of, some longer than 256.
QList<QByteArray> linesAround(const std::vector<QByteArray>& keys)
{
    QList<QByteArray> lines = { "", "$", "*", "$$$", "**IO1", "x$CS2 y$SMSALARM1", QByteArray("$SMS0\0$BUZ", 10),
        QByteArray("$DAS \0"
                   "1",
            7),
        QByteArray(300, 'a') + "$CS3 x", QByteArray(300, '$') + "$TMONTH3" };
    for (const QByteArray& key : keys) {
        lines << key << key + "0" << key + "1" << key + "5 v"
              << "ab " + key + "7" << key + key + "1";
        if (!key.isEmpty())
            lines << key.chopped(1) + "X" << key.chopped(1) << QByteArray(key).insert(key.size() / 2, '\0');
    }
    lines << testnoise::Lines(
        11, testnoise::Bytes("$*IMECSTPADR01 _\xB2\xFAx"), { .longEvery = 100, .longLeast = 300 });
    return lines;
}

} // namespace

// Tables are searched by their keys' first bytes: the rules found, and their order, must
// be those of a walk over the whole table, for every key and its neighbours and for
// noise, on lines handed round as the receive path does and on lines seen alone; and a
// table that lives on the heap (never indexed) must give the same.
TEST(KeyRulesTest, TheRulesFoundAreThoseOfAWalkOverTheTable)
{
    std::vector<QByteArray> keys;
    for (const kit::KeyRule& rule : kManyRules)
        keys.emplace_back(rule.key);
    const QList<QByteArray> lines = linesAround(keys);
    std::vector<kit::KeyRule> onHeap(std::begin(kManyRules), std::end(kManyRules));
    int found = 0;
    for (const QByteArray& line : lines) {
        for (const kit::Match match : { kit::Match::First, kit::Match::Every }) {
            const std::vector<int> expected = walk(LineView(line), kManyRules, match);
            EXPECT_EQ(matched(LineView(line), kManyRules, match), expected) << line.left(60).toStdString();
            {
                const LineView::SharedIndex shared(line);
                EXPECT_EQ(matched(LineView(line), kManyRules, match), expected) << line.left(60).toStdString();
            }
            EXPECT_EQ(matched(LineView(line), onHeap, match), expected) << line.left(60).toStdString();
            found += int(expected.size());
        }
    }
    EXPECT_GT(found, 20000); // the lines do reach rules
}

namespace
{

// A page's own table, its key not the first member: the keys of the register and
// analogue tables, which share long prefixes ("$ADIN", "$ADINSMSST"), and a few that
// start otherwise.
struct TaggedKey {
    int tag;
    const char* key;
};
constexpr TaggedKey kTaggedKeys[] = { { 0, "$MDMST" }, { 1, "$MDMSC" }, { 2, "$MDMCG" }, { 3, "$MDFLG" },
    { 4, "$MDMSK" }, { 5, "$MD_MSK" }, { 6, "$MDLKO" }, { 7, "$MDSMSLAG" }, { 8, "$RNAME" }, { 9, "$REG" },
    { 10, "$MREGR" }, { 11, "$MREGV" }, { 12, "$ADINSMSST" }, { 13, "$ADINAOC" }, { 14, "$ADINR" }, { 15, "$ADINST" },
    { 16, "$ADIN" }, { 17, "*ADC_EN" }, { 18, "$AINSMS" }, { 19, "$AINTPE" }, { 20, "IMEI: " }, { 21, "x" },
    { 22, "$" }, { 23, "$MDMSC" } };

std::vector<int> walkKeys(const LineView& line, std::span<const TaggedKey> table, kit::Match match)
{
    std::vector<int> found;
    for (const TaggedKey& entry : table) {
        if (!line.has(entry.key))
            continue;
        found.push_back(entry.tag);
        if (match == kit::Match::First)
            break;
    }
    return found;
}

std::vector<int> foundKeys(const LineView& line, std::span<const TaggedKey> table, kit::Match match)
{
    std::vector<int> found;
    const kit::KeyColumn keys { table.data(), table.size(), sizeof(TaggedKey), offsetof(TaggedKey, key) };
    const int count = kit::forEachKey(line, keys, match, [&](std::size_t n) { found.push_back(table[n].tag); });
    EXPECT_EQ(count, int(found.size()));
    return found;
}

} // namespace

// The same for a page's own table of keys: the entry found first, and every entry found,
// are those of a walk testing each key in turn; the same from a copy on the heap.
TEST(KeyRulesTest, AnyTableOfKeysFindsWhatAWalkFinds)
{
    std::vector<QByteArray> keys;
    for (const TaggedKey& entry : kTaggedKeys)
        keys.emplace_back(entry.key);
    const std::vector<TaggedKey> onHeap(std::begin(kTaggedKeys), std::end(kTaggedKeys));
    int found = 0;
    for (const QByteArray& line : linesAround(keys)) {
        const LineView view(line);
        for (const kit::Match match : { kit::Match::First, kit::Match::Every }) {
            const std::vector<int> expected = walkKeys(view, kTaggedKeys, match);
            EXPECT_EQ(foundKeys(view, kTaggedKeys, match), expected) << line.left(60).toStdString();
            EXPECT_EQ(foundKeys(view, onHeap, match), expected) << line.left(60).toStdString();
            found += int(expected.size());
        }
        const TaggedKey* first = kit::firstKeyIn<TaggedKey>(view, kTaggedKeys);
        const std::vector<int> expected = walkKeys(view, kTaggedKeys, kit::Match::First);
        ASSERT_EQ(first != nullptr, !expected.empty()) << line.left(60).toStdString();
        if (first) {
            EXPECT_EQ(first->tag, expected.front()) << line.left(60).toStdString();
        }
    }
    EXPECT_GT(found, 1000);
}

// One constant table read through each of two key columns: each column finds its own keys.
TEST(KeyRulesTest, EachKeyColumnOfOneTableFindsItsOwnKeys)
{
    struct TwoKeys {
        const char* first;
        const char* second;
    };
    static constexpr TwoKeys kTable[] = { { "$AAA", "$BBB" }, { "$CCC", "*DDD" } };
    const auto column = [](std::size_t offset) {
        return kit::KeyColumn { kTable, std::size(kTable), sizeof(TwoKeys), offset };
    };
    const auto found = [](const char* line, const kit::KeyColumn& keys) {
        std::vector<std::size_t> at;
        kit::forEachKey(
            LineView(QByteArrayView(line)), keys, kit::Match::Every, [&](std::size_t n) { at.push_back(n); });
        return at;
    };
    for (int round = 0; round < 2; ++round) { // the second round finds the indexes made
        EXPECT_EQ(found("$AAA $CCC", column(offsetof(TwoKeys, first))), (std::vector<std::size_t> { 0, 1 }));
        EXPECT_EQ(found("$BBB *DDD", column(offsetof(TwoKeys, second))), (std::vector<std::size_t> { 0, 1 }));
        EXPECT_TRUE(found("$BBB *DDD", column(offsetof(TwoKeys, first))).empty());
        EXPECT_TRUE(found("$AAA $CCC", column(offsetof(TwoKeys, second))).empty());
    }
}

TEST(ReadersTest, LeadingIndexSkipsOneSeparatorAndKeepsLongIndexesApart)
{
    struct Case {
        const char* value;
        bool found;
        qint64 index;
        const char* rest;
    } cases[] = {
        { "3 250", true, 3, "250" },
        { "12,Bob", true, 12, "Bob" },
        { "7", true, 7, "" },
        { "7:", true, 7, "" },
        { "x7 1", false, 0, "" },
        { "", false, 0, "" },
        // eleven digits at most; the twelfth is the separator that is skipped
        { "429496729600 9", true, 42949672960, " 9" },
        { "4294967296 1", true, 4294967296, "1" },
    };
    for (const Case& c : cases) {
        const auto got = kit::leadingIndex(c.value);
        ASSERT_EQ(got.has_value(), c.found) << c.value;
        if (!c.found)
            continue;
        EXPECT_EQ(got->index, c.index) << c.value;
        EXPECT_EQ(got->rest, QByteArrayView(c.rest)) << c.value;
    }
    // 2^32 must not wrap onto row 0
    EXPECT_FALSE(kit::isRow(kit::leadingIndex("4294967296 x")->index, 10));
    EXPECT_TRUE(kit::isRow(9, 10));
    EXPECT_FALSE(kit::isRow(-1, 10));
}

TEST(ReadersTest, NumbersReadLikeTheCReadersWithoutOverflow)
{
    EXPECT_EQ(kit::leadingInt(QByteArrayView("  -15min")), -15);
    EXPECT_EQ(kit::leadingInt(QByteArrayView("abc")), 0);
    EXPECT_EQ(kit::leadingInt(QByteArrayView("99999999999999")), INT_MAX);
    EXPECT_EQ(kit::leadingInt(QStringLiteral("15min")), 15);
    EXPECT_DOUBLE_EQ(kit::leadingDouble(" 2.50kg"), 2.5);
    EXPECT_DOUBLE_EQ(kit::leadingDouble("-.5"), -0.5);
    EXPECT_DOUBLE_EQ(kit::leadingDouble("1e3x"), 1000.0);
    EXPECT_DOUBLE_EQ(kit::leadingDouble("2,5"), 2.0);
    EXPECT_DOUBLE_EQ(kit::leadingDouble("x"), 0.0);
    EXPECT_DOUBLE_EQ(kit::leadingDouble(""), 0.0);
}

// The two decimal rules side by side: the C reader's (blanks and a sign before the
// digits) for values read "as a number", and the digits alone for the device's indexes
// that count only when a digit stands first.
TEST(ReadersTest, LeadingDigitsTakeNoBlankOrSignThatTheNumberReaderTakes)
{
    struct Case {
        const char* text;
        int number; // DecimalValue
        int digits; // LeadingDigitsValue
    };
    const Case cases[] = {
        { "1 1", 1, 1 },
        { " 1 1", 1, 0 },
        { "\t7", 7, 0 },
        { "+9 5", 9, 0 },
        { "-3", -3, 0 },
        { "09", 9, 9 },
        { "12ab", 12, 12 },
        { "x1", 0, 0 },
        { "", 0, 0 },
        { "99999999999999", INT_MAX, INT_MAX },
        { "-99999999999999", INT_MIN, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalValue(c.text), c.number) << '"' << c.text << '"';
        EXPECT_EQ(LeadingDigitsValue(c.text), c.digits) << '"' << c.text << '"';
    }
    // a NUL ends the text as it ends a C text
    EXPECT_EQ(LeadingDigitsValue(QByteArrayView("4\0"
                                                "5",
                  3)),
        4);
}

TEST(ReadersTest, PaddedMasksReadPadsAsLeadingZeros)
{
    EXPECT_EQ(kit::padLeft("1FFFF", 8, 'O'), QByteArray("OOO1FFFF"));
    EXPECT_EQ(kit::padLeft("123456789", 8, 'O'), QByteArray("123456789"));
    EXPECT_EQ(kit::paddedHexMask("1FFFF", 8, 'O'), 0x1FFFFu);
    EXPECT_EQ(kit::paddedHexMask("1", 8, 'O'), 1u);
    EXPECT_EQ(kit::paddedHexMask("", 8, 'O'), 0u);
    EXPECT_EQ(kit::paddedHexMask("5", 4, '0'), 5u);
    EXPECT_EQ(kit::paddedHexMask("abcde", 8, '0'), 0xABCDEu);
}
