#include "platform/Sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

QString wavePath(const char* name)
{
    return QDir(QString::fromLocal8Bit(qgetenv("GWX_FIXTURES")))
        .absoluteFilePath(QStringLiteral("../../res/sounds/") + QLatin1String(name));
}

bool multimediaMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

QList<QObject*> effectsOf(const QString& path)
{
    QList<QObject*> found;
    for (QObject* child : QCoreApplication::instance()->children()) {
        if (qstrcmp(child->metaObject()->className(), "QSoundEffect") == 0
            && child->property("source").toUrl() == QUrl::fromLocalFile(path))
            found.append(child);
    }
    return found;
}

} // namespace

// First in this file: the player must not have been loaded by an earlier test.
TEST(SoundTest, PlayerAndQtMultimediaLoadOnlyAtTheFirstSoundThatExists)
{
#ifndef GWX_HAVE_MULTIMEDIA
    GTEST_SKIP() << "built without Qt Multimedia: every sound is silence";
#else
    ASSERT_FALSE(SoundPlayerLoaded());
    EXPECT_FALSE(multimediaMapped()) << "Qt Multimedia came with the program's start";

    PlayWaveSound(QStringLiteral("WNSWITCH")); // no such resource in the tests: silence
    PlayWaveSound(QString());
    EXPECT_FALSE(SoundPlayerLoaded());
    EXPECT_FALSE(multimediaMapped());

    const QString folder = wavePath("folder.wav");
    ASSERT_TRUE(QFile::exists(folder));
    PlayWaveSound(folder);
    EXPECT_TRUE(SoundPlayerLoaded());
    EXPECT_TRUE(multimediaMapped());
    // The module's player took the sound: one effect for it, kept and played again.
    ASSERT_EQ(effectsOf(folder).size(), 1);
    PlayWaveSound(folder);
    PlayWaveSound(wavePath("wnswitch.wav"));
    EXPECT_EQ(effectsOf(folder).size(), 1);
    EXPECT_EQ(effectsOf(wavePath("wnswitch.wav")).size(), 1);
    QCoreApplication::processEvents();
#endif
}

TEST(SoundTest, BeepsAndSoundsAreAskedForWithoutBlockingOrFailing)
{
    std::vector<QString> heard;
    SetSoundObserver([&heard](const QString& name) { heard.push_back(name); });

    MessageBeep();
    PlayWaveSound(QStringLiteral("WNSWITCH")); // no such resource in the tests: silence
    // A real wave file through the real player; a machine without audio stays silent.
    const QString folder = wavePath("folder.wav");
    PlayWaveSound(folder);
    PlayWaveSound(folder);
    QCoreApplication::processEvents();

    SetSoundObserver(nullptr);
    MessageBeep();
    EXPECT_THAT(heard, ElementsAre(QString(), QStringLiteral("WNSWITCH"), folder, folder));
}
