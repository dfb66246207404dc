// The pictures of docs/images/pages: the main window at 1280 x 800 after a full read of
// the built-in model, one picture per page the navigation bar shows, chosen as a user
// chooses it. Runs only when GWX_SCREENSHOTS names the folder to write them to, on a
// screen of that size (the offscreen platform's is smaller):
//   export GWX_SCREENSHOTS=$PWD/docs/images/pages QT_QPA_PLATFORM=xcb
//   xvfb-run -s '-screen 0 1280x800x24' build/tests/roundtrip_tests --gtest_filter='PageScreenshots.*'
#include "app/NavBar.h"
#include "app/PageRegistry.h"
#include "pages/SimWindow.h"

#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <gtest/gtest.h>

namespace
{

class PageScreenshots : public pagetest::SimWindow
{
};

TEST_F(PageScreenshots, EveryNavigationPage)
{
    const QString folder = qEnvironmentVariable("GWX_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "GWX_SCREENSHOTS names no folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    startOnSim([this] { return m_dlg->m_bLoggedIn == 1; });
    m_dlg->show();
    m_dlg->setGeometry(0, 0, 1280, 800);
    NavBar* bar = m_dlg->NavigationBar();
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < int(pagetables::kNavItems.size()); ++i) {
        const NavItem& item = pagetables::kNavItems[i];
        const PageInfo* info = FindPageInfo(int(item.page));
        ASSERT_NE(info, nullptr);
        bar->setCurrentIndex(item.folder);
        bar->ClickItem(i);
        ASSERT_TRUE(pagetest::pumpUntil([&] { return settled(); })) << info->className;
        pagetest::pumpFor(50); // the layout and paint events of the page just shown
        const QString file = QDir(folder).filePath(QString::fromLatin1(info->className) + QStringLiteral(".png"));
        EXPECT_TRUE(m_dlg->grab().save(file)) << file.toStdString();
    }
}

} // namespace
