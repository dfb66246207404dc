// Command bytes from the pages' literals: printf's results for the conversions the
// pages use, whatever the locale, with typed line breaks taken out of text fields.
#include "pages/kit/Wire.h"

#include "link/TextCoding.h"

#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>

using wire::detail::Kind;

// The literal is checked against its arguments when a page is compiled.
static constexpr Kind kIntText[] = { Kind::Int, Kind::Text };
// matches holds when the literal's conversions agree in number and order with the kinds given;
// "%%" is an escaped percent and takes no argument, so "%d" then "%s" use up exactly Int then
// Text.
static_assert(wire::detail::matches("%%CS%d%s\r", kIntText, 2));
// One kind for two conversions fails.
static_assert(!wire::detail::matches("%%CS%d%s\r", kIntText, 1));
// Order counts: "%s" meeting the Int kind fails.
static_assert(!wire::detail::matches("%%CS%s%d\r", kIntText, 2));
// A literal with fewer conversions than kinds fails too, so an unused argument is caught as well
// as a missing one.
static_assert(!wire::detail::matches("%%CS%d\r", kIntText, 2));
// "%n" is not among the accepted conversions, even when a kind is offered for it.
static_assert(!wire::detail::matches("%n", kIntText, 1));
// A literal holding only "%%" escapes matches zero kinds.
static_assert(wire::detail::matches("%%DUMPP\r%%IMEI\r", kIntText, 0));

TEST(WireTest, PagesLiteralsGiveTheirBytes)
{
    EXPECT_EQ(wire::format("%%DUMPP\r%%IMEI\r"), QByteArray("%DUMPP\r%IMEI\r"));
    // An empty text adds nothing: "%CS", then "3", then "", then "\r".
    EXPECT_EQ(wire::format("%%CS%d%s\r", 3, ""), QByteArray("%CS3\r"));
    // "%2.2d" gives at least two digits, so 3 becomes "03"; a QByteArray argument is taken as
    // text.
    EXPECT_EQ(wire::format("%%P%2.2d%s\r", 3, QByteArray("Bob")), QByteArray("%P03Bob\r"));
    // 0x10005 prints as "10005" in lowercase hex, and the precision of 8 pads it with zeros to
    // "00010005".
    EXPECT_EQ(wire::format("%%BASEPRIO=%d,%8.8x\r", 2, 0x10005u), QByteArray("%BASEPRIO=2,00010005\r"));
    EXPECT_EQ(wire::format("%%DINPRIO=%d,%4.4x,%4.4x\r", 9, 0xAu, 0xFFFFu), QByteArray("%DINPRIO=9,000a,ffff\r"));
    EXPECT_EQ(wire::format("%%IOCU0,%.2f\r", 2.5), QByteArray("%IOCU0,2.50\r"));
    // "%c" with '%' writes the percent sign itself; a QString argument is accepted for "%s".
    EXPECT_EQ(wire::format("%cMDADDR%s\r", '%', QStringLiteral("12")), QByteArray("%MDADDR12\r"));
    // -1 through "%d" keeps its sign, and the empty texts leave adjacent commas.
    EXPECT_EQ(wire::format("%%MQTT_REMOTECMD%d=%s,%s,%s,%d,%d,%d\r", 0, "", "", "", 0, 255, -1),
        QByteArray("%MQTT_REMOTECMD0=,,,0,255,-1\r"));
}

// Every integer and fraction conversion against the C library's own, in the "C" locale.
TEST(WireTest, NumbersMatchPrintf)
{
    // Flags, widths and precisions together; "%.0d" with 0 prints nothing in printf, and the
    // formatter must match.
    const char* intFormats[] = { "%d", "%5d", "%-5d|", "%05d", "%+d", "% d", "%2.2d", "%.0d", "%x", "%X", "%8.8x",
        "%#x", "%o", "%#o", "%u", "%3c" };
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    const int ints[] = { 0, 3, -7, 42, 255, 65535, -2147483647 - 1, 2147483647 };
    for (const char* f : intFormats) {
        for (int v : ints) {
            // "%c" is compared only for printable values 32 to 126, so 0, 255, 65535 and the
            // negatives are skipped for it.
            if (f[std::strlen(f) - 1] == 'c' && (v < 32 || v > 126))
                continue;
            char expected[128];
            std::snprintf(expected, sizeof expected, f, v);
            // Arg wraps one value; formatArgs takes a span of them, here of length one.
            const wire::detail::Arg arg(v);
            EXPECT_EQ(wire::detail::formatArgs(f, { &arg, 1 }), QByteArray(expected)) << f << " " << v;
        }
    }
    const char* realFormats[] = { "%.2f", "%f", "%8.3f", "%-8.1f|", "%08.2f", "%+.1f", "%.4f", "%e", "%.3g", "%g" };
    // 0.005 tests rounding at "%.2f", and 1e7 makes "%g" switch to exponent form.
    const double reals[] = { 0.0, 2.5, -2.5, 0.005, 1234.5678, -0.001, 1e7 };
    for (const char* f : realFormats) {
        for (double v : reals) {
            char expected[128];
            std::snprintf(expected, sizeof expected, f, v);
            const wire::detail::Arg arg(v);
            EXPECT_EQ(wire::detail::formatArgs(f, { &arg, 1 }), QByteArray(expected)) << f << " " << v;
        }
    }
}

