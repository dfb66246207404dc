#include "app/NavBar.h"

#include "app/PageRegistry.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <gtest/gtest.h>

namespace
{

struct Notified {
    int kind;
    int argument;
    bool operator==(const Notified&) const = default;
};

class NavBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QObject::connect(&bar, &NavBar::notify, [this](int kind, int arg) { seen.append({ kind, arg }); });
    }
    NavBar bar;
    QList<Notified> seen;
};

TEST_F(NavBarTest, SixFoldersOfItemsWithCaptionsPicturesAndPageIds)
{
    bar.Fill([](const QString& key) { return key == QLatin1String("TAB_DTU") ? QString() : key.toLower(); });
    ASSERT_EQ(bar.count(), 6);
    EXPECT_EQ(bar.ItemCount(), 26);
    EXPECT_EQ(bar.FolderList(0)->count(), 7);
    EXPECT_EQ(bar.FolderList(2)->count(), 1);
    EXPECT_EQ(bar.itemText(0), QStringLiteral("tab_basic"));
    EXPECT_EQ(bar.itemText(3), QString()); // a missing caption stays empty
    EXPECT_EQ(bar.ItemCaption(23), QStringLiteral("page_comm_tool"));
    EXPECT_EQ(bar.ItemPageId(23), 16);
    EXPECT_EQ(bar.ItemPageId(0), 1);
    EXPECT_EQ(bar.ItemPageId(26), -1);
    EXPECT_TRUE(seen.isEmpty()); // filling reports nothing

    // Every picture the table names exists in the icon set.
    for (const NavItem& item : pagetables::kNavItems)
        EXPECT_FALSE(NavBar::ImageIcon(item.image).isNull()) << item.captionKey;
    EXPECT_TRUE(NavBar::ImageIcon(1).isNull());
}

TEST_F(NavBarTest, ClicksKeysAndFolderChangesNotify)
{
    bar.Fill([](const QString& key) { return key; });
    bar.ClickItem(23);
    bar.ClickItem(23); // the same item again is a second click
    bar.setCurrentIndex(5);
    bar.setCurrentIndex(5); // no change, no notice

    QListWidget* list = bar.FolderList(5);
    list->setCurrentRow(1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &enter);

    EXPECT_EQ(seen, (QList<Notified> { { 1, 23 }, { 1, 23 }, { 5, 5 }, { 1, 21 } }));
}

} // namespace
