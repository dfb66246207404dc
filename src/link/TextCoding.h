// Small helpers the pages share to take device answer lines apart and to put values into
// command lines: UCS-2 hex text, field splitters, hexadecimal readers, character tests
// and an index/value reader. Texts are GBK bytes. Their edge behaviour is a contract the
// pages rely on when a device line is short, empty or odd, so it is kept exactly; but
// nothing here reads or writes outside the texts it is given.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// True when the language file's "CHARSET" is exactly "UCS": names and message texts then
// travel to and from the device as UCS-2 hex.
extern bool g_bUcsCharset;

// UCS-2 hex (four digits per UTF-16 unit, high byte first) to GBK text, in place. Only
// "0"-"9" and "A"-"F" are digits; any other character counts as 15. A trailing partial
// group is ignored; the text ends at a unit 0000. The whole text is kept.
void UcsHexToText(QByteArray& text);

// GBK text to upper-case UCS-2 hex, in place; at most 512 UTF-16 units are taken. With a
// non-zero flag an apostrophe goes out as 0001.
void TextToUcsHex(QByteArray& text, int flag = 0);

// Upper-case hexadecimal, at least two digits: 10 gives "0A", 255 "FF", 256 "100".
QByteArray ByteToHex(int value);

// Field splitters. Each field k gets at most size_k - 1 bytes (the rest of a long field
// is dropped); every blank or comma ends a field (only a comma for SplitCommaFields5), so
// runs of separators leave empty fields; characters after the last field are ignored;
// the text ends at its first NUL. Missing fields come back empty.
void SplitFields4(QByteArrayView text, QByteArray& f1, int n1, QByteArray& f2, int n2, QByteArray& f3, int n3,
    QByteArray& f4, int n4);
void SplitFields5(QByteArrayView text, QByteArray& f1, int n1, QByteArray& f2, int n2, QByteArray& f3, int n3,
    QByteArray& f4, int n4, QByteArray& f5, int n5);
void SplitFields6(QByteArrayView text, QByteArray& f1, int n1, QByteArray& f2, int n2, QByteArray& f3, int n3,
    QByteArray& f4, int n4, QByteArray& f5, int n5, QByteArray& f6, int n6);
void SplitFields7(QByteArrayView text, QByteArray& f1, int n1, QByteArray& f2, int n2, QByteArray& f3, int n3,
    QByteArray& f4, int n4, QByteArray& f5, int n5, QByteArray& f6, int n6, QByteArray& f7, int n7);
void SplitFields11(QByteArrayView text, QByteArray& f1, int n1, QByteArray& f2, int n2, QByteArray& f3, int n3,
    QByteArray& f4, int n4, QByteArray& f5, int n5, QByteArray& f6, int n6, QByteArray& f7, int n7, QByteArray& f8,
    int n8, QByteArray& f9, int n9, QByteArray& f10, int n10, QByteArray& f11, int n11);
void SplitCommaFields5(QByteArrayView text, QByteArray& f1, int n1, QByteArray& f2, int n2, QByteArray& f3, int n3,
    QByteArray& f4, int n4, QByteArray& f5, int n5);

// Hexadecimal readers: either case; any other character counts as the digit 0. A text
// shorter than the reader needs reads as if padded with "0" (the text ends at a NUL).
quint8 HexToByte(QByteArrayView text); // two digits
// Two digits give an 8-bit value when the text ends after them, otherwise four digits
// give a 16-bit value.
quint16 HexToWord(QByteArrayView text);
// HexToWord of the text shifted left by 16, or-ed with HexToWord of the text from its
// fifth character.
quint32 HexToDword(QByteArrayView text);
// A text of exactly four characters is a 16-bit mask, anything else a 32-bit one.
quint32 HexToMask(QByteArrayView text);

// True when the text is non-empty and every character is "0"-"9".
bool IsAllDigits(QByteArrayView text);
// True when each of the first length characters is a hex digit (true for length 0); a
// text shorter than length is not a hex string.
bool IsHexString(QByteArrayView text, unsigned length);

// "3 250" gives index 3 and value 250: up to 10 leading digits are the index; the value is
// the decimal number after the one character that ends them (0 when the digits run to
// the end of the text or fill all 10 places).
int ParseIndexValue(QByteArrayView text, int& value);
