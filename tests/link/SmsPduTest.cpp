/*
 * Tests _7BitCode, the SMS PDU coder. It covers semi-octet address swapping, 7-bit packing, hex
 * parsing and time-stamp formatting. It builds SMS-SUBMIT PDUs in 7-bit, UCS-2 and 8-bit forms
 * under the SmsPduSwitches flags. It decodes SMS-DELIVER PDUs and status reports. It also builds
 * caller-icon, operator-logo and picture payloads split into parts. Most tests pass the switches
 * to the constructor; the default constructor instead reads them from the settings store, as
 * SwitchesComeFromTheSettingsStore shows.
 */
#include "link/SmsPdu.h"

#include "FreshConfigHome.h"
#include "link/Gbk.h"
#include "link/RegSetting.h"
#include "link/TextCoding.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// An SMS-DELIVER from a service centre: originator 27838890001, 7-bit "hellohello",
// stamp 99-03-29 15:16:59.
const QByteArray kDeliver = "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";
// A status report: recipient 31628870634, stamps 11-01-11 17:59:15 and 17:59:17.
const QByteArray kReport = "0791947106004034"
                           "06"
                           "D7"
                           "0B91"
                           "1326880736F4"
                           "11101171955140"
                           "11101171957140"
                           "00";

// Byte i is i*7+3, so neighbouring bytes differ and a slice taken from the wrong place shows up.
// For count 3 this gives 03 0A 11.
QByteArray bitmapOf(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += char(i * 7 + 3);
    return bytes;
}

QByteArray hexOf(const QByteArray& bytes)
{
    // Upper-case hex, the form the message builders produce.
    return bytes.toHex().toUpper();
}

struct Decoded {
    bool ok = false;
    QByteArray unused, number, text, time;
    // Starts at -1; the decoder sets it even when decoding fails.
    int kind = -1;
};

Decoded decode(const QByteArray& pdu, SmsPduSwitches switches = {})
{
    Decoded d;
    // Preset so each test can check that the decoder empties this output.
    d.unused = "stale";
    d.ok = _7BitCode(switches).DecodeDeliverPdu(pdu, d.unused, d.number, d.text, d.time, d.kind);
    return d;
}

} // namespace

TEST(SmsPduTest, SemiOctetAddresses)
{
    struct {
        QByteArray digits, encoded;
    } cases[] = { { "12345", "2143F5" }, { "123456", "214365" }, { "46708251358", "6407281553F8" }, { "", "" } };
    for (const auto& c : cases) {
        QByteArray text = c.digits;
        _7BitCode::EncodeAddress(text);
        EXPECT_EQ(text, c.encoded);
        // Swapping back drops the F filler and gives the original digits.
        _7BitCode::SwapSemiOctets(text, 0);
        EXPECT_EQ(text, c.digits);
    }
    QByteArray withType = "912143F5";
    // With 1, the leading "91" octet is kept as it is and only the rest is swapped.
    _7BitCode::SwapSemiOctets(withType, 1);
    EXPECT_EQ(withType, "9112345");
}

TEST(SmsPduTest, SevenBitPackingAndUnpacking)
{
    struct {
        QByteArray text, packed, unpacked;
    } cases[] = {
        { "hellohello", "E8329BFD4697D9EC37", QByteArray("hellohello\0", 11) },
        { "12345678", "31D98C56B3DD70", "12345678" },
        { "1234567", "31D98C56B3DD00", QByteArray("1234567\0", 8) },
        { "A", "41", QByteArray("A\0", 2) },
        { "", "", "" },
    };
    // Unpacking does not know the character count, so the padding bits of the last group
    // come back as one more character.
    for (const auto& c : cases) {
        QByteArray text = c.text;
        // Pack7Bit returns the character count, not the packed length, and replaces the text with
        // its hex. Eight characters take 8×7 = 56 bits, exactly 7 octets, so no padding character
        // comes back.
        EXPECT_EQ(_7BitCode::Pack7Bit(text), c.text.size());
        EXPECT_EQ(text, c.packed);
        _7BitCode::Unpack7Bit(text);
        EXPECT_EQ(text, c.unpacked) << c.text.constData();
    }
    QByteArray odd = "E8329"; // a trailing half octet is not read
    _7BitCode::Unpack7Bit(odd);
    // Two whole octets hold 16 bits: two 7-bit characters, then 2 leftover bits that unpack as a
    // NUL.
    EXPECT_EQ(odd, QByteArray("he\0", 3));
}

