#include "platform/Sound.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QUrl>

#ifdef GWX_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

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
QUrl soundUrl(const QString& path)
{
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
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
    // One effect per sound, kept for the program's run: an effect must outlive its
    // playing, and loading a sound once keeps the next click quick.
    static QHash<QString, QSoundEffect*> effects;
    QSoundEffect*& effect = effects[path];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(soundUrl(path));
    }
    effect->play();
#endif
}

void SetSoundObserver(SoundObserver callback)
{
    observer() = std::move(callback);
}
