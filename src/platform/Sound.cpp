#include "platform/Sound.h"

#include "platform/Wave.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLibrary>

namespace
{

SoundObserver& observer()
{
    static SoundObserver instance;
    return instance;
}

QString soundPath(const QString& name)
{
    if (name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('/')))
        return name;
    return QStringLiteral(":/sounds/%1.wav").arg(name.toLower());
}

// A sound's file read and checked once: a later click plays it at once, and a file that
// is not a wave the player can take stays silence without being read again.
const WaveSound* loadedSound(const QString& path)
{
    static QHash<QString, std::optional<WaveSound>> sounds;
    auto found = sounds.constFind(path);
    if (found == sounds.constEnd()) {
        std::optional<WaveSound> sound;
        QFile file(path);
        if (file.size() <= kMaxWaveFileSize && file.open(QIODevice::ReadOnly))
            sound = ReadWave(file.read(kMaxWaveFileSize + 1));
        found = sounds.insert(path, std::move(sound));
    }
    return found->has_value() ? &found->value() : nullptr;
}

#ifdef GWX_HAVE_SOUND_PLAYER
using PlayFunction = void (*)(const QString* name, const WaveSound* sound);

bool& playerLoaded()
{
    static bool loaded = false;
    return loaded;
}

// Where to look for the player module, by full path only: beside the program (where it
// is installed) and, for a program that runs inside the build folder (the tests, the
// benchmarks), where the build made it. An installed program never looks in the build
// folder, which may be anyone's by then.
QStringList playerCandidates()
{
    const QString programDir = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    QStringList candidates { programDir + QLatin1Char('/') + QStringLiteral(GWX_SOUND_MODULE_NAME) };
    const QString buildDir = QDir(QStringLiteral(GWX_BUILD_DIR)).canonicalPath();
    if (!buildDir.isEmpty() && !programDir.isEmpty() && programDir.startsWith(buildDir + QLatin1Char('/')))
        candidates.append(QStringLiteral(GWX_SOUND_MODULE_BUILT));
    return candidates;
}

// The player, loaded once and never unloaded: it ends its own streams and connection
// when quitting begins. Null where it cannot load (no module, or no audio client library on the
// machine): then every sound is silence.
PlayFunction player()
{
    static const PlayFunction play = []() -> PlayFunction {
        for (const QString& file : playerCandidates()) {
            if (!QFile::exists(file))
                continue;
            QLibrary module(file);
            if (!module.load())
                continue;
            if (auto found = reinterpret_cast<PlayFunction>(module.resolve("gwx_sound_play"))) {
                playerLoaded() = true;
                return found;
            }
        }
        return nullptr;
    }();
    return play;
}
#endif

} // namespace

void MessageBeep()
{
    if (observer())
        observer()(QString());
    QApplication::beep();
}

void PlayWaveSound(const QString& name)
{
    if (observer())
        observer()(name);
    // Nothing starts once the application is gone or going: the player's output must
    // not outlive it.
    if (name.isEmpty() || !QCoreApplication::instance() || QCoreApplication::closingDown())
        return;
    const QString path = soundPath(name);
    const WaveSound* sound = loadedSound(path);
    if (!sound)
        return;
#ifdef GWX_HAVE_SOUND_PLAYER
    if (const PlayFunction play = player())
        play(&path, sound);
#endif
}

bool SoundPlayerLoaded()
{
#ifdef GWX_HAVE_SOUND_PLAYER
    return playerLoaded();
#else
    return false;
#endif
}

void SetSoundObserver(SoundObserver callback)
{
    observer() = std::move(callback);
}