TEST(SmsPduTest, HexReadersAndTimeStamps)
{
    // Two upper-case digits are needed; a third digit is ignored.
    EXPECT_EQ(_7BitCode::ParseHexByte(""), -1);
    EXPECT_EQ(_7BitCode::ParseHexByte("A"), -1);
    EXPECT_EQ(_7BitCode::ParseHexByte("1F"), 0x1F);
    EXPECT_EQ(_7BitCode::ParseHexByte("FF9"), 0xFF);
    EXPECT_EQ(_7BitCode::ParseHexByte("1G"), 0x1F); // a bad second digit counts 15
    EXPECT_GT(_7BitCode::ParseHexByte("g1"), 255); // a bad first digit cannot pass for a byte
    EXPECT_EQ(_7BitCode::HexDigitValue('9'), 9);
    EXPECT_EQ(_7BitCode::HexDigitValue('E'), 14);
    // Only upper-case letters are hex digits here.
    EXPECT_EQ(_7BitCode::HexDigitValue('e'), 255);

    QByteArray stamp = "99309251619580";
    // Worked case: the pairs 99 30 92 51 61 95 80 are swapped to 99 03 29 15 16 59 08. The year
    // gets the prefix 20, and the last pair is dropped.
    EXPECT_TRUE(_7BitCode::FormatScts(stamp));
    EXPECT_EQ(stamp, "2099-03-29 15:16:59"); // the time-zone octet is not used
    QByteArray shortStamp = "99309251619";
    // Eleven digits are too few for the date and the time, so the stamp is refused and left
    // unchanged.
    EXPECT_FALSE(_7BitCode::FormatScts(shortStamp));
    EXPECT_EQ(shortStamp, "99309251619");
}

TEST(SmsPduTest, ReadAddressFieldStaysInsideThePdu)
{
    QByteArray digits = "x", text = "y";
    // The first octet gives five digits and 91 is the type. The digits fill three octets, and the
    // trailing 00 is not read.
    EXPECT_TRUE(_7BitCode::ReadAddressField("05912143F500", digits, text, 0));
    EXPECT_EQ(digits, "2143F5"); // five digits take three octets
    EXPECT_EQ(text, "");
    struct {
        QByteArray pdu;
        int position;
    } rejected[]
        = { { "05912143F5", 0 }, { "05", 0 }, { "05912143F500", 11 }, { "05912143F500", -2 }, { "05912143F500", 40 } };
    for (const auto& r : rejected) {
        digits = "x";
        EXPECT_FALSE(_7BitCode::ReadAddressField(r.pdu, digits, text, r.position)) << r.pdu.constData();
        // The digits output is emptied on every failure.
        EXPECT_EQ(digits, "");
    }
}

TEST(SmsPduTest, SubmitPduFields)
{
    const QByteArray number = "6407281553F8"; // 46708251358
    const QByteArray hello = "E8329BFD4697D9EC37";
    struct {
        SmsPduSwitches switches;
        int flash, sevenBit;
        QByteArray pdu;
        // Every expected PDU is 24 octets including the leading service-centre octet "00". The
        // returned 23 leaves that octet out, which is why the forceNoSc case returns the same
        // count.
        int length;
    } cases[] = {
        { {}, 0, 1, "0011000B816407281553F80000AA0AE8329BFD4697D9EC37", 23 },
        { {}, 1, 1, "0011000B816407281553F80000AA0AE8329BFD4697D9EC37", 23 }, // seven-bit wins
        { {}, 1, 0, "0011000B816407281553F80018AA09E8329BFD4697D9EC37", 23 },
        { {}, 0, 0, "0011000B816407281553F80008AA09E8329BFD4697D9EC37", 23 },
        { { .forceNoSc = true }, 0, 1, "11000B816407281553F80000AA0AE8329BFD4697D9EC37", 23 },
        { { .rsr = true }, 0, 0, "0031000B816407281553F80008AA09E8329BFD4697D9EC37", 23 },
        { { .rrp = true }, 0, 0, "0091000B816407281553F80008AA09E8329BFD4697D9EC37", 23 },
        { { .rsr = true, .rrp = true }, 0, 0, "00B1000B816407281553F80008AA09E8329BFD4697D9EC37", 23 },
    };
    for (const auto& c : cases) {
        QByteArray pdu;
        EXPECT_EQ(_7BitCode(c.switches).EncodeSubmitPdu(number, hello, pdu, c.flash, c.sevenBit), c.length);
        EXPECT_EQ(pdu, c.pdu);
    }
    QByteArray pdu;
    EXPECT_EQ(_7BitCode(SmsPduSwitches {}).EncodeSubmitPdu("214365", "", pdu, 0, 0), 11);
    // Worked count: 24 hex characters make 12 octets, and leaving out the service-centre octet
    // gives 11.
    EXPECT_EQ(pdu, "00110006812143650008AA00"); // an even number has no filler to discount
}

