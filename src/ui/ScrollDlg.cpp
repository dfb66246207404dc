/*
 * Scrolls a dialog's hand-placed child controls by moving them, under a horizontal bar along the
 * bottom edge and a vertical bar along the right edge. Each axis keeps its range, page and
 * position in m_info, mirrored into its QScrollBar by setScrollInfo, while m_nStoredPos records
 * how far the controls have actually been moved. Each scroll moves the controls by the difference
 * between the two. OnInitDialog must run first: it fixes the ranges from the client size at that
 * moment, and later resizes change only the page, so shrinking the window below that size is what
 * gives the bars room to move.
 */
#include "ui/ScrollDlg.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

CScrollDlg::CScrollDlg(QWidget* parent)
    : CDialog(parent)
{
    // Both bars are created hidden, so ClientSize counts the whole window until OnInitDialog shows
    // them; index 0 is horizontal and 1 is vertical throughout.
    for (Qt::Orientation axis : { Qt::Horizontal, Qt::Vertical }) {
        auto* bar = new QScrollBar(axis, this);
        bar->setSingleStep(1);
        bar->hide();
        connect(bar, &QScrollBar::actionTriggered, this, [this, axis](int action) { onBarAction(axis, action); });
        m_bars[axisIndex(axis)] = bar;
    }
}

void CScrollDlg::DoDataExchange(DataExchange&) { }

QScrollBar* CScrollDlg::ScrollBar(Qt::Orientation axis) const
{
    return m_bars[axisIndex(axis)];
}

int CScrollDlg::GetScrollPos(Qt::Orientation axis) const
{
    return m_nStoredPos[axisIndex(axis)];
}

QSize CScrollDlg::ClientSize() const
{
    if (!m_bInitialised)
        return size();
    return QSize(
        std::max(0, width() - m_bars[1]->sizeHint().width()), std::max(0, height() - m_bars[0]->sizeHint().height()));
}

bool CScrollDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A resizable frame with both bars; they stay shown and are disabled while there is
    // nothing to scroll, so the client area does not change under the contents.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_bInitialised = true;
    for (QScrollBar* bar : m_bars)
        bar->show();
    placeBars();
    const QSize client = ClientSize();
    // Range and page are equal, so the last position equals the minimum and both bars start
    // disabled. With a 500-pixel-wide client the range is 1 to 800 with a page of 800; shrinking
    // the client to 400 later gives a page of 400 and positions 1 to 401.
    setScrollInfo(0, 1, client.width() + 300, client.width() + 300, 1);
    setScrollInfo(1, 1, client.height(), client.height(), 1);
    // A dialog opened again starts from the top, where its bars are.
    m_nStoredPos[0] = m_nStoredPos[1] = 1;
    m_sizedAt = size();
    return true;
}

int CScrollDlg::lastPos(int axis) const
{
    const ScrollInfo& si = m_info[axis];
    // This is the last position that still shows a full page: a range of 1 to 300 with a page of
    // 200 gives 101.
    return si.max - si.page + 1;
}

// Keeps the page within the range and the position between the minimum and the last
// position, as a scroll bar does.
void CScrollDlg::setScrollInfo(int axis, int min, int max, int page, int pos)
{
    ScrollInfo& si = m_info[axis];
    si.min = min;
    si.max = std::max(min, max);
    si.page = std::clamp(page, 0, si.max - si.min + 1);
    si.pos = std::clamp(pos, si.min, std::max(si.min, lastPos(axis)));

    QScrollBar* bar = m_bars[axis];
    m_bSettingBar = true;
    bar->setRange(si.min, std::max(si.min, lastPos(axis)));
    bar->setPageStep(std::max(1, si.page));
    bar->setValue(si.pos);
    bar->setEnabled(lastPos(axis) > si.min);
    m_bSettingBar = false;
}

