// gwx7300-sim: a simulated device on a pseudo-terminal. Prints the terminal's path as
// its first line on stdout; a tool opens that path as its serial port.
#include "sim/SimDevice.h"
#include "sim/SimModel.h"
#include "sim/SimTerminal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

using sim::SimDevice;

namespace
{

// Pairs the kind a user types after --fault with the device fault it switches on.
struct FaultName {
    const char* name;
    SimDevice::Fault fault;
};

// The only fault kinds the command line accepts; the text before any '=' must equal one of these
// names exactly, so "NoAck" is refused as unknown.
constexpr FaultName kFaultNames[] = {
    { "noack", SimDevice::Fault::NoAck },
    { "cmderr", SimDevice::Fault::CmdErr },
    { "wait", SimDevice::Fault::PleaseWait },
    { "split", SimDevice::Fault::Split },
    { "silent", SimDevice::Fault::Silent },
    { "hangup", SimDevice::Fault::HangUp },
};

// Reports on stderr with the program's name in front and returns 2, so that main can return it
// straight away as the exit status for any bad argument or failed start.
int fail(const QString& message)
{
    std::fprintf(stderr, "gwx7300-sim: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("gwx7300-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated GWX7300 device on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption password(
        QStringLiteral("password"), QStringLiteral("The device password (required)."), QStringLiteral("text"));
    const QCommandLineOption model(QStringLiteral("model"),
        QStringLiteral("Load the model from this folder's *.txt instead of the built-in one."),
        QStringLiteral("folder"));
    const QCommandLineOption live(QStringLiteral("live"),
        QStringLiteral("Send one live reading or event every ms milliseconds (0: none)."), QStringLiteral("ms"),
        QStringLiteral("0"));
    const QCommandLineOption bootInterval(QStringLiteral("boot-interval"),
        QStringLiteral("Milliseconds between two boot banner lines."), QStringLiteral("ms"), QStringLiteral("40"));
    const QCommandLineOption fault(QStringLiteral("fault"),
        QStringLiteral("Misbehave: noack, cmderr, wait, split, silent or hangup; noack, cmderr, wait and hangup "
                       "take =REGEX to pick the commands (without '%'). Repeatable."),
        QStringLiteral("kind[=regex]"));
    const QCommandLineOption bootOnInput(QStringLiteral("boot-on-input"),
        QStringLiteral("Stay switched off until the tool sends its first bytes, then start, as a device switched "
                       "on once the tool has opened its port (so the tool sees every banner)."));
    const QCommandLineOption pace(QStringLiteral("pace"),
        QStringLiteral("Send no faster than this many bytes per second, as a serial line would (11520 for "
                       "115200 bit/s; 0: as fast as the terminal takes them)."),
        QStringLiteral("bytes-per-second"), QStringLiteral("0"));
    const QCommandLineOption verbose(
        QStringLiteral("verbose"), QStringLiteral("Log what the device hears on stderr (secrets masked)."));
    parser.addOptions({ password, model, live, bootInterval, fault, bootOnInput, pace, verbose });
    parser.process(app);

    // An empty value is refused just as a missing option is, so "--password=" fails here too.
    if (!parser.isSet(password) || parser.value(password).isEmpty()) {
        return fail(QStringLiteral("a device password is required (--password)"));
    }
    QString error;
    // The model comes either from the given folder or from the built-in one; builtIn returns a
    // model by value and reports failure only through error, so error is checked for text rather
    // than a return flag.
    sim::SimModel loaded;
    if (parser.isSet(model)) {
        if (!loaded.loadDirectory(parser.value(model), &error)) {
            return fail(error);
        }
    } else {
        loaded = sim::SimModel::builtIn(&error);
        if (!error.isEmpty()) {
            return fail(error);
        }
    }

    // The password reaches the device as bytes in the local 8-bit encoding.
    SimDevice device(loaded, parser.value(password).toLocal8Bit());
    bool ok = false;
    // toInt with ok refuses text that is not a whole number, such as "40ms", and the sign check
    // then refuses a negative number; the defaults "0", "40" and "0" always pass both checks.
    const int liveMs = parser.value(live).toInt(&ok);
    if (!ok || liveMs < 0) {
        return fail(QStringLiteral("--live takes milliseconds"));
    }
    const int bootMs = parser.value(bootInterval).toInt(&ok);
    if (!ok || bootMs < 0) {
        return fail(QStringLiteral("--boot-interval takes milliseconds"));
    }
    const int paceBytes = parser.value(pace).toInt(&ok);
    if (!ok || paceBytes < 0) {
        return fail(QStringLiteral("--pace takes bytes per second"));
    }
    device.setLiveInterval(liveMs);
    device.setBootInterval(bootMs);
    // Each spec is split at its first '=': "noack=^AB" gives the kind "noack" and the regex "^AB",
    // while a regex that itself holds '=' is kept whole; without '=' the regex is empty. An
    // unknown kind ends the program before the terminal is opened.
    for (const QString& spec : parser.values(fault)) {
        const QString name = spec.section(QLatin1Char('='), 0, 0);
        const QString only = spec.section(QLatin1Char('='), 1);
        bool known = false;
        for (const FaultName& entry : kFaultNames) {
            if (name == QLatin1String(entry.name)) {
                device.setFault(entry.fault, true, only);
                known = true;
            }
        }
        if (!known) {
            return fail(QStringLiteral("unknown fault \"%1\"").arg(name));
        }
    }
    // Without --verbose nothing listens to the device's log lines.
    if (parser.isSet(verbose)) {
        QObject::connect(&device, &SimDevice::logLine,
            [](const QString& text) { std::fprintf(stderr, "sim: %s\n", qPrintable(text)); });
    }

    // Opened only after every argument has been checked, so a bad argument never leaves a
    // pseudo-terminal behind.
    sim::SimTerminal terminal;
    if (!terminal.open(&error)) {
        return fail(error);
    }
    // The shared pointer lets the lambda hold its own connection and disconnect it, so only the
    // first received chunk starts the device.
    if (parser.isSet(bootOnInput)) {
        // Connected before the device, so the device is on when it hears those bytes (a
        // booting device leaves them unanswered).
        auto switchedOn = std::make_shared<QMetaObject::Connection>();
        *switchedOn = QObject::connect(&terminal, &sim::SimTerminal::received, &device, [&device, switchedOn] {
            QObject::disconnect(*switchedOn);
            device.start();
        });
    }
    // Set before the device is attached and started, so output is paced from its first byte; 0
    // leaves it unthrottled.
    terminal.setPace(paceBytes);
    terminal.attach(&device);
    // Once the line is gone nobody can reach the device again.
    QObject::connect(&terminal, &sim::SimTerminal::hungUp, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // The path is printed and flushed before the device starts: a tool reading stdout through a
    // pipe, which is block buffered, would otherwise not see it in time.
    std::printf("%s\n", qPrintable(terminal.slavePath()));
    std::fflush(stdout);

    // Started at once, the device's banner lines wait in the terminal until a tool opens the path
    // and reads.
    if (!parser.isSet(bootOnInput)) {
        device.start();
    }
    // Runs until a hang-up, from either side, makes the queued quit end the loop.
    return app.exec();
}
