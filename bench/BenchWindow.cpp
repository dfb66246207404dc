#include "BenchWindow.h"

#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"
#include "link/RegSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <array>
#include <memory>

namespace benchwindow
{

namespace
{

std::array<std::unique_ptr<CVarnexDlg>, std::size_t(Slot::Count)>& windows()
{
    static std::array<std::unique_ptr<CVarnexDlg>, std::size_t(Slot::Count)> instances;
    return instances;
}

} // namespace

CVarnexDlg& window(Slot slot, int firstPage)
{
    std::unique_ptr<CVarnexDlg>& dlg = windows()[std::size_t(slot)];
    if (!dlg) {
        // The port itself is not open: the benchmarks hand the window its bytes.
        CRegSetting().SetComPath(1, QDir::temp().filePath(QStringLiteral("gwx-bench-no-such-tty")));
        dlg = std::make_unique<CVarnexDlg>();
        theApp.m_pMainWnd = dlg.get();
        dlg->OnInitDialog();
        dlg->show();
        if (firstPage >= 0)
            dlg->ShowPage(firstPage);
        QCoreApplication::processEvents();
    }
    theApp.m_pMainWnd = dlg.get();
    return *dlg;
}

void closeAll()
{
    theApp.m_pMainWnd = nullptr;
    for (std::unique_ptr<CVarnexDlg>& dlg : windows())
        dlg.reset();
    // What the windows' parts left to the event loop goes while it still runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace benchwindow