int CScrollDlg::GetNewScrollPos(Qt::Orientation axis, int code) const
{
    const int a = axisIndex(axis);
    const ScrollInfo& si = m_info[a];
    const int last = lastPos(a);
    switch (code) {
    case SB_LINEUP:
        return std::max(si.pos - 1, si.min);
    case SB_LINEDOWN:
        return std::min(si.pos + 1, last);
    case SB_PAGEUP:
        return std::max(si.pos - si.page, si.min);
    case SB_PAGEDOWN:
        return std::min(si.pos + si.page, last);
    case SB_THUMBTRACK:
        // Thumb dragging takes the slider's live position, which setScrollInfo then clamps when
        // ScrollToPos applies it.
        return m_bars[a]->sliderPosition();
    case SB_TOP:
        return si.min;
    case SB_BOTTOM:
        return last;
    default:
        return -1;
    }
}

void CScrollDlg::ScrollTo(Qt::Orientation axis, int code)
{
    const int pos = GetNewScrollPos(axis, code);
    if (pos != -1)
        ScrollToPos(axis, pos);
}

void CScrollDlg::ScrollToPos(Qt::Orientation axis, int pos)
{
    const int a = axisIndex(axis);
    const ScrollInfo& si = m_info[a];
    setScrollInfo(a, si.min, si.max, si.page, pos);
    // Moving from stored position 1 to position 11 gives a delta of -10, so the controls move 10
    // pixels left or up.
    scrollContents(a, m_nStoredPos[a] - m_info[a].pos);
    m_nStoredPos[a] = m_info[a].pos;
}

// Moves every control of the dialog (not the bars) by delta along the axis.
void CScrollDlg::scrollContents(int axis, int delta)
{
    if (delta == 0)
        return;
    const QPoint shift = axis == 0 ? QPoint(delta, 0) : QPoint(0, delta);
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Other top-level windows owned by the dialog, and the two bars themselves, stay where
        // they are.
        if (!widget || widget->isWindow() || widget == m_bars[0] || widget == m_bars[1])
            continue;
        widget->move(widget->pos() + shift);
    }
    update();
}

void CScrollDlg::placeBars()
{
    const int across = m_bars[1]->sizeHint().width();
    const int down = m_bars[0]->sizeHint().height();
    m_bars[0]->setGeometry(0, height() - down, std::max(0, width() - across), down);
    m_bars[1]->setGeometry(width() - across, 0, across, std::max(0, height() - down));
    m_bars[0]->raise();
    m_bars[1]->raise();
}

void CScrollDlg::onBarAction(Qt::Orientation axis, int action)
{
    // Bar actions are ignored while the dialog is setting a bar itself, so its own updates never
    // scroll twice.
    if (m_bSettingBar)
        return;
    static const struct {
        int action;
        int code;
    } codes[] = {
        { QAbstractSlider::SliderSingleStepSub, SB_LINEUP },
        { QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN },
        { QAbstractSlider::SliderPageStepSub, SB_PAGEUP },
        { QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN },
        { QAbstractSlider::SliderMove, SB_THUMBTRACK },
        { QAbstractSlider::SliderToMinimum, SB_TOP },
        { QAbstractSlider::SliderToMaximum, SB_BOTTOM },
    };
    for (const auto& c : codes) {
        if (c.action == action) {
            ScrollTo(axis, c.code);
            // The bar applies its own step after this signal; it must land where we did.
            m_bSettingBar = true;
            m_bars[axisIndex(axis)]->setSliderPosition(m_info[axisIndex(axis)].pos);
            m_bSettingBar = false;
            return;
        }
    }
}

void CScrollDlg::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    // Only a change of size counts: showing the window sends its size once more.
    if (!m_bInitialised || isMinimized() || size() == m_sizedAt)
        return;
    m_sizedAt = size();
    placeBars();
    const QSize client = ClientSize();
    for (int a = 0; a < 2; ++a) {
        const int extent = a == 0 ? client.width() : client.height();
        ScrollInfo& si = m_info[a];
        setScrollInfo(a, si.min, si.max, extent, si.pos);
        // The new page can clamp the position. The contents follow that change only when the
        // window is maximized, or when the position sits at the end of the range and away from the
        // start, which is where growing the window pulls it back.
        if (isMaximized() || (si.pos != si.min && si.pos == si.max - extent + 1)) {
            scrollContents(a, m_nStoredPos[a] - si.pos);
            m_nStoredPos[a] = si.pos;
        }
    }
}
