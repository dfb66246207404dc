#pragma once
// A dialog whose hand-placed controls scroll under two scroll bars. The bars' ranges are
// fixed when the dialog is initialised (the client size then, 300 pixels more across);
// making the window smaller lets the bars move the contents.

#include "platform/Dialog.h"

class QScrollBar;

class CScrollDlg : public CDialog
{
    Q_OBJECT
public:
    // The scroll codes a bar reports.
    enum ScrollCode {
        SB_LINEUP = 0,
        SB_LINEDOWN = 1,
        SB_PAGEUP = 2,
        SB_PAGEDOWN = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_BOTTOM = 7,
        SB_ENDSCROLL = 8,
    };

    explicit CScrollDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

    // Moves the axis's bar by one scroll code and scrolls the contents with it.
    void ScrollTo(Qt::Orientation axis, int code);
    // The position a code would give, without scrolling; -1 for a code that does nothing.
    int GetNewScrollPos(Qt::Orientation axis, int code) const;
    // Scrolls the axis to a position (kept within the bar's range).
    void ScrollToPos(Qt::Orientation axis, int pos);

    // The position the contents are scrolled to.
    int GetScrollPos(Qt::Orientation axis) const;
    QScrollBar* ScrollBar(Qt::Orientation axis) const;
    // The client area: the window less its two bars.
    QSize ClientSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ScrollInfo {
        int min = 1;
        int max = 1;
        int page = 1;
        int pos = 1;
    };

    static int axisIndex(Qt::Orientation axis) { return axis == Qt::Horizontal ? 0 : 1; }
    int lastPos(int axis) const;
    void setScrollInfo(int axis, int min, int max, int page, int pos);
    void scrollContents(int axis, int delta);
    void placeBars();
    void onBarAction(Qt::Orientation axis, int action);

    ScrollInfo m_info[2];
    int m_nStoredPos[2] = { 1, 1 };
    QScrollBar* m_bars[2] = {};
    QSize m_sizedAt;
    bool m_bInitialised = false;
    bool m_bSettingBar = false;
};
