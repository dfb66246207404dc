/*
 * Computes relative luminance through the sRGB transfer curve and the contrast ratio from it,
 * picks a text colour that reaches 4.5 against a background, and blends two colours channel by
 * channel.
 */
#include "ui/Colours.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double kReadable = 4.5;

double channel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The +0.05 keeps black from dividing by zero: black against white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextOn(const QColor& background, const QColor& preferred)
{
    if (preferred.isValid() && ContrastRatio(preferred, background) >= kReadable)
        return preferred;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // A tie favours black. On pure white, black scores 21 and white scores 1.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QColor BlendColours(const QColor& a, const QColor& b, double share)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    // Mixing black and white with a share of 0.25 gives 0.25 in each channel.
    const auto mix = [share](double from, double to) { return from + (to - from) * share; };
    return QColor::fromRgbF(
        float(mix(x.redF(), y.redF())), float(mix(x.greenF(), y.greenF())), float(mix(x.blueF(), y.blueF())));
}
