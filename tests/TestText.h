// Texts in test failures and golden files. Bytes print with CR, LF, NUL and other
// control bytes visible ("%DAS1\r"), so a missing line end shows in the message; a
// golden file mismatch prints a line diff, and GWX_UPDATE_GOLDEN=1 rewrites the file
// instead (then look at the diff in git before committing it).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace testkit
{

inline std::string visible(QByteArrayView bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\0':
            out += "\\0";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (u < 0x20 || u == 0x7f) {
                static const char digits[] = "0123456789ABCDEF";
                out += "\\x";
                out += digits[u >> 4];
                out += digits[u & 15];
            } else {
                out += c;
            }
        }
    }
    return out;
}

// The lines of a text, each with its own line end.
inline QList<QByteArray> linesOf(const QByteArray& text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf('\n', start);
        const qsizetype end = lf < 0 ? text.size() : lf + 1;
        lines.append(text.mid(start, end - start));
        start = end;
    }
    return lines;
}

// A line diff of two texts ("-" expected only, "+" actual only, " " both).
inline std::string lineDiff(const QByteArray& expected, const QByteArray& actual)
{
    const QList<QByteArray> a = linesOf(expected);
    const QList<QByteArray> b = linesOf(actual);
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
    std::string out;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            out += "  " + visible(a[i++]) + "\n";
            ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            out += "+ " + visible(b[j++]) + "\n";
        } else {
            out += "- " + visible(a[i++]) + "\n";
        }
    }
    return out;
}

inline QString fixturePath(const QString& relative)
{
    return QDir(QString::fromLocal8Bit(qgetenv("GWX_FIXTURES"))).filePath(relative);
}

// actual against the golden file tests/fixtures/<relative>, byte for byte.
inline ::testing::AssertionResult matchesGolden(const QByteArray& actual, const QString& relative)
{
    const QString path = fixturePath(relative);
    if (qEnvironmentVariableIntValue("GWX_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(actual) != actual.size())
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess() << "rewrote " << path.toStdString();
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure()
            << "no golden file " << path.toStdString() << " (GWX_UPDATE_GOLDEN=1 writes it)";
    const QByteArray expected = in.readAll();
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.toStdString() << " differs (- golden, + actual):\n"
                                         << lineDiff(expected, actual);
}

} // namespace testkit

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << testkit::visible(bytes) << '"';
}

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << testkit::visible(text.toUtf8()) << '"';
}