TEST(SmsPduTest, EightBitSubmitPduFields)
{
    const QByteArray number = "2143F5";
    const QByteArray data = "0605041583158300";
    struct {
        SmsPduSwitches switches;
        QByteArray pdu;
        int length;
    } cases[] = {
        { {},
            "0051000591"
            "2143F5"
            "00F50008"
            "0605041583158300",
            19 },
        { { .forceNoSc = true },
            "51000591"
            "2143F5"
            "00F50008"
            "0605041583158300",
            19 },
        { { .rsr = true },
            "0071000591"
            "2143F5"
            "00F50008"
            "0605041583158300",
            19 },
        { { .rrp = true },
            "00D1000591"
            "2143F5"
            "00F50008"
            "0605041583158300",
            19 },
        { { .rsr = true, .rrp = true, .longValid = true },
            "00F1000591"
            "2143F5"
            "00F5AA08"
            "0605041583158300",
            19 },
    };
    for (const auto& c : cases) {
        QByteArray pdu;
        EXPECT_EQ(_7BitCode(c.switches).EncodeSubmitPdu8Bit(number, data, pdu), c.length);
        EXPECT_EQ(pdu, c.pdu);
    }
}

TEST(SmsPduTest, DecodesDeliverPdus)
{
    Decoded d = decode(kDeliver);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.unused, "");
    EXPECT_EQ(d.number, "27838890001");
    EXPECT_EQ(d.time, "2099-03-29 15:16:59");
    // For these deliver PDUs, kind equals the hex offset of the user-data length. Here it is 16 +
    // 2 + 16 + 2 + 2 + 14 = 52.
    EXPECT_EQ(d.kind, 52);
    EXPECT_EQ(d.text, QByteArray("hellohello\0", 11));

    // The same without its service-centre field.
    d = decode(kDeliver.mid(16), { .skipSmsc = true });
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.number, "27838890001");
    EXPECT_EQ(d.kind, 36);

    // UCS-2 text comes back as GBK; 8-bit data stays hex; an empty message is empty.
    const QByteArray head = "00040B917238880900F100";
    const QByteArray stamp = "99309251619580";
    // Coding octet 08 marks UCS-2 with a four-octet length, and the text is converted to GBK.
    d = decode(head + "08" + stamp + "04" + "4F60597D");
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.text, gbk::fromUnicode(u"你好"));
    d = decode(head + "F4" + stamp + "03" + "0102FF");
    EXPECT_EQ(d.text, "0102FF");
    // A length of 00 gives empty text even though bytes follow.
    d = decode(head + "00" + stamp + "00" + "E832");
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.text, "");

    // A PDU that ends where the user data length belongs is no message.
    d = decode(head + "00" + stamp);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.kind, 38);
}

TEST(SmsPduTest, DecodesStatusReports)
{
    Decoded d = decode(kReport);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.kind, 1);
    EXPECT_EQ(d.number, "31628870634");
    EXPECT_EQ(d.time, "2011-01-11 17:59:15");
    // The time is the first stamp. The text is the second stamp followed by a GBK note chosen by
    // the report.
    EXPECT_EQ(d.text, "2011-01-11 17:59:17" + gbk::fromUnicode(u" 已收到信息[状态正常]"));

    QByteArray refused = kReport;
    // Position 16 is the first octet after the 16-character service-centre field. Changing it from
    // 06 to 02 changes the appended note.
    refused.replace(16, 2, "02");
    d = decode(refused);
    EXPECT_TRUE(d.ok);
    EXPECT_TRUE(d.text.endsWith(gbk::fromUnicode(u" 已收到信息[拒绝回应]")));
}

TEST(SmsPduTest, RejectsShortAndMalformedPdus)
{
    // Every cut of a valid PDU short of its last needed field is refused, never read past.
    for (const QByteArray& pdu : { kDeliver, kReport }) {
        // The deliver PDU needs everything up to and including its length octet (52 + 2). The
        // report needs everything up to but not including its final status octet, 66 − 2 = 64.
        const int needed = pdu == kDeliver ? 54 : 64;
        for (int n = 0; n < needed; ++n) {
            Decoded d = decode(pdu.left(n));
            EXPECT_FALSE(d.ok) << n;
            EXPECT_EQ(d.unused, "");
            EXPECT_EQ(d.text, "");
        }
        EXPECT_TRUE(decode(pdu.left(needed)).ok);
    }
    QByteArray lower = kDeliver.toLower();
    QByteArray junk = kDeliver;
    junk[30] = 'G';
    QByteArray badCentre = "FF" + kDeliver.mid(2);
    // Lower-case hex, a non-hex character, a service-centre length of FF, and a bare
    // four-character PDU are all refused.
    for (const QByteArray& pdu : { lower, junk, badCentre, QByteArray("0004") })
        EXPECT_FALSE(decode(pdu).ok) << pdu.constData();
}

