/*
 * Wraps a plain-text edit with a font built from stored face, size and style members, and with a
 * two-layer frame painted in the widget's own margins. Each setter stores its part and rebuilds
 * the font or the palette. The focus, hover and enable handlers record the state and request a
 * repaint, and the paint pass picks the frame colours from that state.
 */
#include "ui/ExEdit.h"

#include <QPainter>
#include <QPalette>
#include <cmath>
#include <cstdlib>

namespace
{

// The Chinese faces the edit asks for are rarely installed on Linux: try their Latin
// names and the common CJK families before the default font.
QStringList faceFamilies(const QString& face, int charset)
{
    QStringList families { face };
    // Two of the faces get known Latin family names, tried right after the given name in the order
    // listed.
    if (face == QStringLiteral("宋体"))
        families << QStringLiteral("SimSun") << QStringLiteral("NSimSun");
    else if (face == QStringLiteral("隶书"))
        families << QStringLiteral("LiSu") << QStringLiteral("STLiti");
    if (charset == 134) {
        families << QStringLiteral("Noto Serif CJK SC") << QStringLiteral("Noto Sans CJK SC")
                 << QStringLiteral("AR PL UMing CN") << QStringLiteral("WenQuanYi Zen Hei")
                 << QStringLiteral("WenQuanYi Micro Hei");
    }
    return families;
}

} // namespace

CExEdit::CExEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // Two pixels around the text area hold the inner and outer frame.
    setFrameStyle(QFrame::NoFrame);
    setViewportMargins(2, 2, 2, 2);
    applyColors();
}

void CExEdit::SetBackColor(const QColor& colour)
{
    m_crBack = colour;
    applyColors();
}

void CExEdit::SetTextColor(const QColor& colour)
{
    m_crText = colour;
    applyColors();
}

void CExEdit::SetFontFace(const QString& face, int charset)
{
    m_strFaceName = face;
    m_nCharset = charset;
    ApplyFont();
}

void CExEdit::SetFontHeight(int tenthsOfPoint)
{
    m_nFontHeight = tenthsOfPoint;
    ApplyFont();
}

void CExEdit::SetFontStyle(bool italic, bool bold, bool underline)
{
    m_bItalic = italic;
    m_bBold = bold;
    m_bUnderline = underline;
    ApplyFont();
}

void CExEdit::ApplyFont()
{
    QFont font;
    font.setFamilies(faceFamilies(m_strFaceName, m_nCharset));
    // A height of zero or below keeps the default size. The initial value of 200 tenths gives 20.0
    // points.
    if (m_nFontHeight > 0)
        font.setPointSizeF(m_nFontHeight / 10.0);
    font.setWeight(m_bBold ? QFont::Bold : QFont::Normal);
    font.setItalic(m_bItalic);
    font.setUnderline(m_bUnderline);
    font.setStrikeOut(false);
    font.setFixedPitch(false);
    setFont(font);
    update();
}

int CExEdit::PointsToHeight(int points) const
{
    // At 96 logical DPI, 10 points gives -lround(10 * 96 / 72) = -lround(13.33) = -13 pixels.
    return -static_cast<int>(std::lround(points * logicalDpiY() / 72.0));
}

int CExEdit::HeightToPoints(int height) const
{
    // The reverse at 96 DPI: -13 gives lround(-9.75) = -10, returned as 10, so the sign of the
    // height is ignored.
    return std::abs(static_cast<int>(std::lround(height * 72.0 / logicalDpiY())));
}

CExEdit::FrameColors CExEdit::CurrentFrameColors() const
{
    // The checks run in order: disabled wins over everything, then hover with focus, then hover
    // alone. Focus without hover gets the default colours.
    if (!isEnabled())
        return { QColor(96, 96, 96), QColor(128, 128, 128) };
    if (m_bHover && m_bFocused)
        return { QColor(255, 102, 51), QColor(255, 163, 132) };
    if (m_bHover)
        return { QColor(0, 176, 88), QColor(122, 189, 32) };
    return { QColor(102, 102, 153), QColor(174, 174, 202) };
}

bool CExEdit::event(QEvent* event)
{
    // The base class paints first, so the frames land on top of what it drew.
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Paint) {
        // The frames go around the text area, over the margins kept for them.
        const FrameColors colours = CurrentFrameColors();
        QPainter painter(this);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(colours.outer);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(colours.inner);
        // The outer frame is the widget's edge and the inner one sits one pixel in; together they
        // fill the two-pixel margins.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    return handled;
}

void CExEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    m_bFocused = true;
    // A repaint is needed because the frame colours depend on the flag just set.
    update();
}

void CExEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_bFocused = false;
    update();
}

void CExEdit::enterEvent(QEnterEvent* event)
{
    QPlainTextEdit::enterEvent(event);
    m_bHover = true;
    update();
}

void CExEdit::leaveEvent(QEvent* event)
{
    QPlainTextEdit::leaveEvent(event);
    m_bHover = false;
    update();
}

void CExEdit::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    // Enabling or disabling changes the frame colours, so the edit repaints.
    if (event->type() == QEvent::EnabledChange)
        update();
}

void CExEdit::applyColors()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, m_crBack);
    pal.setColor(QPalette::Window, m_crBack);
    pal.setColor(QPalette::Text, m_crText);
    setPalette(pal);
    update();
}
