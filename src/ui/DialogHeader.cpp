/*
 * Draws a title band across a window and sizes itself from its settings. Each setter stores its
 * value, some of them raised to a floor, and calls Refresh, which updates the accessible texts and
 * schedules a repaint. Attaching the band is a sequence: CreateInDialog grows the window and
 * places the band, MoveDialogControls then shifts the other children by the same height, and
 * FitToDialog follows later width changes. Painting takes the text areas from TitleRect and
 * DescRect and breaks each text into lines with FitText.
 */
#include "ui/DialogHeader.h"

#include "ui/Colours.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

CDialogHeader::CDialogHeader(QWidget* parent)
    : QWidget(parent)
{
    // The icon box is square and sized by the style's large-icon metric.
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    m_nIconWidth = iconSize;
    m_nIconHeight = iconSize;
    // The paint covers the whole band, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void CDialogHeader::SetTitle(const QString& text)
{
    m_strTitle = text;
    Refresh();
}

void CDialogHeader::SetDescription(const QString& text)
{
    m_strDesc = text;
    Refresh();
}

void CDialogHeader::SetHeaderHeight(int height)
{
    // The floor uses the current fonts and offsets. If those later raise the minimum,
    // CreateInDialog raises the height again.
    m_nHeaderHeight = std::max(height, MinimumHeight());
    Refresh();
}

void CDialogHeader::SetIcon(const QIcon& icon)
{
    m_hIcon = icon;
    Refresh();
}

void CDialogHeader::SetHeaderData(const QIcon& icon, const QString& title, const QString& description)
{
    m_hIcon = icon;
    m_strTitle = title;
    m_strDesc = description;
    Refresh();
}

void CDialogHeader::SetFontSizes(int title, int description)
{
    m_nTitleHeight = std::max(title, 10);
    m_nDescHeight = std::max(description, 10);
    Refresh();
}

void CDialogHeader::SetIconOffset(int offset)
{
    m_nIconOffset = std::max(offset, 2);
    Refresh();
}

void CDialogHeader::SetTextOffset(int offset)
{
    m_nTextOffset = std::max(offset, 2);
    Refresh();
}

void CDialogHeader::SetTextAlign(int align)
{
    m_nAlign = (align == AlignCenter || align == AlignRight) ? align : AlignLeft;
    Refresh();
}

void CDialogHeader::SetDescRightOffset(int offset)
{
    m_nDescRightOffset = offset;
    Refresh();
}

void CDialogHeader::SetBlankIcon(bool blank)
{
    m_bBlankIcon = blank;
    Refresh();
}

void CDialogHeader::ResetBackColor()
{
    m_crBack = QColor(109, 137, 221);
    Refresh();
}

void CDialogHeader::Refresh()
{
    setAccessibleName(m_strTitle);
    setAccessibleDescription(m_strDesc);
    update();
}

int CDialogHeader::MinimumHeight() const
{
    // With the default offsets, margins is 1 + 2 * 5 = 11. With a 32-pixel icon the icon term is
    // 43 and the text term is 20 + 13 + 2 + 11 = 46, so the band needs at least 46 pixels.
    const int margins = m_nBorder + 2 * m_nIconOffset;
    return std::max(m_nIconHeight + margins, m_nTitleHeight + m_nDescHeight + 2 + margins);
}

void CDialogHeader::CreateInDialog(QWidget* dialog)
{
    if (!dialog)
        return;
    m_nHeaderHeight = std::max(m_nHeaderHeight, MinimumHeight());
    dialog->resize(dialog->width(), dialog->height() + m_nHeaderHeight);
    setParent(dialog);
    // One pixel outside the window's edges, so the band's border shows only below it.
    setGeometry(-1, -1, dialog->width() + 2, m_nHeaderHeight);
    show();
}

void CDialogHeader::MoveDialogControls(QWidget* dialog)
{
    if (!dialog)
        return;
    // Only direct children move, and separate windows are skipped. Each call moves them again, so
    // it belongs once, after CreateInDialog has settled the height.
    const auto children = dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child != this && !child->isWindow())
            child->move(child->x(), child->y() + m_nHeaderHeight);
    }
}

void CDialogHeader::FitToDialog(QWidget* dialog)
{
    // Does nothing unless the band is attached to this dialog; the width keeps the two extra
    // pixels that CreateInDialog gave it.
    if (!dialog || parentWidget() != dialog)
        return;
    resize(dialog->width() + 2, height());
}

