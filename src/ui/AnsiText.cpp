/*
 * Measures and orders texts by their GBK bytes. AnsiPrefix cuts a text to a byte budget without
 * splitting a character, and CompareAnsi compares the two byte strings as unsigned values.
 */
#include "ui/AnsiText.h"

#include "link/Gbk.h"

#include <algorithm>

QString AnsiPrefix(const QString& text, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    // A text that already fits is returned as it is, with no per-character encoding.
    if (gbk::fromUnicode(text).size() <= maxBytes)
        return text;
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is one character and is never split.
        const qsizetype length = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        // For example, with a budget of 3 bytes, "a" followed by two double-byte characters runs
        // up 1, 3 and then 5 bytes, so two characters are kept.
        used += gbk::fromUnicode(QStringView(text).mid(i, length)).size();
        if (used > maxBytes)
            break;
        i += length;
    }
    return text.left(i);
}

int CompareAnsi(const QString& a, const QString& b)
{
    const QByteArray x = gbk::fromUnicode(a);
    const QByteArray y = gbk::fromUnicode(b);
    const auto byte = [](char c) { return static_cast<unsigned char>(c); };
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (byte(x[i]) != byte(y[i]))
            return byte(x[i]) < byte(y[i]) ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter one comes first: "ab" sorts before
    // "abc".
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}
