// The main window on the simulated device, used with the keyboard alone: real key
// events go to the widget that has the focus, as the window system sends them.
#include "WidgetInput.h"
#include "app/NavBar.h"
#include "app/PageRegistry.h"
#include "pages/SimWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <gtest/gtest.h>

namespace
{

class KeyboardUse : public pagetest::SimWindow
{
protected:
    void start()
    {
        startOnSim([this] { return m_dlg->m_bLoggedIn == 1; });
        m_dlg->show();
        m_dlg->setGeometry(0, 0, 1280, 800);
        ASSERT_TRUE(input::focus(m_dlg->m_cboPort));
    }

    // Presses key on the focused widget. When the focus leaves a widget it reached by
    // the keyboard, the widget's picture must change with it: a stop that looks the same
    // with and without the focus is one the user cannot see. (The start-up focus, set
    // by the program, is drawn only once the keyboard has moved it.)
    void press(int key)
    {
        QWidget* from = QApplication::focusWidget();
        ASSERT_NE(from, nullptr);
        const QImage focused = from->grab().toImage();
        input::key(from, key);
        QApplication::processEvents();
        const bool check = m_byKeyboard;
        m_byKeyboard = true;
        if (check && QApplication::focusWidget() != from) {
            EXPECT_TRUE(focused != from->grab().toImage())
                << "no sign of the focus on a " << from->metaObject()->className() << " under "
                << (from->parentWidget() ? from->parentWidget()->metaObject()->className() : "nothing");
        }
    }

    // (folder, row) of the focus in the navigation bar, row -1 for a folder button;
    // (-2, -2) outside the bar.
    std::pair<int, int> navFocus() const
    {
        const NavBar* bar = m_dlg->NavigationBar();
        QWidget* focus = QApplication::focusWidget();
        for (int folder = 0; folder < bar->count(); ++folder) {
            if (focus == bar->FolderButton(folder))
                return { folder, -1 };
            if (focus == bar->FolderList(folder))
                return { folder, bar->FolderList(folder)->currentRow() };
        }
        return { -2, -2 };
    }

    QList<PageId> visiblePages() const
    {
        QList<PageId> shown;
        for (const PageInfo& info : pagetables::kPages) {
            if (CDialog* page = m_dlg->Pages().Dialog(info.id); page && page->isVisible())
                shown.append(info.id);
        }
        return shown;
    }

    bool m_byKeyboard = false;
};

TEST_F(KeyboardUse, TabCycleReachesTheNavigationBarAndEveryStopShowsTheFocus)
{
    start();
    press(Qt::Key_Tab); // the first keyboard move: from here on the style draws the focus
    QList<QWidget*> cycle;
    while (!cycle.contains(QApplication::focusWidget()) && cycle.size() < 200) {
        QWidget* stop = QApplication::focusWidget();
        cycle.append(stop);
        EXPECT_TRUE(stop->isVisible()) << stop->metaObject()->className();
        press(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), cycle.first()); // a closed cycle
    EXPECT_TRUE(cycle.contains(m_dlg->NavigationBar()->FolderList(0)));
}

// Every page's own stops too: from the open folder's list, Tab goes round the top bar
// and the page shown back to the list, and each stop shows that it has the focus.
TEST_F(KeyboardUse, EveryPageShowsTheFocusOnEachOfItsStops)
{
    start();
    NavBar* bar = m_dlg->NavigationBar();
    for (int i = 0; i < int(pagetables::kNavItems.size()); ++i) {
        const NavItem& item = pagetables::kNavItems[i];
        ASSERT_TRUE(showNavItem(i)) << item.captionKey;
        QListWidget* list = bar->FolderList(item.folder);
        ASSERT_TRUE(input::focus(list));
        int stops = 0;
        do {
            SCOPED_TRACE(item.captionKey);
            press(Qt::Key_Tab);
        } while (QApplication::focusWidget() != list && ++stops < 300);
        EXPECT_LT(stops, 300) << item.captionKey << ": Tab never came back to the navigation bar";
    }
}

TEST_F(KeyboardUse, WalksFromStartUpThroughEveryNavigationPage)
{
    start();
    NavBar* bar = m_dlg->NavigationBar();
    for (int i = 0; i < 100 && navFocus().first < 0; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(navFocus(), std::pair(0, 0)) << "Tab never reached the navigation bar";

    int row = 0;
    for (int i = 0; i < int(pagetables::kNavItems.size()); ++i) {
        const NavItem& item = pagetables::kNavItems[i];
        row = i > 0 && pagetables::kNavItems[i - 1].folder == item.folder ? row + 1 : 0;
        // Down to the item, opening its folder on the way with Enter.
        for (int keys = 0; keys < 20 && navFocus() != std::pair(item.folder, row); ++keys)
            press(navFocus() == std::pair(item.folder, -1) && bar->currentIndex() != item.folder ? Qt::Key_Return
                                                                                                 : Qt::Key_Down);
        ASSERT_EQ(navFocus(), std::pair(item.folder, row)) << item.captionKey;
        press(i % 2 ? Qt::Key_Space : Qt::Key_Return);
        EXPECT_EQ(m_dlg->m_nPageId, int(item.page)) << item.captionKey;
        EXPECT_EQ(visiblePages(), QList<PageId> { item.page }) << item.captionKey;
    }
}

} // namespace
