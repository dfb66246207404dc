#include "ui/Metrics.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace metrics
{

double templateScale(const QFont& font)
{
    // The size the font really has, not the one asked for (a pixel-sized font asks for
    // none).
    const double points = QFontInfo(font).pointSizeF();
    return points > kTemplatePointSize ? points / kTemplatePointSize : 1.0;
}

int scaled(int templatePixels, const QFont& font)
{
    return std::max(templatePixels, int(std::lround(templatePixels * templateScale(font))));
}

int textWidth(const QFont& font, const QString& text)
{
    // The same headings and item names are measured for table after table (every page
    // of timers fits its columns to the same action names), and shaping them again each
    // time was much of the start. Widths are kept per font, and a font that differs
    // in anything (a user's larger one) is a key of its own. Texts from the device
    // (network names fitted into a column) pass through here too, so the store is
    // bounded: past its limits it starts again empty.
    constexpr qsizetype kMaxFonts = 16;
    constexpr qsizetype kMaxTexts = 2048;
    static QHash<QFont, QHash<QString, int>> widths;
    if (widths.size() >= kMaxFonts && !widths.contains(font))
        widths.clear();
    QHash<QString, int>& ofFont = widths[font];
    if (ofFont.size() >= kMaxTexts)
        ofFont.clear();
    const auto known = ofFont.constFind(text);
    if (known != ofFont.cend())
        return *known;
    const int width = QFontMetrics(font).horizontalAdvance(text);
    ofFont.insert(text, width);
    return width;
}

int wrappedWidth(const QFont& font, const QString& text, int lines)
{
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    const int whole = fm.horizontalAdvance(text);
    const int maxHeight = lines * fm.lineSpacing() + fm.leading();
    // The wrapped height only falls as the width grows: the narrowest width that fits
    // lies between the widest word and the whole line.
    int low = widest;
    int high = std::max(widest, whole);
    while (low < high) {
        const int mid = (low + high) / 2;
        const QRect box = fm.boundingRect(QRect(0, 0, mid, 100000), Qt::TextWordWrap, text);
        if (box.height() <= maxHeight && box.width() <= mid)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

int headingPadding(const QWidget& header)
{
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    // A margin each side, and the divider line between headings.
    return 2 * margin + 4;
}

} // namespace metrics