TEST(WireTest, TextFieldsLoseLineBreaksUnlessRaw)
{
    // The typed CR LF inside the text argument is removed, while the literal's own "\r\n" stays.
    EXPECT_EQ(wire::format("%%S%2.2d%s\r\n", 4, QStringLiteral("Door\r\n%ATF")), QByteArray("%S04Door%ATF\r\n"));
    // The five-byte argument "a", NUL, "b", LF, "c" loses its NUL and its LF and becomes "abc".
    EXPECT_EQ(wire::format("%%S%2.2d%s\r\n", 4, QByteArray("a\0b\nc", 5)), QByteArray("%S04abc\r\n"));
    // wire::Raw passes its text through with its line breaks kept.
    EXPECT_EQ(wire::format("%%UE2ASC%s\r", wire::Raw { "a\r\nb" }), QByteArray("%UE2ASCa\r\nb\r"));
    // Left and right justification to a width, and a precision that cuts "xyz" to "xy".
    EXPECT_EQ(wire::format("[%-6s|%4s|%.2s]", "ab", "c", "xyz"), QByteArray("[ab    |   c|xy]"));
    EXPECT_EQ(wire::typed(QStringLiteral("a\rb\nc")), QByteArray("abc"));
}

TEST(WireTest, NamesTravelAsGbkOrUcsHex)
{
    // g_bUcsCharset is global, so it is saved here and restored at the end for the tests that
    // follow.
    const bool saved = g_bUcsCharset;
    g_bUcsCharset = false;
    EXPECT_EQ(wire::name(QStringLiteral("ABC")), QByteArray("ABC"));
    EXPECT_EQ(wire::name(QString::fromUtf8("中文A")), QByteArray("\xD6\xD0\xCE\xC4\x41"));
    EXPECT_EQ(wire::decode("\xD6\xD0\xCE\xC4\x41", wire::Coding::Name), QString::fromUtf8("中文A"));
    // ucs gives four hex digits per UTF-16 unit, so 'A' becomes "0041".
    EXPECT_EQ(wire::ucs(QStringLiteral("AB")), QByteArray("00410042"));
    EXPECT_EQ(wire::decode("00410042", wire::Coding::Ucs), QStringLiteral("AB"));
    // With the flag off, Name decoding leaves hex text exactly as it is.
    EXPECT_EQ(wire::decode("00410042", wire::Coding::Name), QStringLiteral("00410042"));
    g_bUcsCharset = true;
    // With the flag on, name gives UCS hex even for plain ASCII.
    EXPECT_EQ(wire::name(QStringLiteral("ABC")), QByteArray("004100420043"));
    EXPECT_EQ(wire::name(QString::fromUtf8("中")), QByteArray("4E2D"));
    EXPECT_EQ(wire::decode("004100420043", wire::Coding::Name), QStringLiteral("ABC"));
    // a hex name keeps its typed line break as 000D000A
    EXPECT_EQ(
        wire::format("%%P%2.2d%s\r", 1, wire::name(QStringLiteral("A\r\nB"))), QByteArray("%P010041000D000A0042\r"));
    g_bUcsCharset = saved;
}

// A German locale writes 2,50 through printf; the device would read two fields.
TEST(WireTest, FractionsIgnoreTheLocale)
{
    // The locale is built into a temporary folder and found through LOCPATH, so the test needs no
    // locale installed on the system.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int rc = QProcess::execute(QStringLiteral("localedef"),
        { QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
            dir.filePath(QStringLiteral("de_DE.UTF-8")) });
    const QByteArray oldPath = qgetenv("LOCPATH");
    setenv("LOCPATH", dir.path().toLocal8Bit().constData(), 1);
    // The name is copied into a std::string because a later setlocale call may overwrite the
    // buffer it points to.
    const std::string oldLocale = std::setlocale(LC_NUMERIC, nullptr);
    // GTEST_SKIP returns from the test, so LOCPATH is put back before skipping.
    if (rc != 0 || !std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        setenv("LOCPATH", oldPath.constData(), 1);
        GTEST_SKIP() << "no German locale can be made here";
    }
    char cText[32];
    std::snprintf(cText, sizeof cText, "%.2f", 2.5);
    // A control check: it confirms that printf really writes a comma under this locale.
    EXPECT_STREQ(cText, "2,50"); // the fault the formatter avoids
    EXPECT_EQ(wire::format("%%IOCU0,%.2f\r", 2.5), QByteArray("%IOCU0,2.50\r"));
    // The numeric locale is restored before the test ends so that later tests format in the
    // previous locale.
    std::setlocale(LC_NUMERIC, oldLocale.c_str());
    if (oldPath.isNull())
        unsetenv("LOCPATH");
    else
        setenv("LOCPATH", oldPath.constData(), 1);
}
