// gwx_bare_probe: the yardstick of the start-up benchmark, a QApplication and one plain
// QWidget shown, measured as gwx_tool_probe measures the tool: "shown_ns" when the
// window has been shown and the event loop first goes idle, then "rss_kb".
#include "ProbeCommon.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace
{

class ShownWatch : public QObject
{
public:
    explicit ShownWatch(QWidget* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (!m_shown)
                return;
            std::printf("shown_ns %lld\n", static_cast<long long>(probe::steadyNs()));
            std::printf("rss_kb %ld\n", probe::rssKb());
            probe::finish();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == m_window)
            m_shown = true;
        return false;
    }

private:
    QWidget* m_window;
    bool m_shown = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    ShownWatch watch(&window);
    window.show();
    return app.exec();
}
