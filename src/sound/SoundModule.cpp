// The program's wave player, a module of its own that the program loads on its first
// sound (platform/Sound.cpp): Qt Multimedia and the libraries it brings stay out of the
// start of a program that may never play a sound.
#include <QCoreApplication>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

extern "C" Q_DECL_EXPORT void gwx_sound_play(const QString* path);

// path: a resource path (":/...") or an absolute file path of a sound that exists.
void gwx_sound_play(const QString* path)
{
    if (!path || path->isEmpty())
        return;
    // One effect per sound, kept for the program's run: an effect must outlive its
    // playing, and loading a sound once keeps the next click quick.
    static QHash<QString, QSoundEffect*> effects;
    // The effects go while the application still lives: one deleted later, as a child of
    // the application, waits for Qt's sample loader to finish, and a loader still busy
    // at that point never does (the program hung at exit).
    if (effects.isEmpty())
        qAddPostRoutine([] {
            qDeleteAll(effects);
            effects.clear();
        });
    QSoundEffect*& effect = effects[*path];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(
            path->startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + *path) : QUrl::fromLocalFile(*path));
    }
    effect->play();
}
