#include "platform/Sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

QString wavePath(const char* name)
{
    return QDir(QString::fromLocal8Bit(qgetenv("GWX_FIXTURES")))
        .absoluteFilePath(QStringLiteral("../../res/sounds/") + QLatin1String(name));
}

bool audioLibrariesMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libpulse");
}

// Threads of the process by name: Qt's sound effects load their files on one of their
// own, which could still be loading when the process ended.
QStringList threadNames()
{
    QStringList names;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromUtf8(comm.readAll().trimmed()));
    }
    return names;
}

} // namespace

// First in this file: the player must not have been loaded by an earlier test.
TEST(SoundTest, PlayerAndAudioLibrariesLoadOnlyAtTheFirstSoundThatExists)
{
#ifndef GWX_HAVE_SOUND_PLAYER
    GTEST_SKIP() << "built without the player: every sound is silence";
#else
    ASSERT_FALSE(SoundPlayerLoaded());
    EXPECT_FALSE(audioLibrariesMapped()) << "the audio libraries came with the program's start";

    PlayWaveSound(QStringLiteral("WNSWITCH")); // no such resource in the tests: silence
    PlayWaveSound(QString());
    EXPECT_FALSE(SoundPlayerLoaded());
    EXPECT_FALSE(audioLibrariesMapped());

    // A file that is there but is no wave the player can take is silence too.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notAWave = dir.filePath(QStringLiteral("notes.wav"));
    QFile text(notAWave);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("RIFF, but only in name\n");
    text.close();
    PlayWaveSound(notAWave);
    EXPECT_FALSE(SoundPlayerLoaded());
    EXPECT_FALSE(audioLibrariesMapped());

    const QString folder = wavePath("folder.wav");
    ASSERT_TRUE(QFile::exists(folder));
    PlayWaveSound(folder);
    EXPECT_TRUE(SoundPlayerLoaded());
    EXPECT_TRUE(audioLibrariesMapped());
    PlayWaveSound(folder);
    PlayWaveSound(wavePath("wnswitch.wav"));
    QCoreApplication::processEvents();
    // The program read the files itself: nothing is loading on a thread of Qt's that the
    // end of the process would have to wait for.
    for (const QString& name : threadNames())
        EXPECT_FALSE(name.startsWith(QLatin1String("QSampleCache"))) << qPrintable(name);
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
