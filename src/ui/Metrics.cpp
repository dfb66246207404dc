#include "ui/Metrics.h"

#include <QFontInfo>
#include <QFontMetrics>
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
    return QFontMetrics(font).horizontalAdvance(text);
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
