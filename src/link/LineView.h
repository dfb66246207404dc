// A received line as the page parsers read it: keys are found anywhere in the line, and
// values are taken at fixed byte offsets counted from its first byte. Every read is
// safe past the end: a byte there is NUL and a text there is empty, which is what a
// parser of the device's answers sees when a line is shorter than its key's offset.
// The view does not own the bytes; it is valid while the line is.
#pragma once

#include <QByteArrayView>

class LineView
{
public:
    constexpr LineView() = default;
    // The line ends at its first NUL, as a C text would.
    LineView(QByteArrayView line);

    QByteArrayView text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    // True when key occurs anywhere in the line.
    bool has(QByteArrayView key) const { return m_text.contains(key); }
    // Where key first occurs, or -1.
    qsizetype find(QByteArrayView key) const { return m_text.indexOf(key); }
    // The byte at i; NUL before the start or past the end.
    char at(qsizetype i) const { return i >= 0 && i < m_text.size() ? m_text[i] : '\0'; }
    // The rest of the line from byte k; empty past the end.
    QByteArrayView from(qsizetype k) const;
    // A check box set from byte i is ticked exactly when that byte is "1".
    bool isOne(qsizetype i) const { return at(i) == '1'; }
    bool isDigit(qsizetype i) const { return at(i) >= '0' && at(i) <= '9'; }

private:
    QByteArrayView m_text;
};
