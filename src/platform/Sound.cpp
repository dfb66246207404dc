#include "platform/Sound.h"

#include <QApplication>
#include <QFile>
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

#ifdef GWX_HAVE_MULTIMEDIA
using PlayFunction = void (*)(const QString* path);

bool& playerLoaded()
{
    static bool loaded = false;
    return loaded;
}

// The player module, found beside the program (where it is installed) or where the
// build made it, by its full path only. Loaded once and never unloaded: the effects it
// made live as long as the application. Null where it cannot load (no module, or no Qt
// Multimedia on the machine): then every sound is silence.
PlayFunction player()
{
    static const PlayFunction play = []() -> PlayFunction {
        const QString candidates[] = {
            QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(GWX_SOUND_MODULE_NAME),
            QStringLiteral(GWX_SOUND_MODULE_BUILT),
        };
        for (const QString& file : candidates) {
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
    const QString path = soundPath(name);
    if (name.isEmpty() || !QFile::exists(path))
        return;
#ifdef GWX_HAVE_MULTIMEDIA
    if (const PlayFunction play = player())
        play(&path);
#endif
}

bool SoundPlayerLoaded()
{
#ifdef GWX_HAVE_MULTIMEDIA
    return playerLoaded();
#else
    return false;
#endif
}

void SetSoundObserver(SoundObserver callback)
{
    observer() = std::move(callback);
}
