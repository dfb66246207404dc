// The pictures of docs/images/pages: the main window at 1280 x 800 after a full read of
// the built-in model, one picture per page the navigation bar shows, chosen as a user
// chooses it; and the same at 11 pt under a dark palette into the folder of the same
// name with "-dark-11pt" added (docs/images/pages-dark-11pt). Runs only when
// GWX_SCREENSHOTS names the folder to write them to, on a screen of that size (the
// offscreen platform's is smaller):
//   export GWX_SCREENSHOTS=$PWD/docs/images/pages QT_QPA_PLATFORM=xcb
//   xvfb-run -s '-screen 0 1280x800x24' build/tests/roundtrip_tests --gtest_filter='PageScreenshots.*'
#include "Palettes.h"
#include "app/NavBar.h"
#include "app/PageRegistry.h"
#include "pages/SimWindow.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>

namespace
{

class PageScreenshots : public pagetest::SimWindow
{
protected:
    void TearDown() override
    {
        SimWindow::TearDown();
        QApplication::setFont(m_font);
        QApplication::setStyle(QStyleFactory::create(m_style));
        QApplication::setPalette(m_palette);
    }

    void takePictures(const QString& folder);

    const QFont m_font = QApplication::font();
    const QString m_style = QApplication::style()->name();
    const QPalette m_palette = QApplication::palette();
};

TEST_F(PageScreenshots, EveryNavigationPage)
{
    const QString folder = qEnvironmentVariable("GWX_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "GWX_SCREENSHOTS names no folder";
    takePictures(folder);
}

TEST_F(PageScreenshots, EveryNavigationPageDarkAt11Points)
{
    const QString folder = qEnvironmentVariable("GWX_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "GWX_SCREENSHOTS names no folder";
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(testkit::darkPalette());
    QFont font = m_font;
    font.setPointSizeF(11);
    QApplication::setFont(font);
    takePictures(QDir::cleanPath(folder) + QStringLiteral("-dark-11pt"));
}

void PageScreenshots::takePictures(const QString& folder)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    startOnSim([this] { return m_dlg->m_bLoggedIn == 1; });
    m_dlg->show();
    m_dlg->setGeometry(0, 0, 1280, 800);
    for (int i = 0; i < int(pagetables::kNavItems.size()); ++i) {
        const PageInfo* info = FindPageInfo(int(pagetables::kNavItems[i].page));
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(showNavItem(i)) << info->className;
        pagetest::pumpFor(50); // the layout and paint events of the page just shown
        const QString file = QDir(folder).filePath(QString::fromLatin1(info->className) + QStringLiteral(".png"));
        EXPECT_TRUE(m_dlg->grab().save(file)) << file.toStdString();
    }
}

} // namespace
