#include "pages/kit/FormScroller.h"

#include "platform/Dialog.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kit
{

FormScroller::FormScroller(CDialog& page)
    : m_area(new QScrollArea(&page))
    , m_content(new QWidget)
{
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setWidget(m_content);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
}

QScrollBar* FormScroller::bar(int orientation) const
{
    return orientation == Qt::Horizontal ? m_area->horizontalScrollBar() : m_area->verticalScrollBar();
}

void FormScroller::setup()
{
    // A fixed minimum taken now would go stale when captions, columns or the font
    // change the contents; the layout's own minimum follows them.
    m_content->setMinimumSize(0, 0);
    // A hidden page lays itself out when it is first shown; measuring every control of
    // every hidden form now only slowed the start.
    QLayout* layout = m_content->layout();
    if (layout && m_content->isVisible())
        layout->activate();
}

void FormScroller::scroll(int orientation, int code, int trackPos)
{
    QScrollBar* b = bar(orientation);
    switch (code) {
    case LineUp:
        b->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case LineDown:
        b->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case PageUp:
        b->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case PageDown:
        b->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case ThumbTrack:
        b->setValue(trackPos);
        break;
    case Top:
        b->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Bottom:
        b->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    default:
        break;
    }
}

void FormScroller::scrollTo(int orientation, int position)
{
    bar(orientation)->setValue(position);
}

int FormScroller::position(int orientation) const
{
    return bar(orientation)->value();
}

} // namespace kit
