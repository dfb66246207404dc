// Text that has to read on a background it does not choose: a background the device's
// tables give (a row stripe, an "on" cell, the header band) stays as it is under any
// palette, so the text drawn on it is picked for contrast with it.
#pragma once

#include <QColor>

// The contrast ratio of two colours by relative luminance: 1 (the same) to 21 (black and
// white). Text of normal size reads from 4.5 on.
double ContrastRatio(const QColor& a, const QColor& b);

// The text colour for a background: preferred when it reads on it (ratio 4.5 or more),
// otherwise black or white, whichever reads better.
QColor ReadableTextOn(const QColor& background, const QColor& preferred);

// a and b mixed: 0 gives a, 1 gives b.
QColor BlendColours(const QColor& a, const QColor& b, double share);
