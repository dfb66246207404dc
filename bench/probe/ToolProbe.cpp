// gwx_tool_probe: the program gwx7300 as a user starts it (the same libraries, the same
// start), watched from inside, for the whole-program benchmarks (ToolBench.cpp). It
// prints what it measured on stdout, one "name value..." line each, and ends.
//
//   gwx_tool_probe [--shown-only] [--reads N] [--idle-ms MS] [--save]
//
// "shown_ns": the steady clock when the main window with all its pages had been shown
// and the event loop first went idle (gwx_bare_probe prints the same for a bare
// window; --shown-only ends there, for profiling the start); "rss_kb": VmRSS after the full read the login ends in. It
// then times N further full reads ("read_ms", from the click to the turn of the event loop that handled "DUMPR END"),
// stays idle for MS ms ("idle": CPU and wall milliseconds) and, with --save, saves the buzzer page ("save": CPU and
// wall milliseconds), against a device that may not acknowledge. The port and the password come from the settings, as
// for the program; the language file from the working folder.
#include "ProbeCommon.h"
#include "app/PageRegistry.h"
#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"
#include "pages/sensors/PageBuzzer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstring>

namespace
{

using probe::cpuMs;
using probe::finish;
using probe::rssKb;
using probe::steadyNs;
using probe::wakeups;

class Probe : public QObject
{
public:
    Probe(int reads, int idleMs, bool save, bool shownOnly)
        : m_shownOnly(shownOnly)
        , m_reads(reads)
        , m_idleMs(idleMs)
        , m_save(save)
    {
        qApp->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, &Probe::onIdle);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched && watched == theApp.m_pMainWnd)
            m_shownSeen = true;
        return false;
    }

private:
    enum class Step { Shown, Login, Reading, Idle, Saving };

    // The event loop has handled everything that was waiting.
    void onIdle()
    {
        CVarnexDlg* dlg = theApp.m_pMainWnd;
        switch (m_step) {
        case Step::Shown:
            if (!m_shownSeen || !dlg || dlg->Pages().Count() != kPageCount)
                return;
            std::printf("shown_ns %lld\n", static_cast<long long>(steadyNs()));
            std::printf("pages %d\n", dlg->Pages().Count());
            std::fflush(stdout);
            if (m_shownOnly)
                finish();
            m_step = Step::Login;
            return;
        case Step::Login:
            if (dlg->m_bLoggedIn != 1)
                return;
            std::printf("rss_kb %ld\n", rssKb());
            std::fflush(stdout);
            nextRead(dlg);
            return;
        case Step::Reading:
            if (dlg->m_bLoggedIn != 1)
                return;
            std::printf("read_ms %.3f\n", double(steadyNs() - m_started) / 1e6);
            std::fflush(stdout);
            nextRead(dlg);
            return;
        case Step::Idle:
        case Step::Saving:
            return;
        }
    }

    void nextRead(CVarnexDlg* dlg)
    {
        if (m_reads-- > 0) {
            m_step = Step::Reading;
            // The end of a full read sets the flag again.
            dlg->m_bLoggedIn = 0;
            m_started = steadyNs();
            dlg->OnRefresh();
            return;
        }
        m_step = Step::Idle;
        if (m_idleMs > 0) {
            // Anything the last read left queued settles first.
            QTimer::singleShot(200, this, [this] { idle(); });
        } else if (m_save) {
            QTimer::singleShot(0, this, [this] { save(); });
        } else {
            finish();
        }
    }

    void idle()
    {
        const double cpu = cpuMs();
        const std::int64_t wall = steadyNs();
        const long woken = wakeups();
        QTimer::singleShot(m_idleMs, Qt::PreciseTimer, this, [this, cpu, wall, woken] {
            std::printf("idle %.3f %.3f %ld\n", cpuMs() - cpu, double(steadyNs() - wall) / 1e6, wakeups() - woken);
            std::fflush(stdout);
            if (m_save)
                QTimer::singleShot(0, this, [this] { save(); });
            else
                finish();
        });
    }

    void save()
    {
        m_step = Step::Saving;
        CDialog* page = theApp.m_pMainWnd->Pages().Dialog(PageId::Buzzer);
        if (!page) {
            std::printf("error no buzzer page\n");
            finish();
        }
        const double cpu = cpuMs();
        const std::int64_t wall = steadyNs();
        const long woken = wakeups();
        page->OnCommand(CPageBuzzer::kBtnSave);
        std::printf("save %.3f %.3f %ld\n", cpuMs() - cpu, double(steadyNs() - wall) / 1e6, wakeups() - woken);
        finish();
    }

    bool m_shownOnly;
    int m_reads;
    int m_idleMs;
    bool m_save;
    bool m_shownSeen = false;
    Step m_step = Step::Shown;
    std::int64_t m_started = 0;
};

} // namespace

int main(int argc, char** argv)
{
    int reads = 0;
    int idleMs = 0;
    bool save = false;
    bool shownOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reads") == 0 && i + 1 < argc)
            reads = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--idle-ms") == 0 && i + 1 < argc)
            idleMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--save") == 0)
            save = true;
        else if (std::strcmp(argv[i], "--shown-only") == 0)
            shownOnly = true;
    }

    // As the program's own start (src/main.cpp), with the probe watching.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gwx7300"));
    QApplication::setApplicationDisplayName(QStringLiteral("GWX7300 Configuration Tool"));
    QApplication::setDesktopFileName(QStringLiteral("gwx7300"));
    Probe probe(reads, idleMs, save, shownOnly);
    theApp.InitInstance();
    return 0;
}
