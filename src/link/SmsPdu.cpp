/*
 * Builds SMS-SUBMIT PDUs and decodes SMS-DELIVER and status-report PDUs as upper-case hex text,
 * with helpers for semi-octet addresses, 7-bit packing and timestamps. Each coder copies its
 * switches when it is constructed. When building, they choose the service-centre octet, the
 * first-octet bits and the validity; when decoding, they decide whether a leading SMSC field is
 * skipped. The submit builders paste the number and user data in as given, so the number must
 * already have gone through EncodeAddress and the user data must already be hex. Decoding runs
 * from DecodeDeliverPdu through ReadAddressField, SwapSemiOctets, FormatScts and DecodeUserData,
 * and the Smart Messaging builders cut one bitmap into parts through selectPart.
 */
#include "link/SmsPdu.h"

#include "link/Gbk.h"
#include "link/RegSetting.h"
#include "link/TextCoding.h"

#include <QString>
#include <algorithm>
#include <utility>

_7BitCode::_7BitCode()
    : m_switches(SmsPduSwitches::FromSettings())
{
}

_7BitCode::_7BitCode(const SmsPduSwitches& switches)
    : m_switches(switches)
{
}

namespace
{

// Picks one of the caller's four first-octet texts by the two switches; with both set the combined
// text wins, so that test has to come first.
QByteArray firstOctet(bool rsr, bool rrp, const char* plain, const char* report, const char* reply, const char* both)
{
    if (rsr && rrp)
        return both;
    if (rrp)
        return reply;
    if (rsr)
        return report;
    return plain;
}

int tpduLength(const QByteArray& pdu, bool withServiceCentre)
{
    return int(pdu.size() / 2) - (withServiceCentre ? 1 : 0);
}

bool isUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// A PDU the decoder accepts: whole octets of upper-case hex digits.
bool isWellFormed(const QByteArray& pdu)
{
    return pdu.size() % 2 == 0 && std::all_of(pdu.begin(), pdu.end(), isUpperHex);
}

QByteArray hexOf(QByteArrayView bytes, qsizetype from, qsizetype count)
{
    QByteArray out;
    for (qsizetype i = from; i < from + count; ++i)
        out += ByteToHex(static_cast<unsigned char>(bytes[i]));
    return out;
}

// Appends bitmap bytes from index `next` while the part has room (280 digits) and bytes
// remain below `end`; returns the index of the first byte not used.
qsizetype appendBitmap(QByteArray& part, QByteArrayView bitmap, qsizetype next, qsizetype end)
{
    // 280 hex digits are 140 octets, the most user data one SMS carries.
    while (part.size() < 280 && next < end)
        part += ByteToHex(static_cast<unsigned char>(bitmap[next++]));
    return next;
}

QByteArray pictureTextItem(const QByteArray& text)
{
    QByteArray ucs = text;
    TextToUcsHex(ucs);
    // The item is "00", then the UCS-2 length in octets, then the UCS-2 hex: "AB" becomes
    // "00410042", which is 4 octets, giving "000400410042".
    return "00" + ByteToHex(int(ucs.size() / 2)) + ucs;
}

// Builds the parts of a concatenated message in turn and returns the one asked for.
void selectPart(
    QByteArray& part, QByteArrayView bitmap, int partNumber, qsizetype count, std::initializer_list<QByteArray> heads)
{
    part.clear();
    // A short bitmap or a part number outside the heads leaves the part empty; only the first
    // count bitmap bytes are ever read.
    if (bitmap.size() < count || partNumber < 0 || partNumber >= int(heads.size()))
        return;
    qsizetype next = 0;
    int index = 0;
    // Each part starts where the previous one stopped, so the earlier parts are built even when a
    // later one is wanted; a 24-digit head leaves room for up to 128 bitmap bytes.
    for (const QByteArray& head : heads) {
        QByteArray built = head;
        next = appendBitmap(built, bitmap, next, count);
        if (index++ == partNumber) {
            part = built;
            return;
        }
    }
}

} // namespace

int _7BitCode::EncodeSubmitPdu(
    const QByteArray& number, const QByteArray& userData, QByteArray& pdu, int flash, int sevenBit) const
{
    const bool withSc = !m_switches.forceNoSc;
    const qsizetype l = userData.size();
    pdu.clear();
    if (withSc)
        pdu += "00";
    // "11" is an SMS-SUBMIT with a relative validity period; the report switch adds 0x20 and the
    // reply-path switch adds 0x80.
    pdu += firstOctet(m_switches.rsr, m_switches.rrp, "11", "31", "91", "B1");
    pdu += "00";
    // The length counts address digits, not octets, so a filler F from EncodeAddress is not
    // counted: "2143F5" gives 5.
    pdu += ByteToHex(int(number.size() - (number.contains('F') ? 1 : 0)));
    pdu += "81";
    pdu += number;
    pdu += "00";
    // "00" is the default 7-bit alphabet, "08" is UCS-2 and "18" is UCS-2 with message class 0,
    // the flash class.
    pdu += sevenBit ? "00" : (flash ? "18" : "08");
    pdu += "AA";
    // For 7-bit data the length counts septets: l/2 packed octets plus one septet per seven
    // octets, so 14 digits, which are 7 octets, give 8.
    pdu += ByteToHex(int(sevenBit ? l / 2 + l / 14 : l / 2));
    pdu += userData;
    return tpduLength(pdu, withSc);
}

