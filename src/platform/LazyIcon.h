// Icons whose drawings are decoded when first drawn or asked for, not when made. A
// QIcon given files reads every one at once; the program makes the icons of all its
// pages at start, and most are never shown in a run.
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>
#include <utility>

// An icon of the given drawings, each a file (or ":/" resource) of the given size. It
// draws, sizes and scales exactly as a QIcon with the same files added would, and reads
// them at its first drawing or pixmap. Empty list: a null icon.
QIcon LazyIcon(const QList<std::pair<QSize, QString>>& files);

#include <QLabel>

// A label that shows an icon's pixmap of a size, as setPixmap(icon.pixmap(size)) would,
// but takes the pixmap (and so decodes a lazy icon) only when it is first shown or
// painted; until then it asks the layout for the room the pixmap will take.
class LazyIconLabel : public QLabel
{
public:
    explicit LazyIconLabel(QWidget* parent = nullptr);

    void setIcon(const QIcon& icon, const QSize& size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSize pendingHint() const;
    void takePixmap();

    QIcon m_icon;
    QSize m_size;
    bool m_pending = false;
};
