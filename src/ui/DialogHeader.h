// The coloured band across the top of a window: an icon at the left, a bold title and
// a smaller description line, on blue in a text colour that reads on it. Attaching it
// to a window makes the window taller by the band's height and moves the window's
// controls down by as much.
#pragma once

#include <QColor>
#include <QIcon>
#include <QStringList>
#include <QWidget>

class CDialogHeader : public QWidget
{
    Q_OBJECT

public:
    enum Align { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

    explicit CDialogHeader(QWidget* parent = nullptr);

    void SetTitle(const QString& text);
    void SetDescription(const QString& text);
    void SetHeaderHeight(int height); // never below MinimumHeight()
    void SetIcon(const QIcon& icon);
    void SetHeaderData(const QIcon& icon, const QString& title, const QString& description);
    void SetFontSizes(int title, int description); // each at least 10 pixels
    void SetIconOffset(int offset); // at least 2
    void SetTextOffset(int offset); // at least 2
    void SetTextAlign(int align); // 0, 1 or 2; anything else is 0
    void SetDescRightOffset(int offset);
    void SetBlankIcon(bool blank);
    void ResetBackColor();
    void Refresh();

    // Puts the band at the top of dialog and makes dialog taller by the band's height.
    void CreateInDialog(QWidget* dialog);
    // Moves every other child of dialog down by the band's height.
    void MoveDialogControls(QWidget* dialog);
    // Follows the dialog's width (height unchanged).
    void FitToDialog(QWidget* dialog);

    int MinimumHeight() const;
    int HeaderHeight() const { return m_nHeaderHeight; }
    // Where the texts go, in the band's client coordinates.
    QRect TitleRect() const;
    QRect DescRect() const;
    // The lines a text is drawn as in a rectangle: broken at words, and the last line
    // that fits ends in an ellipsis when the text goes on.
    static QStringList FitText(const QString& text, const QFont& font, const QRect& rect);
    QFont TitleFont() const;
    QFont DescFont() const;

    QString m_strTitle;
    QString m_strDesc;
    QIcon m_hIcon;
    int m_nTitleHeight = 20;
    int m_nDescHeight = 13;
    int m_nHeaderHeight = 60;
    int m_nIconWidth;
    int m_nIconHeight;
    int m_nBorder = 1;
    int m_nIconOffset = 5;
    int m_nTextOffset = 10;
    int m_nDescRightOffset = 10;
    int m_nAlign = AlignLeft;
    bool m_bBlankIcon = true;
    QColor m_crBack { 109, 137, 221 };

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect clientRect() const;
    void drawText(QPainter& painter, const QString& text, const QFont& font, const QRect& rect) const;
};
