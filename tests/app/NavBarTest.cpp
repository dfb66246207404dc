#include "app/NavBar.h"

#include "WidgetInput.h"
#include "app/PageRegistry.h"

#include <QAbstractButton>
#include <QApplication>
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

// Where the keyboard focus is in the bar: (folder, row), row -1 for a folder button.
std::pair<int, int> focusedStop(const NavBar& bar)
{
    QWidget* focus = QApplication::focusWidget();
    for (int folder = 0; folder < bar.count(); ++folder) {
        if (focus == bar.FolderButton(folder))
            return { folder, -1 };
        if (focus == bar.FolderList(folder))
            return { folder, bar.FolderList(folder)->currentRow() };
    }
    return { -2, -2 };
}

TEST_F(NavBarTest, ArrowKeysWalkFolderButtonsAndTheOpenFoldersItems)
{
    bar.Fill([](const QString& key) { return key; });
    bar.setCurrentIndex(1); // four items
    ASSERT_TRUE(input::focus(bar.FolderList(1)));
    ASSERT_EQ(focusedStop(bar), std::pair(1, 0)); // the list's first item takes the focus
    seen.clear();

    const struct {
        int key;
        std::pair<int, int> stop;
    } steps[] = {
        { Qt::Key_Up, { 1, -1 } }, { Qt::Key_Up, { 0, -1 } }, { Qt::Key_Up, { 0, -1 } }, // the top of the bar: no wrap
        { Qt::Key_Down, { 1, -1 } }, { Qt::Key_Down, { 1, 0 } }, { Qt::Key_Right, { 1, 1 } },
        { Qt::Key_Down, { 1, 2 } }, { Qt::Key_Down, { 1, 3 } },
        { Qt::Key_Down, { 2, -1 } }, // past the open folder's last item
        { Qt::Key_Down, { 3, -1 } }, // closed folders are buttons only
        { Qt::Key_Left, { 2, -1 } }, { Qt::Key_Up, { 1, 3 } }, { Qt::Key_Down, { 2, -1 } },
        { Qt::Key_Return, { 2, -1 } }, // opens folder 2, the focus stays on its button
        { Qt::Key_Down, { 2, 0 } }, { Qt::Key_Down, { 3, -1 } }, { Qt::Key_Space, { 3, -1 } }, // opens folder 3
        { Qt::Key_Up, { 2, -1 } }, // folder 2 is closed now
        { Qt::Key_Enter, { 2, -1 } }, { Qt::Key_Down, { 2, 0 } },
        { Qt::Key_Return, { 2, 0 } }, // shows the page of item 11
    };
    for (const auto& step : steps) {
        input::key(QApplication::focusWidget(), step.key);
        EXPECT_EQ(focusedStop(bar), step.stop) << "after key " << std::hex << step.key;
    }
    EXPECT_EQ(seen, (QList<Notified> { { 5, 2 }, { 5, 3 }, { 5, 2 }, { 1, 11 } }));
    // Walking moves the focus only; the chosen item is the selected one, as after a click.
    EXPECT_TRUE(bar.FolderList(1)->selectedItems().isEmpty());
    EXPECT_EQ(bar.FolderList(2)->selectedItems(), QList<QListWidgetItem*> { bar.FolderList(2)->item(0) });
}

} // namespace
