// The scrolling form of the pages whose contents may not fit the page area: the page's
// controls live on a content widget inside a scroll area that fills the page, and scroll
// bars appear only when the page is smaller than the contents need: no empty room is
// added to scroll through. The pages' own scroll handlers are one-line forwards:
//
//     CPageSysPrio::CPageSysPrio() : m_scroller(*this) { ...controls on m_scroller.content()... }
//     bool CPageSysPrio::OnInitDialog() { ...; m_scroller.setup(); }
//     void CPageSysPrio::OnVScroll(int code, int track) { m_scroller.scroll(Qt::Vertical, code, track); }
#pragma once

#include <QSize>

class CDialog;
class QScrollArea;
class QScrollBar;
class QWidget;

namespace kit
{

class FormScroller
{
public:
    // The requests a scroll bar reports (the page handlers' codes).
    enum Code {
        LineUp = 0,
        LineDown = 1,
        PageUp = 2,
        PageDown = 3,
        ThumbPosition = 4,
        ThumbTrack = 5,
        Top = 6,
        Bottom = 7,
        EndScroll = 8,
    };

    // Puts a scroll area over the whole page; controls go on content().
    explicit FormScroller(CDialog& page);

    QWidget* content() const { return m_content; }
    QScrollArea* area() const { return m_area; }
    QScrollBar* bar(int orientation) const;

    // Call once the controls are laid out (at the end of dialog initialisation): the
    // scrolled size is the contents' own minimum, kept up to date by their layout.
    void setup();
    // One scroll request on one axis: lines and pages step as the bar steps, the thumb
    // requests move to trackPos, top and bottom go to the ends; a thumb position and
    // the end of a scroll change nothing.
    void scroll(int orientation, int code, int trackPos = 0);
    void scrollTo(int orientation, int position);
    int position(int orientation) const;

private:
    QScrollArea* m_area;
    QWidget* m_content;
};

} // namespace kit
