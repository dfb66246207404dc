// Texts measured and ordered as the program's code page (GBK) has them: the lists cut
// headings to a byte budget and sort cells by their code-page bytes, so both follow the
// bytes the device and the language file use rather than UTF-16 units.
#pragma once

#include <QString>

// The longest prefix of text, in whole characters, whose GBK form has at most maxBytes
// bytes.
QString AnsiPrefix(const QString& text, int maxBytes);

// Orders two texts by their GBK bytes, each taken as unsigned: a double-byte character
// compares as one 16-bit value above every single-byte one, letters are case-sensitive
// (upper before lower), digits compare as text ("10" before "9"), and the empty text
// comes first. Negative, zero or positive.
int CompareAnsi(const QString& a, const QString& b);
