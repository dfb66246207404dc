/*
 * Tests CPicture, which loads a picture file, reports its size and image handle, and draws it
 * through a QPainter at natural size or scaled. The tests also cover CStdFile, which they use to
 * make broken files and whose open modes, reads and length are checked directly. Pictures come
 * from a fixture folder. Files that are missing, empty, junk or cut short must yield no picture
 * and must also drop any earlier one.
 */
#include "ui/Picture.h"

#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// The fixture folder from the test environment, else beside this source file.
QByteArray fixture(const char* name)
{
    // GWX_FIXTURES overrides the folder. Otherwise the folder is ../fixtures next to the directory
    // of this source file, as __FILE__ gives it at compile time.
    QByteArray folder = qgetenv("GWX_FIXTURES");
    if (folder.isEmpty())
        folder = QFileInfo(QStringLiteral(__FILE__)).absolutePath().toLocal8Bit() + "/../fixtures";
    return folder + "/" + name;
}

} // namespace

TEST(PictureTest, WithoutAPictureNothingIsDrawn)
{
    CPicture picture;
    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // Render returns false when nothing is loaded and leaves the canvas untouched.
    EXPECT_FALSE(picture.Render(&painter, 0, 0));
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 0);
    EXPECT_EQ(picture.GetHandle(), nullptr);
    EXPECT_EQ(picture.GetCurDC(), nullptr);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::white));
}

TEST(PictureTest, LoadsAFileAndDrawsItAtItsNaturalSizeOrScaled)
{
    CPicture picture;
    QImage canvas(40, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // LoadAndDraw loads the file and draws it at the painter's origin in one call, returning the
    // same image pointer that GetHandle reports.
    const QImage* handle = picture.LoadAndDraw(fixture("picture-16x8.bmp"), &painter);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(picture.GetHandle(), handle);
    EXPECT_EQ(picture.GetWidth(), 16);
    EXPECT_EQ(picture.GetHeight(), 8);
    // The target covers x 20 to 39 and y 0 to 19. The 16x8 picture is stretched 1.25 times across
    // and 2.5 times down, so its right column lands near x 38 and its bottom row near y 19.
    EXPECT_TRUE(picture.Render(&painter, 20, 0, 20, 20)); // scaled into a 20x20 square
    painter.end();

    // The fixture's corners are red top left, blue top right and green bottom left, so finding
    // them at these points shows the picture is not drawn flipped or mirrored.
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::red)); // drawn at (0, 0), upright
    EXPECT_EQ(canvas.pixelColor(15, 0), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(0, 7), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(16, 0), QColor(Qt::white)); // nothing past its size
    EXPECT_EQ(canvas.pixelColor(22, 2), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(38, 2), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(22, 19), QColor(Qt::green));

    picture.Free();
    EXPECT_EQ(picture.GetHandle(), nullptr);
}

TEST(PictureTest, MissingEmptyOrUndecodableFilesGiveNoPicture)
{
    QTemporaryDir dir;
    const QByteArray empty = (dir.path() + "/empty.png").toLocal8Bit();
    const QByteArray junk = (dir.path() + "/junk.bmp").toLocal8Bit();
    const QByteArray truncated = (dir.path() + "/short.bmp").toLocal8Bit();
    QFile::copy(fixture("picture-16x8.bmp"), truncated);
    // Keeps only the first 30 bytes of a valid file, so decoding has to fail partway.
    QFile(truncated).resize(30);
    CStdFile out;
    ASSERT_TRUE(out.Open(empty, 0));
    out.Close();
    ASSERT_TRUE(out.Open(junk, 0));
    // The data starts with the BM signature, so only the content after it makes this file
    // undecodable.
    EXPECT_TRUE(out.Write("BMnot a picture", 15));
    EXPECT_EQ(out.Length(), 15);
    out.Close();

    CPicture picture;
    // A good picture is loaded first, so each later failure can be seen clearing it.
    ASSERT_NE(picture.Load(fixture("picture-16x8.bmp")), nullptr);
    for (const QByteArray& path : { QByteArray("/nonexistent/picture.bmp"), empty, junk, truncated }) {
        EXPECT_EQ(picture.Load(path), nullptr) << path.constData();
        EXPECT_EQ(picture.GetWidth(), 0); // a failed load leaves no earlier picture behind
    }
}

TEST(PictureTest, FileObjectOpensOnlyItsTwoModes)
{
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + "/data.bin").toLocal8Bit();
    CStdFile file;
    // Mode 2 is refused. Mode 0 creates the file and writes, and mode 1 opens it for reading, as
    // the rest of the test uses them.
    EXPECT_FALSE(file.Open(path, 2));
    ASSERT_TRUE(file.Open(path, 0));
    EXPECT_TRUE(file.Write("abcdef", 6));
    file.Close();
    ASSERT_TRUE(file.Open(path, 1));
    EXPECT_EQ(file.Length(), 6);
    char buffer[8] = {};
    EXPECT_TRUE(file.Read(buffer, 4));
    EXPECT_EQ(file.Length(), 6); // measuring keeps the position
    // Four of the six bytes were already read, so a read of four more fails. The two bytes that
    // were left still land in the buffer, and the zeroed buffer ends the string after abcdef.
    EXPECT_FALSE(file.Read(buffer + 4, 4)); // only two were left
    EXPECT_STREQ(buffer, "abcdef");
}
