// The position one scroll request moves a form's scroll bar to, without moving it: a
// line or a page up or down within the bar's range, the tracked thumb position, the top
// or the bottom; any other request keeps the position. The scrolling pages of the
// digital IO folder keep this beside their scrollers.
#pragma once

#include "pages/kit/FormScroller.h"

#include <QScrollBar>

namespace io
{

inline int scrollRequestPosition(const QScrollBar* bar, int code, int track)
{
    if (!bar)
        return 0;
    const int position = bar->value();
    switch (code) {
    case kit::FormScroller::LineUp:
        return qMax(bar->minimum(), position - 1);
    case kit::FormScroller::LineDown:
        return qMin(bar->maximum(), position + 1);
    case kit::FormScroller::PageUp:
        return qMax(bar->minimum(), position - bar->pageStep());
    case kit::FormScroller::PageDown:
        return qMin(bar->maximum(), position + bar->pageStep());
    case kit::FormScroller::ThumbTrack:
        return track;
    case kit::FormScroller::Top:
        return bar->minimum();
    case kit::FormScroller::Bottom:
        return bar->maximum();
    default:
        return position;
    }
}

} // namespace io
