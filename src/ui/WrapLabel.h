// A word-wrapped plain-text label whose text changes many times a second (the progress
// popup's line). A QLabel lays its text out from scratch for every size question its
// layout asks (the size hints, each height for a width: five or more times per text)
// before it paints it. This one lays each text out once for each width it is asked
// about and keeps the sizes, and answers exactly as a QLabel of the same text, font and
// settings does, so the window around it is laid out and looks the same. It paints as a
// QLabel does.
//
// Only the case the popup uses takes the short way: plain text, wrapped, left to right,
// no frame, margin or indent, no picture. Any other label answers through QLabel itself.
#pragma once

#include <QLabel>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class CWrapLabel : public QLabel
{
public:
    explicit CWrapLabel(const QString& text, QWidget* parent = nullptr);
    ~CWrapLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // How many times a text was laid out (and so shaped) so far; for tests that check
    // the work is kept.
    int LayoutCount() const { return m_nLayouts; }

protected:
    void changeEvent(QEvent* event) override;

private:
    bool takesShortWay() const;
    // QLabel's size of its text laid out in width (before the minimum size is applied).
    QSize sizeForWidth(int width) const;
    // The size of the text wrapped at width, as QFontMetrics::boundingRect gives it for
    // a rectangle of that width.
    QSize wrappedSize(int width) const;
    // The height of the text unwrapped, as wrappedSize gives it for an unbounded width.
    int unwrappedHeight() const;
    void forget() const;

    struct Wrapped {
        int width;
        QSize size;
    };
    mutable QString m_strText; // the text m_layout and m_sizes are of
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable std::vector<Wrapped> m_sizes;
    // The tallest a line of the text was in the last layout (ascent, descent, leading
    // where the line includes it): a text without line breaks is one line that tall
    // when nothing wraps it.
    mutable qreal m_tallestAscent = -1;
    mutable qreal m_tallestDescent = 0;
    mutable qreal m_tallestLeading = 0;
    mutable int m_nLayouts = 0;
};
