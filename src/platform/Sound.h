// The program's two kinds of sound: the system beep and its own short wave sounds.
#pragma once

#include <QString>
#include <functional>

// The default system sound.
void MessageBeep();

// Plays one of the program's wave sounds without waiting for it to end. name is the
// sound's resource name ("WNSWITCH", "FOLDER"), found as :/sounds/<name in lower
// case>.wav, or a file path (":/..." or absolute). A missing sound, a file that is not a
// wave the player can take (ReadWave), a build without the player, a machine without a
// sound server, or an application that is gone or going means silence. The player and
// the audio libraries with it are loaded at the first sound that exists, not at start;
// the player ends its streams, its connection and its thread when quitting begins.
void PlayWaveSound(const QString& name);

// For tests: whether the player has been loaded.
bool SoundPlayerLoaded();

// For tests: called with every beep (an empty name) and every sound asked for.
using SoundObserver = std::function<void(const QString& name)>;
void SetSoundObserver(SoundObserver observer);