int _7BitCode::EncodeSubmitPdu8Bit(const QByteArray& number, const QByteArray& userData, QByteArray& pdu) const
{
    const bool withSc = !m_switches.forceNoSc;
    pdu.clear();
    if (withSc)
        pdu += "00";
    // These are the submit octets above with 0x40 added, the flag saying the user data opens with
    // a header, as the Smart Messaging builders' output does.
    pdu += firstOctet(m_switches.rsr, m_switches.rrp, "51", "71", "D1", "F1");
    pdu += "00";
    pdu += ByteToHex(int(number.size() - (number.contains('F') ? 1 : 0)));
    pdu += "91";
    pdu += number;
    pdu += "00";
    pdu += "F5";
    pdu += m_switches.longValid ? "AA" : "00";
    pdu += ByteToHex(int(userData.size() / 2));
    pdu += userData;
    return tpduLength(pdu, withSc);
}

void _7BitCode::EncodeAddress(QByteArray& number)
{
    // An odd-length number gets a filler F, then each digit pair is swapped: "12345" becomes
    // "2143F5".
    if (number.size() % 2)
        number += 'F';
    for (qsizetype i = 0; i + 1 < number.size(); i += 2)
        std::swap(number[i], number[i + 1]);
}

void _7BitCode::SwapSemiOctets(QByteArray& text, int skip)
{
    for (qsizetype i = skip ? 2 : 0; i + 1 < text.size(); i += 2)
        std::swap(text[i], text[i + 1]);
    // Every F is dropped, not only a trailing filler, so "2143F5" comes back as "12345".
    text.replace("F", "");
}

// Characters go in as their low seven bits with no alphabet mapping, and eight characters fill
// seven octets; the return value is the character count, not the octet count.
int _7BitCode::Pack7Bit(QByteArray& text)
{
    const qsizetype count = text.size();
    QByteArray octets;
    for (qsizetype i = 0; i < count; ++i) {
        const int shift = i % 8;
        if (shift == 7)
            continue; // this character's bits went into the previous octet
        const unsigned current = (static_cast<unsigned char>(text[i]) & 0x7F) >> shift;
        const unsigned next = i + 1 < count ? static_cast<unsigned char>(text[i + 1]) & 0x7F : 0;
        // "hi" traces as 0x68 | 0x69<<7 = 0x34E8, kept to E8, then 0x69>>1 = 0x34, giving "E834".
        octets += char((current | (next << (7 - shift))) & 0xFF);
    }
    text = hexOf(octets, 0, octets.size());
    return int(count);
}

void _7BitCode::Unpack7Bit(QByteArray& text)
{
    QByteArray out;
    unsigned carry = 0;
    int shift = 0;
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const unsigned octet = ParseHexByte(QByteArrayView(text).sliced(i, 2)) & 0xFF;
        out += char(((octet << shift) | carry) & 0x7F);
        carry = octet >> (7 - shift);
        if (++shift == 7) {
            out += char(carry & 0x7F);
            carry = 0;
            shift = 0;
        }
    }
    // The bits left over by a group of fewer than seven octets give one more character.
    if (shift != 0)
        out += char(carry & 0x7F);
    text = out;
}

void _7BitCode::DecodeUserData(QByteArray& text, int coding)
{
    // coding is the low digit of the data-coding octet: bit 8 is read as UCS-2, bit 4 leaves 8-bit
    // data as hex (as with "F5"), and anything else is unpacked as 7-bit.
    if (coding & 8)
        UcsHexToText(text);
    else if (!(coding & 4))
        Unpack7Bit(text);
}

bool _7BitCode::FormatScts(QByteArray& text)
{
    if (text.size() < 12)
        return false;
    const char* t = text.constData();
    QByteArray out = "20";
    out += t[1];
    out += t[0];
    const char* separators = "-- ::";
    // Each pair is swapped and "20" is put before the year, giving "20YY-MM-DD hh:mm:ss" from six
    // pairs; only 12 digits are read, so a time-zone octet is dropped.
    for (int pair = 1; pair < 6; ++pair) {
        out += separators[pair - 1];
        out += t[2 * pair + 1];
        out += t[2 * pair];
    }
    text = out;
    return true;
}

bool _7BitCode::ReadAddressField(const QByteArray& pdu, QByteArray& digits, QByteArray& text, int position)
{
    digits.clear();
    text.clear();
    if (position < 0 || position + 1 >= pdu.size())
        return false;
    int count = ParseHexByte(QByteArrayView(pdu).sliced(position));
    // The length is in digits; an odd count is rounded up to take in the filler, so "0D" reads 14
    // digits, which start four places after position.
    count += count % 2;
    if (qsizetype(position) + count + 4 >= pdu.size())
        return false;
    digits = pdu.mid(position + 4, count);
    return true;
}

