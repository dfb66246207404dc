// Number and hex readers for values taken from device lines and list cells. They read
// as the device's C readers did (leading blanks, a sign, the leading digits; anything
// else ends the number) but never overflow, never depend on the locale and never read
// past their text.
#pragma once

#include "link/Numbers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace kit
{

// The leading decimal integer, clamped to int; 0 when the text does not begin with one.
inline int leadingInt(QByteArrayView text)
{
    return DecimalValue(text);
}
int leadingInt(const QString& text);

// The leading decimal fraction ("2.50", "-3", "1e3"), always with a point; 0 when there
// is none.
double leadingDouble(QByteArrayView text);

// An index read from the start of a value: its leading digits (at most maxDigits), and
// the rest of the value one character after them (the separator is skipped whatever it
// is). Nothing when the value does not start with a digit. The index is wide enough for
// every digit count the device uses, so a long index never wraps onto a real row.
struct Indexed {
    qint64 index = 0;
    QByteArrayView rest;
};
std::optional<Indexed> leadingIndex(QByteArrayView value, int maxDigits = 11);

// True when a device index names one of count rows (or columns).
constexpr bool isRow(qint64 index, int count)
{
    return index >= 0 && index < count;
}

// The text right-aligned into a field of width pad characters (a longer text is kept
// whole).
QByteArray padLeft(QByteArrayView text, int width, char pad);
// A mask text read as HexToMask reads it after being right-aligned into a field of width
// pad characters: a pad that is no hex digit reads as a leading zero.
quint32 paddedHexMask(QByteArrayView text, int width, char pad);

} // namespace kit
