/*
 * LazyIcon wraps a list of sized drawing files in a QIcon engine that builds a real QIcon from
 * them only when a pixmap, the available sizes or an added drawing is first asked for. Until then,
 * actualSize and isNull answer from the list alone. A clone copies the list and any QIcon already
 * built, so copies made before the first read each build their own. LazyIconLabel keeps an icon, a
 * size and a pending flag. While the flag is set, its size hints report the room taken from
 * actualSize, and the first show, paint or visible setIcon takes the pixmap and hands sizing back
 * to QLabel.
 */
#include "platform/LazyIcon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <optional>

namespace
{

class LazyIconEngine : public QIconEngine
{
public:
    explicit LazyIconEngine(QList<std::pair<QSize, QString>> files)
        : m_files(std::move(files))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // As the pixmap engine paints: a pixmap of the rectangle's device size, drawn
        // into the rectangle.
        const QPaintDevice* device = painter->device();
        // Without a paint device the application's ratio is used. For example, a 16x16 rect at
        // ratio 2 asks scaledPixmap for 32x32 at scale 2, which reads a 16x16 logical pixmap at
        // 2x.
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    // Known without reading anything: the drawing the pixmap engine would choose (the
    // smallest that covers the size asked for, else the largest), scaled down to fit.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (m_real)
            return m_real->actualSize(size, mode, state);
        const auto area = [](const QSize& s) { return s.width() * s.height(); };
        QSize best;
        // Each file after the first replaces best when the pick between the two areas is its own:
        // the smaller area if both cover the wanted area, else the larger. For 20x20 (400) among
        // 16, 24 and 32 square, 24 beats 16 (256 < 400, so the larger, 576 is chosen); then 24
        // against 32 has a minimum of 576 ≥ 400, so 576 is chosen and 24x24 stays.
        for (const auto& file : m_files) {
            if (best.isEmpty()) {
                best = file.first;
                continue;
            }
            const int wanted = area(size);
            const int a = area(file.first);
            const int b = area(best);
            const int chosen = std::min(a, b) >= wanted ? std::min(a, b) : std::max(a, b);
            if (chosen == a)
                best = file.first;
        }
        // Only a larger pick shrinks, keeping its shape: 24x24 asked at 20x20 gives 20x20. A
        // smaller one is returned as it is.
        if (best.width() > size.width() || best.height() > size.height())
            best.scale(size, Qt::KeepAspectRatio);
        return best;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Scales of 1 or less, and NaN (for which the comparison is false), take the plain 1.0
        // path.
        if (!(scale > 1.0))
            return pixmap(size, mode, state);
        // size is in device pixels, so dividing by scale gives the logical size that QIcon::pixmap
        // takes along with that ratio.
        return real().pixmap(size / scale, scale, mode, state);
    }

    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        real().addPixmap(pixmap, mode, state);
    }

    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        real().addFile(fileName, size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return real().availableSizes(mode, state);
    }

    // Before the first read the answer comes from the list, so asking opens no file.
    bool isNull() override { return m_real ? m_real->isNull() : m_files.isEmpty(); }

    QIconEngine* clone() const override
    {
        auto* copy = new LazyIconEngine(m_files);
        copy->m_real = m_real;
        return copy;
    }

private:
    // The first call adds every file with its size, in list order. Later calls return the same
    // QIcon, which also receives the drawings added through addPixmap and addFile.
    QIcon& real()
    {
        if (!m_real) {
            m_real.emplace();
            for (const auto& [size, path] : m_files)
                m_real->addFile(path, size);
        }
        return *m_real;
    }

    QList<std::pair<QSize, QString>> m_files;
    std::optional<QIcon> m_real;
};

} // namespace

QIcon LazyIcon(const QList<std::pair<QSize, QString>>& files)
{
    // An empty list gives a plain null QIcon with no engine.
    if (files.isEmpty())
        return QIcon();
    return QIcon(new LazyIconEngine(files));
}

LazyIconLabel::LazyIconLabel(QWidget* parent)
    : QLabel(parent)
{
}

void LazyIconLabel::setIcon(const QIcon& icon, const QSize& size)
{
    m_icon = icon;
    m_size = size;
    // Hidden: the old pixmap is cleared and the layout asked again, so it now sees the pending
    // hint.
    m_pending = true;
    if (isVisible()) {
        takePixmap();
        return;
    }
    clear();
    updateGeometry();
}

QSize LazyIconLabel::pendingHint() const
{
    // What QLabel gives for a pixmap: its size, the margin on every side and the
    // contents margins (the frame's among them).
    const QSize pixmap = m_icon.actualSize(m_size);
    const QMargins contents = contentsMargins();
    return pixmap
        + QSize(2 * margin() + contents.left() + contents.right(), 2 * margin() + contents.top() + contents.bottom());
}

QSize LazyIconLabel::sizeHint() const
{
    // expandedTo keeps any minimum size set on the widget; once the pixmap is taken QLabel
    // computes the hint itself.
    return m_pending ? pendingHint().expandedTo(minimumSize()) : QLabel::sizeHint();
}

QSize LazyIconLabel::minimumSizeHint() const
{
    return m_pending ? pendingHint().expandedTo(minimumSize()) : QLabel::minimumSizeHint();
}

void LazyIconLabel::showEvent(QShowEvent* event)
{
    // Taken first so QLabel handles the show with the pixmap already set.
    takePixmap();
    QLabel::showEvent(event);
}

void LazyIconLabel::paintEvent(QPaintEvent* event)
{
    takePixmap();
    QLabel::paintEvent(event);
}

void LazyIconLabel::takePixmap()
{
    if (!m_pending)
        return;
    // Cleared before setPixmap, so any hints asked for during it come from QLabel; only the first
    // call after setIcon acts.
    m_pending = false;
    setPixmap(m_icon.pixmap(m_size));
}