int _7BitCode::ParseHexByte(QByteArrayView text)
{
    if (text.size() < 2)
        return -1;
    const unsigned char low = HexDigitValue(text[1]);
    return HexDigitValue(text[0]) * 16 + (low == 255 ? 15 : low);
}

unsigned char _7BitCode::HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 255;
}

bool _7BitCode::DecodeDeliverPdu(
    const QByteArray& pdu, QByteArray& unused, QByteArray& number, QByteArray& text, QByteArray& time, int& kind) const
{
    kind = 0;
    unused.clear();
    number.clear();
    text.clear();
    time.clear();
    if (pdu.isEmpty() || !isWellFormed(pdu))
        return false;

    qsizetype start = 0;
    if (!m_switches.skipSmsc) {
        // The first octet gives the SMSC field's length in octets, so "07" puts the PDU's first
        // octet 16 digits in.
        start = 2 * qsizetype(ParseHexByte(pdu)) + 2;
        if (start >= pdu.size())
            return false;
    }
    const QByteArray first = pdu.mid(start, 2);
    QByteArray digits;
    QByteArray ignored;
    const auto reject = [&] {
        kind = 0;
        number.clear();
        text.clear();
        time.clear();
        return false;
    };

    // First octets "06" and "02" are both read as status reports; which one it is only chooses the
    // note appended to the discharge time.
    if (first == "06" || first == "02") {
        kind = 1;
        const qsizetype address = start + 4; // past the first octet and the message reference
        if (!ReadAddressField(pdu, digits, ignored, int(address)))
            return reject();
        const qsizetype stamp = address + 4 + digits.size();
        if (stamp + 28 > pdu.size())
            return reject();
        number = digits;
        SwapSemiOctets(number, 0);
        time = pdu.mid(stamp, 14);
        FormatScts(time);
        text = pdu.mid(stamp + 14, 14);
        FormatScts(text);
        text += gbk::fromUnicode(
            first == "06" ? QStringView(u" 已收到信息[状态正常]") : QStringView(u" 已收到信息[拒绝回应]"));
        return true;
    }

    const qsizetype address = start + 2;
    if (!ReadAddressField(pdu, digits, ignored, int(address)))
        return reject();
    // Past the address length, type and digits and the protocol-identifier octet, this is the
    // data-coding octet; the 14-digit timestamp follows it.
    const qsizetype coding = address + digits.size() + 6;
    if (coding + 16 > pdu.size())
        return reject();
    number = digits;
    SwapSemiOctets(number, 0);
    time = pdu.mid(coding + 2, 14);
    FormatScts(time);
    kind = int(coding + 16);
    if (kind >= pdu.size())
        return false;
    // The length value is only tested for zero; the text is everything after it.
    if (pdu.mid(kind, 2) != "00") {
        text = pdu.mid(kind + 2);
        DecodeUserData(text, HexDigitValue(pdu[coding + 1]));
    }
    return true;
}

void _7BitCode::BuildCallerIconMessage(QByteArray& userData, QByteArrayView bitmap)
{
    userData.clear();
    // The result is a 14-digit header, 8 fixed digits and 252 digits of bitmap, 274 digits in all,
    // which fits one part.
    if (bitmap.size() < 126)
        return;
    userData = "06050415831583";
    userData += "00480E01";
    userData += hexOf(bitmap, 0, 126);
}

void _7BitCode::BuildOperatorLogoParts(
    QByteArray& part, QByteArrayView bitmap, int partNumber, const QByteArray& field1, const QByteArray& field2)
{
    // With 6 digits of fields the first head is 42 digits long, so the first part takes 119 bitmap
    // bytes and the second part takes the remaining 7.
    selectPart(part, bitmap, partNumber, 126,
        { "0B050415820000000301020130" + field1 + field2 + "0A00480E01", "0B0504158200000003010202" });
}

void _7BitCode::BuildPictureMessageParts(
    QByteArray& part, const QByteArray& text, QByteArrayView bitmap, int partNumber)
{
    selectPart(part, bitmap, partNumber, 252,
        { "0B0504158A000000030103013001" + pictureTextItem(text) + "02010000481C01", "0B0504158A00000003010302",
            "0B0504158A00000003010303" });
}

void _7BitCode::BuildPictureMessageParts2(
    QByteArray& part, const QByteArray& text, QByteArrayView bitmap, int partNumber)
{
    selectPart(part, bitmap, partNumber, 126,
        { "0B0504158A000000030102013001" + pictureTextItem(text) + "02010000480E01", "0B0504158A00000003010202" });
}

SmsPduSwitches SmsPduSwitches::FromSettings()
{
    CRegSetting settings;
    SmsPduSwitches switches;
    switches.forceNoSc = settings.GetForceNoSc() != 0;
    switches.rsr = settings.GetRsr() != 0;
    switches.rrp = settings.GetRrp() != 0;
    switches.longValid = settings.GetLongValid() != 0;
    switches.skipSmsc = settings.GetSkipSmsc() != 0;
    return switches;
}
