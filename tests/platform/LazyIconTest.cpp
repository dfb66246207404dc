#include "platform/LazyIcon.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A drawing of its own for each size: a colour per size, a mark in one corner, so a
// drawing scaled from another size never equals the one chosen.
QString writeDrawing(const QTemporaryDir& dir, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height() / 3, Qt::black);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("icon-%1x%2.png").arg(size.width()).arg(size.height()));
    image.save(path);
    return path;
}

QIcon eagerIcon(const QList<std::pair<QSize, QString>>& files)
{
    QIcon icon;
    for (const auto& [size, path] : files)
        icon.addFile(path, size);
    return icon;
}

QImage painted(const QIcon& icon, QRect rect, QIcon::Mode mode)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    icon.paint(&painter, rect, Qt::AlignCenter, mode);
    return image;
}

QImage grabbed(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(LazyIcon, DrawsSizesAndScalesAsAnIconOfTheSameFiles)
{
    QTemporaryDir dir;
    const QList<std::pair<QSize, QString>> sets[] = {
        { { QSize(16, 16), writeDrawing(dir, { 16, 16 }, Qt::red) },
            { QSize(32, 32), writeDrawing(dir, { 32, 32 }, Qt::green) } },
        // Larger first, and a size of its own that is not square.
        { { QSize(64, 64), writeDrawing(dir, { 64, 64 }, Qt::blue) },
            { QSize(32, 32), writeDrawing(dir, { 32, 32 }, Qt::green) },
            { QSize(24, 16), writeDrawing(dir, { 24, 16 }, Qt::yellow) } },
        { { QSize(32, 32), writeDrawing(dir, { 32, 32 }, Qt::green) } },
    };
    const QSize sizes[]
        = { { 8, 8 }, { 16, 16 }, { 20, 20 }, { 24, 16 }, { 32, 32 }, { 40, 20 }, { 48, 48 }, { 100, 100 } };
    const QRect rects[] = { { 0, 0, 16, 16 }, { 4, 4, 40, 40 }, { 0, 0, 64, 20 }, { 2, 2, 10, 10 } };
    const QIcon::Mode modes[] = { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected };
    int index = 0;
    for (const auto& files : sets) {
        SCOPED_TRACE(index++);
        const QIcon eager = eagerIcon(files);
        // The sizes first: the lazy icon answers them before it has read anything.
        const QIcon lazy = LazyIcon(files);
        EXPECT_FALSE(lazy.isNull());
        for (const QSize& size : sizes)
            EXPECT_EQ(lazy.actualSize(size), eager.actualSize(size)) << size.width() << "x" << size.height();
        for (const QSize& size : sizes) {
            for (QIcon::Mode mode : modes) {
                EXPECT_EQ(lazy.pixmap(size, mode).toImage(), eager.pixmap(size, mode).toImage())
                    << size.width() << "x" << size.height() << " mode " << mode;
            }
        }
        for (const QRect& rect : rects) {
            for (QIcon::Mode mode : modes)
                EXPECT_EQ(painted(lazy, rect, mode), painted(eager, rect, mode));
        }
        EXPECT_EQ(lazy.availableSizes(), eager.availableSizes());
        // A copy shares what was read; a copy changed is an icon of its own.
        QIcon changed = lazy;
        changed.addFile(files.first().second, QSize(7, 7));
        EXPECT_TRUE(changed.availableSizes().contains(QSize(7, 7)));
        EXPECT_FALSE(lazy.availableSizes().contains(QSize(7, 7)));
    }
    EXPECT_TRUE(LazyIcon({}).isNull());
}

TEST(LazyIcon, ReadsItsDrawingsAtTheFirstPixmapNotWhenMade)
{
    QTemporaryDir dir;
    const QString path = writeDrawing(dir, { 16, 16 }, Qt::red);
    const QIcon icon = LazyIcon({ { QSize(16, 16), path } });
    const QIcon copy = icon;
    // Drawn anew before the icon was first used: what it shows is the new drawing.
    writeDrawing(dir, { 16, 16 }, Qt::blue);
    EXPECT_EQ(icon.pixmap(16).toImage().pixelColor(12, 12), QColor(Qt::blue));
    // Read once: a change after that is not seen, by the icon or its copies.
    writeDrawing(dir, { 16, 16 }, Qt::green);
    EXPECT_EQ(copy.pixmap(16).toImage().pixelColor(12, 12), QColor(Qt::blue));
}

TEST(LazyIconLabel, TakesThePlaceAndShowsThePixelsOfALabelGivenThePixmap)
{
    QTemporaryDir dir;
    const QList<std::pair<QSize, QString>> files = { { QSize(16, 16), writeDrawing(dir, { 16, 16 }, Qt::red) },
        { QSize(32, 32), writeDrawing(dir, { 32, 32 }, Qt::green) } };
    for (const QSize size : { QSize(32, 32), QSize(16, 16), QSize(24, 24) }) {
        SCOPED_TRACE(size.width());
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* plain = new QLabel(&window);
        plain->setPixmap(eagerIcon(files).pixmap(size));
        auto* lazy = new LazyIconLabel(&window);
        lazy->setIcon(LazyIcon(files), size);
        row->addWidget(plain);
        row->addWidget(lazy);
        row->addStretch();

        EXPECT_TRUE(lazy->pixmap().isNull()) << "decoded before it was shown";
        EXPECT_EQ(lazy->sizeHint(), plain->sizeHint());
        EXPECT_EQ(lazy->minimumSizeHint(), plain->minimumSizeHint());
        window.resize(200, 60);
        window.show();
        EXPECT_FALSE(lazy->pixmap().isNull());
        EXPECT_EQ(lazy->size(), plain->size());
        EXPECT_EQ(grabbed(*lazy), grabbed(*plain));

        // A new picture on a label already shown takes effect at once.
        lazy->setIcon(LazyIcon({ files.first() }), size);
        plain->setPixmap(eagerIcon({ files.first() }).pixmap(size));
        EXPECT_EQ(grabbed(*lazy), grabbed(*plain));
    }
}