TEST(SmsPduTest, SwitchesComeFromTheSettingsStore)
{
    FreshConfigHome home;
    ASSERT_TRUE(home.isValid());
    // A fresh configuration home has no settings, so every switch is off.
    const SmsPduSwitches none = SmsPduSwitches::FromSettings();
    EXPECT_FALSE(none.forceNoSc || none.rsr || none.rrp || none.longValid || none.skipSmsc);

    // CRegSetting writes to the same store that FromSettings reads.
    CRegSetting settings;
    settings.SetForceNoSc(1);
    settings.SetRsr(1);
    settings.SetSkipSmsc(1);
    const SmsPduSwitches some = SmsPduSwitches::FromSettings();
    EXPECT_TRUE(some.forceNoSc && some.rsr && some.skipSmsc);
    EXPECT_FALSE(some.rrp || some.longValid);

    QByteArray pdu;
    // The default constructor reads the switches. forceNoSc drops the leading 00 and rsr turns 11
    // into 31. skipSmsc does not change encoding, and the count stays 11.
    EXPECT_EQ(_7BitCode().EncodeSubmitPdu("214365", "", pdu, 0, 0), 11);
    EXPECT_EQ(pdu, "310006812143650008AA00");
}

TEST(SmsPduTest, CallerIconMessage)
{
    const QByteArray bitmap = bitmapOf(126);
    QByteArray data;
    // The payload is a fixed header followed by the bitmap's hex.
    _7BitCode::BuildCallerIconMessage(data, bitmap);
    EXPECT_EQ(data,
        "06050415831583"
        "00480E01"
            + hexOf(bitmap));
    // A bitmap one byte shorter than 126 gives an empty payload.
    _7BitCode::BuildCallerIconMessage(data, bitmap.left(125));
    EXPECT_EQ(data, "");
}

TEST(SmsPduTest, ConcatenatedPartsCarryTheWholeBitmapInOrder)
{
    const QByteArray text = "Hi";
    // The text item holds the two characters of "Hi" as UCS-2, with 04 giving their byte count.
    const QByteArray textItem = "00"
                                "04"
                                "00480069";
    struct {
        const char* name;
        int bitmapSize;
        QList<QByteArray> heads;
        std::function<void(QByteArray&, const QByteArray&, int)> build;
    } builders[] = {
        { "operator logo", 126,
            { "0B050415820000000301020130"
              "42F0"
              "10"
              "0A00480E01",
                "0B0504158200000003010202" },
            [](QByteArray& part, const QByteArray& bitmap, int n) {
                // The last two arguments appear verbatim in the first part's head.
                _7BitCode::BuildOperatorLogoParts(part, bitmap, n, "42F0", "10");
            } },
        { "picture", 252,
            { "0B0504158A000000030103013001" + textItem + "02010000481C01", "0B0504158A00000003010302",
                "0B0504158A00000003010303" },
            [&](QByteArray& part, const QByteArray& bitmap, int n) {
                _7BitCode::BuildPictureMessageParts(part, text, bitmap, n);
            } },
        { "small picture", 126,
            { "0B0504158A000000030102013001" + textItem + "02010000480E01", "0B0504158A00000003010202" },
            [&](QByteArray& part, const QByteArray& bitmap, int n) {
                _7BitCode::BuildPictureMessageParts2(part, text, bitmap, n);
            } },
    };
    for (const auto& b : builders) {
        SCOPED_TRACE(b.name);
        const QByteArray bitmap = bitmapOf(b.bitmapSize);
        QByteArray payloads;
        for (int n = 0; n < b.heads.size(); ++n) {
            QByteArray part;
            b.build(part, bitmap, n);
            ASSERT_TRUE(part.startsWith(b.heads[n])) << n;
            // 280 hex characters are 140 octets, the most one part carries.
            EXPECT_LE(part.size(), 280);
            if (n + 1 < b.heads.size()) {
                EXPECT_EQ(part.size(), 280); // every part but the last is filled
            }
            payloads += part.mid(b.heads[n].size());
        }
        // The payloads after each head, joined in order, give exactly the bitmap's hex, so no byte
        // is lost or repeated across parts.
        EXPECT_EQ(payloads, hexOf(bitmap));
        // Part numbers below zero or past the last part give an empty result, overwriting whatever
        // the output held.
        for (int n : { -1, int(b.heads.size()) }) {
            QByteArray part = "stale";
            b.build(part, bitmap, n);
            EXPECT_EQ(part, "");
        }
        QByteArray part = "stale";
        // A bitmap one byte short of the size the builder needs gives an empty part.
        b.build(part, bitmap.left(b.bitmapSize - 1), 0);
        EXPECT_EQ(part, "");
    }
}
