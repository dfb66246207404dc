// Feeds arbitrary files to the wave reader: any input gives a sound the player can take
// or nothing, and nothing reads outside the file.
#include "platform/Wave.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<WaveSound> sound = ReadWave(file);
    if (sound
        && (sound->channels < 1 || sound->channels > 8 || sound->sampleRate < 1000 || sound->frames.isEmpty()
            || sound->frames.size() % sound->bytesPerFrame() != 0 || sound->frames.size() > file.size()))
        std::abort();
    return 0;
}
