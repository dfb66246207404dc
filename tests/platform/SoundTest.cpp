#include "platform/Sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

TEST(SoundTest, BeepsAndSoundsAreAskedForWithoutBlockingOrFailing)
{
    std::vector<QString> heard;
    SetSoundObserver([&heard](const QString& name) { heard.push_back(name); });

    MessageBeep();
    PlayWaveSound(QStringLiteral("WNSWITCH")); // no such resource in the tests: silence
    // A real wave file through the real player; a machine without audio stays silent.
    const QString folder
        = QDir(QString::fromLocal8Bit(qgetenv("GWX_FIXTURES"))).filePath("../../res/sounds/folder.wav");
    PlayWaveSound(folder);
    PlayWaveSound(folder);
    QCoreApplication::processEvents();

    SetSoundObserver(nullptr);
    MessageBeep();
    EXPECT_THAT(heard, ElementsAre(QString(), QStringLiteral("WNSWITCH"), folder, folder));
}
