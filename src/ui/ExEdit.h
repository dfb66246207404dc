// An edit box with a font of its own and coloured frames that show whether it has the
// keyboard focus and whether the pointer rests over it.
#pragma once

#include <QColor>
#include <QPlainTextEdit>

class CExEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    struct FrameColors {
        QColor inner;
        QColor outer;
    };

    explicit CExEdit(QWidget* parent = nullptr);

    void SetBackColor(const QColor& colour);
    void SetTextColor(const QColor& colour);
    void SetFontFace(const QString& face, int charset);
    void SetFontHeight(int tenthsOfPoint);
    void SetFontStyle(bool italic, bool bold, bool underline);
    // Makes the edit's font from the members and redraws.
    void ApplyFont();
    int PointsToHeight(int points) const; // negative pixel height of a size in points
    int HeightToPoints(int height) const;

    // The frames drawn for the current state.
    FrameColors CurrentFrameColors() const;

    int m_nFontHeight = 200; // tenths of a point
    QColor m_crText { 0, 0, 0 };
    QColor m_crBack { 152, 228, 231 };
    bool m_bItalic = false;
    bool m_bBold = false;
    bool m_bUnderline = false;
    bool m_bFocused = false;
    bool m_bHover = false;
    QString m_strFaceName = QStringLiteral("宋体");
    int m_nCharset = 134; // GB2312

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();
};
