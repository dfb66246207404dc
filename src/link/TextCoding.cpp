/*
 * Converts GBK text to and from UCS-2 hex and reads device answer lines through bounded field
 * splitting, hexadecimal readers that never fail and an index/value reader. Most readers first cut
 * their text at the first NUL through cString, and they read past the end as NUL through at. As a
 * result, short lines give zeros or empty fields instead of errors. The GBK step goes through
 * gbk::toUnicode and gbk::fromUnicode, with UTF-16 in between. g_bUcsCharset is defined here, but
 * nothing in this file reads it.
 */
#include "link/TextCoding.h"

#include "link/Gbk.h"
#include "link/Numbers.h"

#include <QString>
#include <initializer_list>

bool g_bUcsCharset = false;

namespace
{

// Device texts were C strings: whatever follows a NUL is not part of them.
QByteArrayView cString(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.first(nul);
}

// Character at i, or NUL past the end: short texts read as if they ended there.
char at(QByteArrayView text, qsizetype i)
{
    return i < text.size() ? text[i] : '\0';
}

// The readers' digit rule: either case, anything else 0.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// The UCS-2 decoder's digit rule: upper case only, anything else 15.
int ucsDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 15;
}

// size is a C-buffer capacity that counts the NUL, so a field keeps size - 1 bytes: with 4,
// "ABCDE" keeps "ABC", and 0 or 1 keeps nothing.
struct Field {
    QByteArray& text;
    int size;
};

void splitFields(QByteArrayView text, bool commaOnly, std::initializer_list<Field> fields)
{
    for (const Field& f : fields)
        f.text.clear();
    text = cString(text);
    std::size_t field = 0;
    int position = 0;
    for (const char c : text) {
        // Each separator moves on by one field, so "1,,23" fills "1", "" and "23".
        if (c == ',' || (!commaOnly && c == ' ')) {
            ++field;
            position = 0;
            continue;
        }
        if (field >= fields.size())
            break; // characters after the last field are ignored
        const Field& f = fields.begin()[field];
        if (position < f.size - 1)
            f.text.append(c);
        ++position;
    }
}

} // namespace

void UcsHexToText(QByteArray& text)
{
    const QByteArrayView hex = cString(text);
    QString units;
    units.reserve(hex.size() / 4);
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
        // Four digits make one unit, high byte first: "0041" gives 'A'.
        const char16_t unit = static_cast<char16_t>((ucsDigit(hex[i]) << 12) | (ucsDigit(hex[i + 1]) << 8)
            | (ucsDigit(hex[i + 2]) << 4) | ucsDigit(hex[i + 3]));
        if (unit == 0)
            break;
        units.append(QChar(unit));
    }
    text = gbk::fromUnicode(units);
}

void TextToUcsHex(QByteArray& text, int flag)
{
    // The 512 limit counts UTF-16 units after GBK decoding, not input bytes.
    const QString units = gbk::toUnicode(cString(text)).left(512);
    QByteArray hex;
    hex.reserve(units.size() * 4);
    for (const QChar unit : units) {
        const char16_t u = unit.unicode();
        if (u == 0)
            break;
        // Both halves are at most 0xFF, so each unit always gives exactly four digits.
        hex += ByteToHex(u >> 8);
        hex += (flag != 0 && u == 0x0027) ? QByteArray("01") : ByteToHex(u & 0xFF);
    }
    text = hex;
}

QByteArray ByteToHex(int value)
{
    // A negative value is read as unsigned, so -1 gives "FFFFFFFF".
    QByteArray hex = QByteArray::number(static_cast<uint>(value), 16).toUpper();
    if (hex.size() == 1)
        hex.prepend('0');
    return hex;
}

void SplitFields4(
    QByteArrayView text, QByteArray& f1, int n1, QByteArray& f2, int n2, QByteArray& f3, int n3, QByteArray& f4, int n4)
{
    // The numbered wrappers differ only in how many field and size pairs they pass to splitFields,
    // in order.
    splitFields(text, false, { { f1, n1 }, { f2, n2 }, { f3, n3 }, { f4, n4 } });
}

