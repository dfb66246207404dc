/*
 * Parses decimal integers from byte text without overflow: both readers collect digits with
 * digitsFrom and clamp the result into the int range.
 */
#include "link/Numbers.h"

#include <climits>

namespace
{
bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The digits from i on, saturated just past the int range; keeps the loop bounded.
long long digitsFrom(QByteArrayView text, qsizetype i)
{
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capped at INT_MAX + 1, so "-2147483648" gives INT_MIN exactly while "2147483648" clamps
        // to INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    return value;
}

int clampToInt(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
} // namespace

int DecimalValue(QByteArrayView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Skips space and the bytes tab through carriage return, the set C's isspace takes in the C
    // locale.
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const long long value = digitsFrom(text, i);
    return clampToInt(negative ? -value : value);
}

int LeadingDigitsValue(QByteArrayView text)
{
    // No blank or sign is taken here, so " 5" and "+5" both give 0.
    return clampToInt(digitsFrom(text, 0));
}
