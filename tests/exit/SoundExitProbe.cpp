// Quitting right after a sound must end the process cleanly: no hang in the player's
// teardown, no crash, no sanitizer report. One start shows such a race only now and
// then, so this program starts itself many times over, a few at once, each quitting at
// another moment of the sound's life, and fails when any of them does not end cleanly.
//
//   sound_exit_probe --runs N [--parallel P] [--deadline SECONDS]
//   sound_exit_probe --child DELAY_MS [--widgets]
//       one run: play, wait DELAY_MS in the event loop (0: none), quit; with --widgets
//       under a widgets application, as the program is, else under a core application,
//       which ends sooner and so meets a player still busy more often
#include "platform/Sound.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>

namespace
{

const QString kSound = QStringLiteral(GWX_SOUND_FILE);

template<typename Application> int runChild(int argc, char** argv, int delayMs)
{
    {
        Application app(argc, argv);
        PlayWaveSound(kSound);
        // A sound asked for while the application winds down must not start anything.
        QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { PlayWaveSound(kSound); });
        if (delayMs > 0) {
            QTimer::singleShot(delayMs, &app, [] {
                PlayWaveSound(kSound);
                QCoreApplication::quit();
            });
            app.exec();
        }
    }
    // Nor one asked for once the application is gone (a late timer, a static's destructor).
    PlayWaveSound(kSound);
    return 0;
}

struct Run {
    int delayMs = 0;
    bool widgets = false;
    std::unique_ptr<QProcess> process;
    QElapsedTimer started;
};

QString describe(const Run& run, const QString& what)
{
    QString text = QStringLiteral("%1 run quitting after %2 ms: %3")
                       .arg(run.widgets ? QStringLiteral("widgets") : QStringLiteral("core"))
                       .arg(run.delayMs)
                       .arg(what);
    const QByteArray output = run.process->readAll().trimmed();
    if (!output.isEmpty())
        text += QLatin1Char('\n') + QString::fromLocal8Bit(output.left(4000));
    return text;
}

// Sanitizer reports end the process with a status of their own, but a report printed on
// the way out of an otherwise clean exit is a failure all the same.
bool reportsAFault(const QByteArray& output)
{
    return output.contains("Sanitizer") || output.contains("runtime error:");
}

int runDriver(int argc, char** argv, int runs, int parallel, int deadlineSeconds)
{
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    std::list<Run> running;
    QStringList failures;
    int started = 0;
    int finished = 0;
    // Quitting at once, while the first event loop turns, and a little later: the
    // player is then setting up, loading or playing.
    const int delays[] = { 0, 0, 1, 2, 5, 10, 20, 40 };
    while (finished < runs) {
        while (started < runs && int(running.size()) < parallel) {
            Run& run = running.emplace_back();
            run.delayMs = delays[(started / 2) % std::size(delays)];
            run.widgets = started % 2;
            QStringList arguments { QStringLiteral("--child"), QString::number(run.delayMs) };
            if (run.widgets)
                arguments.append(QStringLiteral("--widgets"));
            run.process = std::make_unique<QProcess>();
            run.process->setProcessChannelMode(QProcess::MergedChannels);
            run.process->start(self, arguments);
            run.started.start();
            ++started;
        }
        for (auto it = running.begin(); it != running.end();) {
            QProcess& process = *it->process;
            process.waitForFinished(20);
            if (process.state() != QProcess::NotRunning) {
                if (it->started.elapsed() < deadlineSeconds * 1000) {
                    ++it;
                    continue;
                }
                process.kill();
                process.waitForFinished(-1);
                failures.append(
                    describe(*it, QStringLiteral("still running after %1 s (hung at exit)").arg(deadlineSeconds)));
            } else if (process.exitStatus() != QProcess::NormalExit) {
                failures.append(describe(*it, QStringLiteral("crashed")));
            } else if (process.exitCode() != 0) {
                failures.append(describe(*it, QStringLiteral("ended with status %1").arg(process.exitCode())));
            } else if (reportsAFault(process.peek(process.bytesAvailable()))) {
                failures.append(describe(*it, QStringLiteral("a report at exit")));
            }
            ++finished;
            it = running.erase(it);
        }
    }
    for (const QString& failure : failures)
        std::fprintf(stderr, "%s\n", qPrintable(failure));
    std::printf("%d runs, %lld did not end cleanly\n", runs, static_cast<long long>(failures.size()));
    return failures.isEmpty() ? 0 : 1;
}

int option(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    }
    return fallback;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int child = option(argc, argv, "--child", -1);
    if (child >= 0) {
        const bool widgets
            = std::any_of(argv + 1, argv + argc, [](const char* arg) { return std::strcmp(arg, "--widgets") == 0; });
        return widgets ? runChild<QApplication>(argc, argv, child) : runChild<QCoreApplication>(argc, argv, child);
    }
    const int runs = option(argc, argv, "--runs", 0);
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s --runs N [--parallel P] [--deadline SECONDS]\n", argv[0]);
        return 2;
    }
    return runDriver(argc, argv, runs, std::max(1, option(argc, argv, "--parallel", 4)),
        std::max(1, option(argc, argv, "--deadline", 15)));
}