QFont CDialogHeader::TitleFont() const
{
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(m_nTitleHeight);
    font.setWeight(QFont::Bold);
    return font;
}

QFont CDialogHeader::DescFont() const
{
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(m_nDescHeight);
    font.setWeight(QFont::Normal);
    return font;
}

QRect CDialogHeader::clientRect() const
{
    // Inside the one-pixel border.
    return QRect(0, 0, std::max(0, width() - 2 * m_nBorder), std::max(0, height() - 2 * m_nBorder));
}

QRect CDialogHeader::TitleRect() const
{
    const QRect client = clientRect();
    // Take a 400-pixel band with the defaults and a 32-pixel icon. The client is 398 wide, left =
    // 10 + 32 + 5 = 47, top = 5 and right = 397 + 1 - 1 - 5 = 392, so the title rectangle runs
    // from (47, 5) to (391, 24).
    int left = client.left() + m_nTextOffset;
    // A blank icon reserves the same room as a real one but draws nothing.
    if (!m_hIcon.isNull() || m_bBlankIcon)
        left += m_nIconWidth + m_nIconOffset;
    const int top = client.top() + m_nIconOffset;
    int right = client.right() + 1 - m_nBorder - m_nIconOffset;
    if (m_nAlign == AlignCenter)
        right -= left - client.left();
    return QRect(QPoint(left, top), QPoint(right - 1, top + m_nTitleHeight - 1));
}

QRect CDialogHeader::DescRect() const
{
    const QRect title = TitleRect();
    int right = title.right() + 1;
    if (m_nAlign == AlignRight)
        right -= m_nDescRightOffset;
    // The description starts ten pixels below the title, at y = 35 in the example, and runs to the
    // bottom of the client area. Only right alignment pulls its right edge in by
    // m_nDescRightOffset.
    const int top = title.bottom() + 1 + 10;
    return QRect(QPoint(title.left(), top), QPoint(right - 1, clientRect().bottom()));
}

QStringList CDialogHeader::FitText(const QString& text, const QFont& font, const QRect& rect)
{
    QStringList lines;
    if (text.isEmpty() || rect.width() <= 0)
        return lines;
    const QFontMetrics metrics(font);
    // At least the first line shows, even in a rectangle lower than the font.
    const int maxLines = std::max(1, rect.height() / std::max(1, metrics.lineSpacing()));
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        // When the line about to be added is the last one allowed, the layout stops there. The
        // remainder, with its whitespace and line breaks collapsed by simplified, is elided to the
        // width.
        if (lines.size() + 1 == maxLines) {
            // The last line that fits takes the rest of the text, cut with an ellipsis.
            const QString rest = text.mid(line.textStart()).simplified();
            lines.append(metrics.elidedText(rest, Qt::ElideRight, rect.width()));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

void CDialogHeader::drawText(QPainter& painter, const QString& text, const QFont& font, const QRect& rect) const
{
    const Qt::Alignment align = m_nAlign == AlignCenter ? Qt::AlignHCenter
        : m_nAlign == AlignRight                        ? Qt::AlignRight
                                                        : Qt::AlignLeft;
    painter.setFont(font);
    const int spacing = QFontMetrics(font).lineSpacing();
    // Each line gets its own box, one line spacing tall. Lines that run past the band are cut off
    // by the clip set in paintEvent.
    QRect lineRect(rect.left(), rect.top(), rect.width(), spacing);
    for (const QString& line : FitText(text, font, rect)) {
        painter.drawText(lineRect, align | Qt::AlignTop | Qt::TextSingleLine, line);
        lineRect.translate(0, spacing);
    }
}

void CDialogHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_crBack);
    // The border of the band.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    painter.translate(m_nBorder, m_nBorder);
    painter.setClipRect(clientRect());
    if (!m_hIcon.isNull())
        m_hIcon.paint(&painter, QRect(m_nIconOffset, m_nIconOffset, m_nIconWidth, m_nIconHeight));
    // White where it reads on the band; the band's colour stays, so on the default blue
    // (too light for white) the text is dark.
    painter.setPen(ReadableTextOn(m_crBack, Qt::white));
    drawText(painter, m_strTitle, TitleFont(), TitleRect());
    drawText(painter, m_strDesc, DescFont(), DescRect());
}
