// Sizes that follow the font. The pixel sizes of the dialog templates were drawn for a
// 9 pt font; with a larger one a caption, heading or field would be cut. Every size
// drawn in pixels goes through here and is a minimum: it grows with the font (and so
// with the user's font settings) and never shrinks below what the template gave.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QFont;
class QWidget;

namespace metrics
{

// The font size the templates' pixel sizes were drawn for.
constexpr double kTemplatePointSize = 9.0;

// How much larger than the templates' font font is; never below 1.
double templateScale(const QFont& font);
// A template's pixel size in font: the template's size, or more for a larger font.
int scaled(int templatePixels, const QFont& font);

// The width text needs on one line in font.
int textWidth(const QFont& font, const QString& text);
// The narrowest width at which text, wrapped at word boundaries, takes at most lines
// lines in font (never below the widest word).
int wrappedWidth(const QFont& font, const QString& text, int lines);

// Room a report heading leaves around its text (the style's margins and the divider).
int headingPadding(const QWidget& header);

} // namespace metrics
