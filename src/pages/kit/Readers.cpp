/*
 * Implements the out-of-line readers. leadingDouble skips blanks and one sign itself before
 * handing the digits to std::from_chars. leadingIndex splits a value into its leading digits and
 * the rest after one separator. The padding helpers right-align a text before it is read as a hex
 * mask. The QString leadingInt converts to GBK bytes and reads them with the byte reader.
 */
#include "pages/kit/Readers.h"

#include "link/Gbk.h"
#include "link/TextCoding.h"

#include <charconv>
#include <cmath>

namespace kit
{

namespace
{
bool isBlank(char c)
{
    // A space, or the C whitespace range tab, LF, VT, FF and CR (9 to 13).
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

int leadingInt(const QString& text)
{
    return DecimalValue(gbk::fromUnicode(text));
}

double leadingDouble(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own and no blanks, and it reads in the "C" way
    // whatever the program's locale says.
    double value = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // from_chars with general format would also take "inf" or "nan"; demanding a digit or point
    // first makes those read as 0.
    if (first >= last || !(isDigit(*first) || *first == '.'))
        return 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // Too large a value reads as HUGE_VAL, so "-1e999" gives minus infinity. Trailing text just
    // ends the number: "2.5x" gives 2.5.
    if (result.ec == std::errc::result_out_of_range)
        value = HUGE_VAL;
    else if (result.ec != std::errc())
        return 0;
    return negative ? -value : value;
}

std::optional<Indexed> leadingIndex(QByteArrayView value, int maxDigits)
{
    qsizetype n = 0;
    qint64 index = 0;
    // Stops at maxDigits or at the first non-digit. From 2^56 on, further digits are counted but
    // no longer added, so the index cannot overflow qint64.
    while (n < value.size() && n < maxDigits && isDigit(value[n])) {
        if (index < (qint64(1) << 56))
            index = index * 10 + (value[n] - '0');
        ++n;
    }
    if (n == 0)
        return std::nullopt;
    // Exactly one character after the digits is skipped: "12:abc" gives 12 and "abc", while "7"
    // and "7," both give 7 with an empty rest.
    const qsizetype restAt = n + 1;
    return Indexed { index, restAt < value.size() ? value.sliced(restAt) : QByteArrayView() };
}

QByteArray padLeft(QByteArrayView text, int width, char pad)
{
    QByteArray out;
    // A text at or over width gets no pad: with width 4 and pad '0', "1F" becomes "001F" and
    // "ABCDE" stays whole.
    if (text.size() < width)
        out.fill(pad, width - text.size());
    out.append(text);
    return out;
}

quint32 paddedHexMask(QByteArrayView text, int width, char pad)
{
    return HexToMask(padLeft(text, width, pad));
}

} // namespace kit
