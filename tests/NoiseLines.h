// Seeded noise for the tests that hold a quick matcher to a plain walk over every key:
// lines of pieces picked by a linear congruential generator, most of them short and,
// every so often, a long one that holds many different bytes after a "$". The same seed
// gives the same lines on every machine.
#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

namespace testnoise
{

struct Shape {
    int count = 20000; // lines
    int longEvery = 50; // every longEvery-th line (the first included) is a long one
    int longLeast = 100; // pieces a long line has at least...
    int longShift = 24; // ...plus the generator's bits above this one
    int shortShift = 27; // pieces of a short line: the generator's bits above this one
};

inline QList<QByteArray> Lines(std::uint32_t seed, const QList<QByteArray>& pieces, const Shape& shape)
{
    QList<QByteArray> lines;
    lines.reserve(shape.count);
    for (int n = 0; n < shape.count; ++n) {
        QByteArray line;
        seed = seed * 1664525u + 1013904223u;
        const int size
            = n % shape.longEvery == 0 ? shape.longLeast + int(seed >> shape.longShift) : int(seed >> shape.shortShift);
        for (int i = 0; i < size; ++i) {
            seed = seed * 1664525u + 1013904223u;
            line += pieces[int(seed >> 16) % pieces.size()];
        }
        lines << line;
    }
    return lines;
}

// Pieces of one byte each.
inline QList<QByteArray> Bytes(const QByteArray& alphabet)
{
    QList<QByteArray> pieces;
    for (const char c : alphabet)
        pieces << QByteArray(1, c);
    return pieces;
}

} // namespace testnoise
