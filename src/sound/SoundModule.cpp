// The program's wave player, a module of its own that the program loads on its first
// sound (platform/Sound.cpp): the audio client library and what it brings stay out of
// the start of a program that may never play a sound.
//
// The samples come read and checked by the program (platform/Wave.h) and go to the sound
// server through a connection and a thread that this module owns, and ends, while the
// application still stands. Qt's sound effects loaded their files on a thread of their
// own that could still be busy when the process ended (it then hung in the cache's
// teardown or used Qt Network's data after it was freed), and Qt's audio back end keeps
// its server connection until the process's own teardown, which frees it without taking
// the connection's lock while the connection's thread may be handling a server event
// (an abort at exit). Here nothing of the player runs once quitting has begun.
#include "platform/Wave.h"

#include <QCoreApplication>
#include <QHash>
#include <pulse/pulseaudio.h>

extern "C" Q_DECL_EXPORT void gwx_sound_play(const QString* name, const WaveSound* sound);

namespace
{

// A sound on its way to the server: its own copy of the samples, written once the
// stream is ready, and the stream's end, drained, which frees it.
struct Voice {
    QString name;
    QByteArray frames;
    pa_stream* stream = nullptr;
    pa_operation* drain = nullptr;
};

class Player
{
public:
    static Player& instance()
    {
        static Player player;
        return player;
    }

    void play(const QString& name, const WaveSound& sound);
    // Ends every sound, the connection and its thread, for good.
    void close()
    {
        m_closed = true;
        disconnect();
    }

private:
    bool connect();
    void disconnect();
    // Each of these runs with the connection's lock held: on its thread, in a callback,
    // or on the UI thread, which takes the lock first.
    static void streamState(pa_stream* stream, void* data);
    static void drained(pa_stream* stream, int success, void* data);
    void finish(Voice* voice);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    // The sound of each name playing now.
    QHash<QString, Voice*> m_voices;
    bool m_closed = false;
};

pa_sample_format_t sampleFormat(WaveSound::SampleFormat format)
{
    switch (format) {
    case WaveSound::SampleFormat::UInt8:
        return PA_SAMPLE_U8;
    case WaveSound::SampleFormat::Int16:
        return PA_SAMPLE_S16LE;
    case WaveSound::SampleFormat::Int32:
        return PA_SAMPLE_S32LE;
    case WaveSound::SampleFormat::Float:
        return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

bool Player::connect()
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "gwx7300");
    if (!m_context) {
        disconnect();
        return false;
    }
    pa_context_set_state_callback(
        m_context,
        [](pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
        m_loop);
    // No server is started for us: a machine without one plays nothing.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
        || pa_threaded_mainloop_start(m_loop) < 0) {
        disconnect();
        return false;
    }
    pa_threaded_mainloop_lock(m_loop);
    pa_context_state_t state;
    while ((state = pa_context_get_state(m_context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
        pa_threaded_mainloop_wait(m_loop);
    pa_threaded_mainloop_unlock(m_loop);
    if (state != PA_CONTEXT_READY) {
        disconnect();
        return false;
    }
    return true;
}

void Player::disconnect()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    for (Voice* voice : m_voices.values())
        finish(voice);
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_threaded_mainloop_unlock(m_loop);
    // Joins the connection's thread (a loop never started just goes).
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

void Player::finish(Voice* voice)
{
    if (voice->drain) {
        // Cancelled, its callback never comes.
        pa_operation_cancel(voice->drain);
        pa_operation_unref(voice->drain);
    }
    pa_stream_set_state_callback(voice->stream, nullptr, nullptr);
    pa_stream_disconnect(voice->stream);
    pa_stream_unref(voice->stream);
    if (m_voices.value(voice->name) == voice)
        m_voices.remove(voice->name);
    delete voice;
}

void Player::streamState(pa_stream* stream, void* data)
{
    auto* voice = static_cast<Voice*>(data);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        if (!voice->drain) {
            // Copied by the library: the voice may go before the server plays it.
            pa_stream_write(
                stream, voice->frames.constData(), size_t(voice->frames.size()), nullptr, 0, PA_SEEK_RELATIVE);
            voice->drain = pa_stream_drain(stream, drained, voice);
        }
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        Player::instance().finish(voice);
        break;
    default:
        break;
    }
}

void Player::drained(pa_stream*, int, void* data)
{
    auto* voice = static_cast<Voice*>(data);
    pa_operation_unref(voice->drain);
    voice->drain = nullptr;
    Player::instance().finish(voice);
}

void Player::play(const QString& name, const WaveSound& sound)
{
    if (m_closed)
        return;
    const pa_sample_spec spec { sampleFormat(sound.format), uint32_t(sound.sampleRate), uint8_t(sound.channels) };
    if (!pa_sample_spec_valid(&spec))
        return;
    if (m_loop) {
        // A server that went away since: connect again.
        pa_threaded_mainloop_lock(m_loop);
        const bool ready = pa_context_get_state(m_context) == PA_CONTEXT_READY;
        pa_threaded_mainloop_unlock(m_loop);
        if (!ready)
            disconnect();
    }
    if (!m_loop && !connect())
        return;

    pa_threaded_mainloop_lock(m_loop);
    // The same sound asked for again starts over.
    if (Voice* playing = m_voices.value(name))
        finish(playing);
    auto* voice = new Voice { name, sound.frames, nullptr, nullptr };
    voice->stream = pa_stream_new(m_context, "sound", &spec, nullptr);
    if (voice->stream) {
        pa_stream_set_state_callback(voice->stream, streamState, voice);
        if (pa_stream_connect_playback(voice->stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) == 0) {
            m_voices.insert(name, voice);
            voice = nullptr;
        }
    }
    if (voice) {
        if (voice->stream) {
            pa_stream_set_state_callback(voice->stream, nullptr, nullptr);
            pa_stream_unref(voice->stream);
        }
        delete voice;
    }
    pa_threaded_mainloop_unlock(m_loop);
}

void closePlayer()
{
    Player::instance().close();
}

} // namespace

// name: the sound's path, which keys its stream; sound: its samples, checked.
void gwx_sound_play(const QString* name, const WaveSound* sound)
{
    // The program asks only while its application stands (platform/Sound.cpp).
    if (!name || !sound || sound->frames.isEmpty())
        return;
    // Quitting begins when the event loop is left, or, for a program that never runs one,
    // when the application is destroyed: either ends the player for good.
    static const bool registered = [] {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, closePlayer);
        qAddPostRoutine(closePlayer);
        return true;
    }();
    (void)registered;
    Player::instance().play(*name, *sound);
}
