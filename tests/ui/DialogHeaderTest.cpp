/*
 * Tests CDialogHeader, a band across the top of a window with an icon, a title and a description.
 * It keeps its requested height at or above a minimum built from the icon and font sizes, and lays
 * the title and description out right of the icon. Once attached to a window, it grows that window
 * by its own height and moves the window's controls down by the same amount. FitText splits text
 * to fit a rectangle or cuts it with an ellipsis.
 */
#include "ui/DialogHeader.h"

#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <gmock/gmock.h>

TEST(DialogHeaderTest, HeightIsNeverBelowWhatIconAndTextsNeed)
{
    CDialogHeader header;
    ASSERT_EQ(header.m_nIconHeight, 32) << "the style's large icon size";
    EXPECT_EQ(header.MinimumHeight(), 46);
    struct Case {
        int asked, expected;
    };
    // A request below the minimum is raised to it, and one at or above it is kept: 10 becomes 46,
    // 60 stays 60.
    for (const Case c : { Case { 10, 46 }, Case { 46, 46 }, Case { 60, 60 }, Case { 200, 200 } }) {
        header.SetHeaderHeight(c.asked);
        EXPECT_EQ(header.HeaderHeight(), c.expected) << c.asked;
    }
    // Larger fonts raise the minimum; sizes and offsets have floors.
    header.SetFontSizes(30, 4);
    // A description size of 4 is raised to its floor of 10.
    EXPECT_EQ(header.m_nDescHeight, 10);
    // With a 30 title and a 10 description the minimum becomes 53, above the 46 given by the
    // default fonts.
    EXPECT_EQ(header.MinimumHeight(), 1 + 10 + 30 + 10 + 2);
    header.SetIconOffset(0);
    header.SetTextOffset(1);
    // Offsets of 0 and 1 are both raised to the floor of 2.
    EXPECT_EQ(header.m_nIconOffset, 2);
    EXPECT_EQ(header.m_nTextOffset, 2);
    header.SetTextAlign(7);
    // An alignment value outside the known ones falls back to AlignLeft.
    EXPECT_EQ(header.m_nAlign, CDialogHeader::AlignLeft);
}

TEST(DialogHeaderTest, TextsSitRightOfTheIconInTheirRectangles)
{
    QWidget dialog;
    dialog.resize(400, 300);
    CDialogHeader header;
    header.SetHeaderHeight(60);
    header.CreateInDialog(&dialog);
    EXPECT_EQ(header.TitleRect().topLeft(), QPoint(47, 5));
    EXPECT_EQ(header.TitleRect().height(), 20);
    EXPECT_EQ(header.DescRect().top(), 35);
    EXPECT_EQ(header.TitleRect().right(), header.width() - 2 - 1 - 5 - 1);

    header.SetBlankIcon(false); // no icon and no space kept for one
    // Without the icon's space the title moves left, from 47 to 10.
    EXPECT_EQ(header.TitleRect().left(), 10);
    header.SetTextAlign(CDialogHeader::AlignRight);
    EXPECT_EQ(header.DescRect().right(), header.TitleRect().right() - 10);
}

TEST(DialogHeaderTest, AttachingMakesTheWindowTallerAndMovesItsControlsUnderTheBand)
{
    QWidget dialog;
    dialog.resize(500, 300);
    auto* topButton = new QPushButton(&dialog);
    topButton->setGeometry(6, 0, 80, 24);
    auto* lower = new QPushButton(&dialog);
    lower->setGeometry(6, 100, 80, 24);

    CDialogHeader header(&dialog);
    header.SetTitle(QStringLiteral("Ravive ZID UZ 4ID 7310-4"));
    header.SetHeaderHeight(60);
    header.CreateInDialog(&dialog);
    header.MoveDialogControls(&dialog);

    // The window grows by the band height: 300 + 60 = 360.
    EXPECT_EQ(dialog.height(), 360);
    EXPECT_TRUE(header.isVisibleTo(&dialog));
    // The band starts one pixel outside the window and is two pixels wider than it: 500 + 2 = 502.
    EXPECT_EQ(header.geometry(), QRect(-1, -1, 502, 60));
    EXPECT_EQ(topButton->geometry(), QRect(6, 60, 80, 24));
    EXPECT_GE(topButton->y(), header.geometry().bottom()) << "directly under the band";
    // The lower button moves down by the same 60, from 100 to 160.
    EXPECT_EQ(lower->geometry(), QRect(6, 160, 80, 24));

    dialog.resize(800, 360);
    // After the window widens, FitToDialog sets the band width again: 800 + 2.
    header.FitToDialog(&dialog);
    EXPECT_EQ(header.geometry(), QRect(-1, -1, 802, 60));

    // The band is painted in its colour (the title in a colour that reads on it).
    const QImage image = header.grab().toImage();
    EXPECT_EQ(image.pixelColor(300, 50), QColor(109, 137, 221));
    EXPECT_EQ(header.accessibleName(), "Ravive ZID UZ 4ID 7310-4");

    // A null window is ignored, and the header keeps its parent.
    header.CreateInDialog(nullptr); // no window: nothing happens
    EXPECT_EQ(header.parentWidget(), &dialog);
}

TEST(DialogHeaderTest, ATitleTooLongForTheBandEndsInAnEllipsis)
{
    CDialogHeader header;
    const QRect title(47, 5, 200, 20);
    const QStringList fits = CDialogHeader::FitText(QStringLiteral("Ravive"), header.TitleFont(), title);
    EXPECT_EQ(fits, QStringList { "Ravive" });

    const QString longTitle
        = QStringLiteral("Ravive ZID UZ 4ID 7310-4 configuration and maintenance tool for the whole family");
    const QStringList cut = CDialogHeader::FitText(longTitle, header.TitleFont(), title);
    ASSERT_EQ(cut.size(), 1);
    // U+2026 is the single ellipsis character that closes a cut line.
    EXPECT_TRUE(cut.front().endsWith(QChar(0x2026))) << cut.front().toStdString();
    EXPECT_TRUE(cut.front().startsWith(QStringLiteral("Ravive")));

    // A rectangle with room for two lines breaks at a word and cuts only the second.
    const QRect twoLines(0, 0, 200, 2 * QFontMetrics(header.DescFont()).lineSpacing());
    const QStringList broken = CDialogHeader::FitText(longTitle, header.DescFont(), twoLines);
    ASSERT_EQ(broken.size(), 2);
    EXPECT_FALSE(broken[0].endsWith(QChar(0x2026)));
    EXPECT_TRUE(longTitle.startsWith(broken[0]));
    EXPECT_TRUE(broken[1].endsWith(QChar(0x2026)));
    // Empty text yields no lines at all.
    EXPECT_TRUE(CDialogHeader::FitText(QString(), header.TitleFont(), title).isEmpty());
}
