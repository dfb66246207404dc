// The heading of a tip list. A column added with a tip shows its whole heading as a tool
// tip when the heading is cut off: wider than its column, or partly scrolled out of view
// on either side. A heading that shows whole has no tip.
#pragma once

#include <QHeaderView>
#include <QMap>

class CToolTipHeaderCtrl : public QHeaderView
{
    Q_OBJECT

public:
    // list: the list whose heading this is; its visible width bounds the headings.
    explicit CToolTipHeaderCtrl(QAbstractItemView* list);

    // Adds the tool of column item: tool id item + 1, the tip text (kept as given, even
    // when the heading changes later) and its area from the column's place now.
    // False for a column that does not exist.
    bool AddItemTip(int item, const QString& text, int format);
    // Recomputes the area of every tool from the columns' places, widths, headings and
    // alignments and the list's horizontal scroll position. The work waits until an area
    // is asked for: a table being built moves its headings once per column, and
    // measuring every heading each time cost more than building the table.
    void UpdateTipRects();

    // The tools: area in header coordinates (unscrolled); an empty area shows no tip.
    int ToolAt(const QPoint& viewportPos) const; // tool id under a point, 0 for none
    QString ToolText(int id) const;
    QRect ToolRect(int id) const;
    bool HasTool(int id) const { return m_tools.contains(id); }

    // The rule for one heading: a column running from left to right (right exclusive),
    // a heading textWidth pixels wide aligned by format (LVCFMT_*), and the right edge
    // of the list's visible area, all in one coordinate system. Empty: the heading shows
    // whole and needs no tip.
    static QRect TipRect(int left, int right, int height, int textWidth, int format, int clientRight);

protected:
    bool viewportEvent(QEvent* event) override;

private:
    struct Tool {
        QString text;
        QRect rect;
        quint64 placedAt = 0; // m_moves when rect was last worked out
    };

    int headingFormat(int item) const;
    int clientRight() const;
    // Works out the areas of the tools placed before the latest UpdateTipRects.
    void placeTools() const;

    QAbstractItemView* m_list;
    mutable QMap<int, Tool> m_tools;
    quint64 m_moves = 0; // UpdateTipRects calls so far
};
