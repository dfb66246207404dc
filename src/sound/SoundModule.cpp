// The program's wave player, a module of its own that the program loads on its first
// sound (platform/Sound.cpp): Qt Multimedia and the libraries it brings stay out of the
// start of a program that may never play a sound.
//
// The samples come read and checked by the program (platform/Wave.h) and go straight to
// an audio output on this thread. Qt's sound effects load their files on a thread of
// their own, through a network access manager, and that loader could still be busy when
// the process ended: it then hung in the cache's teardown or used Qt Network's data
// after it was freed. Here nothing runs off this thread but the audio back end's own
// output, and every output is stopped and freed while the application still stands.
#include "platform/Wave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QMediaDevices>
#include <memory>

extern "C" Q_DECL_EXPORT void gwx_sound_play(const QString* name, const WaveSound* sound);

namespace
{

// One output per sound, kept for the program's run: a sound asked for again while it
// plays starts over, and the next click needs no new stream set up.
struct Voice {
    QByteArray frames;
    QBuffer buffer;
    std::unique_ptr<QAudioSink> sink;
};

QHash<QString, Voice*>& voices()
{
    static QHash<QString, Voice*> instance;
    return instance;
}

bool& closed()
{
    static bool instance = false;
    return instance;
}

void stopAll()
{
    closed() = true;
    for (Voice* voice : std::as_const(voices())) {
        if (voice->sink)
            voice->sink->stop();
        delete voice;
    }
    voices().clear();
}

QAudioFormat audioFormat(const WaveSound& sound)
{
    QAudioFormat format;
    format.setSampleRate(sound.sampleRate);
    format.setChannelCount(sound.channels);
    switch (sound.format) {
    case WaveSound::SampleFormat::UInt8:
        format.setSampleFormat(QAudioFormat::UInt8);
        break;
    case WaveSound::SampleFormat::Int16:
        format.setSampleFormat(QAudioFormat::Int16);
        break;
    case WaveSound::SampleFormat::Int32:
        format.setSampleFormat(QAudioFormat::Int32);
        break;
    case WaveSound::SampleFormat::Float:
        format.setSampleFormat(QAudioFormat::Float);
        break;
    }
    return format;
}

// An output for the sound on the default device; none where there is no device or it
// cannot take the sound's format (silence, asked again at the next play: a device may
// come).
std::unique_ptr<QAudioSink> openOutput(const WaveSound& sound)
{
    const QAudioFormat format = audioFormat(sound);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(format))
        return nullptr;
    return std::make_unique<QAudioSink>(device, format);
}

} // namespace

// name: the sound's path, which keys its output; sound: its samples, checked.
void gwx_sound_play(const QString* name, const WaveSound* sound)
{
    if (!name || !sound || sound->frames.isEmpty() || closed() || !QCoreApplication::instance()
        || QCoreApplication::closingDown())
        return;
    // Quitting begins when the event loop is left, or, for a program that never runs one,
    // when the application is destroyed: either stops every output for good.
    static const bool registered = [] {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, stopAll);
        qAddPostRoutine(stopAll);
        return true;
    }();
    (void)registered;
    Voice*& voice = voices()[*name];
    if (!voice) {
        voice = new Voice;
        voice->frames = sound->frames;
        voice->buffer.setBuffer(&voice->frames);
        voice->buffer.open(QIODevice::ReadOnly);
    }
    if (!voice->sink) {
        voice->sink = openOutput(*sound);
        if (!voice->sink)
            return;
        QAudioSink* sink = voice->sink.get();
        // Played to its end: the stream goes, the output stays for the next time.
        QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
            if (state == QAudio::IdleState)
                sink->stop();
        });
    }
    voice->sink->stop();
    voice->buffer.seek(0);
    voice->sink->start(&voice->buffer);
}