void SplitFields5(QByteArrayView text, QByteArray& f1, int n1, QByteArray& f2, int n2, QByteArray& f3, int n3,
    QByteArray& f4, int n4, QByteArray& f5, int n5)
{
    splitFields(text, false, { { f1, n1 }, { f2, n2 }, { f3, n3 }, { f4, n4 }, { f5, n5 } });
}

void SplitFields6(QByteArrayView text, QByteArray& f1, int n1, QByteArray& f2, int n2, QByteArray& f3, int n3,
    QByteArray& f4, int n4, QByteArray& f5, int n5, QByteArray& f6, int n6)
{
    splitFields(text, false, { { f1, n1 }, { f2, n2 }, { f3, n3 }, { f4, n4 }, { f5, n5 }, { f6, n6 } });
}

void SplitFields7(QByteArrayView text, QByteArray& f1, int n1, QByteArray& f2, int n2, QByteArray& f3, int n3,
    QByteArray& f4, int n4, QByteArray& f5, int n5, QByteArray& f6, int n6, QByteArray& f7, int n7)
{
    splitFields(text, false, { { f1, n1 }, { f2, n2 }, { f3, n3 }, { f4, n4 }, { f5, n5 }, { f6, n6 }, { f7, n7 } });
}

void SplitFields11(QByteArrayView text, QByteArray& f1, int n1, QByteArray& f2, int n2, QByteArray& f3, int n3,
    QByteArray& f4, int n4, QByteArray& f5, int n5, QByteArray& f6, int n6, QByteArray& f7, int n7, QByteArray& f8,
    int n8, QByteArray& f9, int n9, QByteArray& f10, int n10, QByteArray& f11, int n11)
{
    splitFields(text, false,
        { { f1, n1 }, { f2, n2 }, { f3, n3 }, { f4, n4 }, { f5, n5 }, { f6, n6 }, { f7, n7 }, { f8, n8 }, { f9, n9 },
            { f10, n10 }, { f11, n11 } });
}

void SplitCommaFields5(QByteArrayView text, QByteArray& f1, int n1, QByteArray& f2, int n2, QByteArray& f3, int n3,
    QByteArray& f4, int n4, QByteArray& f5, int n5)
{
    splitFields(text, true, { { f1, n1 }, { f2, n2 }, { f3, n3 }, { f4, n4 }, { f5, n5 } });
}

quint8 HexToByte(QByteArrayView text)
{
    text = cString(text);
    // A missing second digit reads as 0, so "A" gives 0xA0.
    return static_cast<quint8>(hexValue(at(text, 0)) * 16 + hexValue(at(text, 1)));
}

quint16 HexToWord(QByteArrayView text)
{
    text = cString(text);
    // "1A" gives 0x1A, but "1A2" reads as "1A20" and gives 0x1A20.
    if (at(text, 2) == '\0')
        return HexToByte(text);
    return static_cast<quint16>((HexToByte(text) << 8) | HexToByte(text.sliced(2)));
}

quint32 HexToDword(QByteArrayView text)
{
    text = cString(text);
    const QByteArrayView low = text.size() > 4 ? text.sliced(4) : QByteArrayView();
    // "12345678" gives 0x1234 << 16 | 0x5678, while "1234" gives 0x12340000 because the empty low
    // half reads 0.
    return (static_cast<quint32>(HexToWord(text)) << 16) | HexToWord(low);
}

quint32 HexToMask(QByteArrayView text)
{
    text = cString(text);
    // Four characters must stay a word: through HexToDword, "00FF" would give 0x00FF0000 instead
    // of 0xFF.
    return text.size() == 4 ? HexToWord(text) : HexToDword(text);
}

bool IsAllDigits(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool IsHexString(QByteArrayView text, unsigned length)
{
    if (text.size() < static_cast<qsizetype>(length))
        return false;
    for (unsigned i = 0; i < length; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

int ParseIndexValue(QByteArrayView text, int& value)
{
    text = cString(text);
    value = 0;
    qsizetype digits = 0;
    while (digits < 10 && digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    // The character that ended the digits is skipped, whatever it is; a text that ends
    // there, or ten digits in a row, leave the value 0.
    if (digits < 10 && digits < text.size())
        value = DecimalValue(text.sliced(digits + 1));
    // The index is read from the digit run alone; an empty run passes an empty text to
    // DecimalValue.
    return DecimalValue(text.first(digits));
}
