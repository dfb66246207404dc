#include "ui/WrapLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextLine>
#include <QTextOption>
#include <QtMath>

namespace
{

// A text has some widths asked of it: the label's own, its minimum width, unbounded.
constexpr std::size_t kWidthsKept = 8;

// The text as the text drawing of Qt lays it out: carriage returns are blanks, line feeds
// break the line (a label expands its tabs).
QString layoutText(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
    }
    return out;
}

} // namespace

CWrapLabel::CWrapLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

CWrapLabel::~CWrapLabel() = default;

bool CWrapLabel::takesShortWay() const
{
    const QString& text = this->text();
    if (text.isEmpty() || !wordWrap() || textFormat() != Qt::PlainText || frameWidth() != 0 || margin() != 0
        || indent() >= 0 || buddy())
        return false;
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        return false;
    const Qt::Alignment align = alignment();
    if ((align & Qt::AlignHorizontal_Mask) != Qt::AlignLeft || (align & (Qt::AlignBottom | Qt::AlignBaseline)))
        return false;
    // A text of several length variants (U+009C) or right to left is laid out otherwise.
    return !text.contains(QChar(0x9C)) && !text.isRightToLeft();
}

void CWrapLabel::forget() const
{
    m_layout.reset();
    m_sizes.clear();
    m_strText.clear();
    m_tallestAscent = -1;
}

void CWrapLabel::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        forget();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

QSize CWrapLabel::wrappedSize(int width) const
{
    if (!m_layout || m_strText != text()) {
        forget();
        m_strText = text();
        m_layout = std::make_unique<QTextLayout>(layoutText(m_strText), font(), this);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        option.setAlignment(Qt::AlignLeft);
        option.setTextDirection(Qt::LeftToRight);
        // Tab stops every eight "x", as a label has them.
        option.setTabStopDistance(qRound(QFontMetricsF(font(), this).horizontalAdvance(QLatin1Char('x')) * 8));
        m_layout->setTextOption(option);
        m_layout->setCacheEnabled(true);
    }
    for (const Wrapped& known : m_sizes) {
        if (known.width == width)
            return known.size;
    }
    // Lines stacked as Qt stacks them for text in a rectangle: each starts on a whole
    // pixel, after the font's leading.
    ++m_nLayouts;
    const qreal leading = QFontMetricsF(font(), this).leading();
    const qreal lineWidth = qMax<qreal>(0, width);
    qreal height = -leading;
    qreal widest = 0;
    m_tallestAscent = m_tallestDescent = m_tallestLeading = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(lineWidth);
        height += leading;
        height = qCeil(height);
        line.setPosition(QPointF(0, height));
        const qreal lineLeading = line.leadingIncluded() ? qMax<qreal>(0, line.leading()) : 0;
        height += line.ascent() + line.descent() + lineLeading;
        widest = qMax(widest, line.naturalTextWidth());
        m_tallestAscent = qMax(m_tallestAscent, line.ascent());
        m_tallestDescent = qMax(m_tallestDescent, line.descent());
        m_tallestLeading = qMax(m_tallestLeading, lineLeading);
    }
    m_layout->endLayout();
    const QSize size = QRectF(0, 0, widest, height).toAlignedRect().size();
    if (m_sizes.size() == kWidthsKept)
        m_sizes.erase(m_sizes.begin());
    m_sizes.push_back({ width, size });
    return size;
}

int CWrapLabel::unwrappedHeight() const
{
    // Laying the text out again would shape it again.
    if (m_layout && m_strText == text() && m_tallestAscent >= 0 && !m_layout->text().contains(QChar::LineSeparator))
        return QRectF(0, 0, 1, m_tallestAscent + m_tallestDescent + m_tallestLeading).toAlignedRect().height();
    return wrappedSize(QWIDGETSIZE_MAX).height();
}

QSize CWrapLabel::sizeForWidth(int width) const
{
    if (minimumWidth() > 0)
        width = qMax(width, minimumWidth());
    const QMargins margins = contentsMargins();
    const QSize marginSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QFontMetrics fm = fontMetrics();
    const bool tryWidth = width < 0;
    if (tryWidth)
        width = qMin(fm.averageCharWidth() * 80, maximumSize().width());
    width -= marginSize.width();
    QSize text = wrappedSize(width);
    // Without a width of its own a label tries narrower ones for a text of a few lines.
    if (tryWidth && text.height() < 4 * fm.lineSpacing() && text.width() > width / 2)
        text = wrappedSize(width / 2);
    if (tryWidth && text.height() < 2 * fm.lineSpacing() && text.width() > width / 4)
        text = wrappedSize(width / 4);
    return (text + marginSize).expandedTo(minimumSize());
}

QSize CWrapLabel::sizeHint() const
{
    if (!takesShortWay())
        return QLabel::sizeHint();
    ensurePolished();
    return sizeForWidth(-1);
}

QSize CWrapLabel::minimumSizeHint() const
{
    if (!takesShortWay())
        return QLabel::minimumSizeHint();
    ensurePolished();
    const QSize hint = sizeForWidth(-1);
    // One line high (unless the hint is lower), as wide as the widest word.
    const QMargins margins = contentsMargins();
    QSize least(
        sizeForWidth(0).width(), qMax(unwrappedHeight() + margins.top() + margins.bottom(), minimumSize().height()));
    if (hint.height() < least.height())
        least.setHeight(hint.height());
    return least;
}

int CWrapLabel::heightForWidth(int width) const
{
    if (!takesShortWay())
        return QLabel::heightForWidth(width);
    return sizeForWidth(width).height();
}
