/*
 * Parses a whole RIFF/WAVE file held in memory into a WaveSound. ReadWave walks the chunks after
 * the 12-byte header. The first "fmt " chunk goes to readFormat, which reads its little-endian
 * fields, takes the real format tag out of an extensible header, and maps tag and bit depth to a
 * sample format through sampleFormat. The first "data" chunk after it supplies the frames and ends
 * the walk. A second format chunk, a data chunk before the format, or a data chunk without one
 * whole frame gives nothing.
 */
#include "platform/Wave.h"

#include <QtEndian>

namespace
{

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatFloat = 3;
constexpr quint16 kFormatExtensible = 0xFFFE;

// The tail that every standard sub-format GUID shares; its first two bytes are the
// plain format tag.
constexpr char kSubFormatTail[14]
    = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, char(0x80), 0x00, 0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71 };

// No bounds check here: readFormat checks the body size before each offset it reads, and ReadWave
// reads only when at least 8 bytes remain.
quint16 u16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

quint32 u32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

std::optional<WaveSound::SampleFormat> sampleFormat(quint16 tag, int bits)
{
    if (tag == kFormatPcm && bits == 8)
        return WaveSound::SampleFormat::UInt8;
    if (tag == kFormatPcm && bits == 16)
        return WaveSound::SampleFormat::Int16;
    if (tag == kFormatPcm && bits == 32)
        return WaveSound::SampleFormat::Int32;
    if (tag == kFormatFloat && bits == 32)
        return WaveSound::SampleFormat::Float;
    return std::nullopt;
}

// The "fmt " chunk's body into sound's fields; false when the player could not take it.
bool readFormat(QByteArrayView body, WaveSound& sound)
{
    // These 16 bytes hold tag, channels, rate, byte rate (never read), block align and bits.
    if (body.size() < 16)
        return false;
    quint16 tag = u16(body, 0);
    const quint16 channels = u16(body, 2);
    const quint32 rate = u32(body, 4);
    const quint16 blockAlign = u16(body, 12);
    const quint16 bits = u16(body, 14);
    if (tag == kFormatExtensible) {
        // cbSize 22, valid bits, channel mask, then the sub-format GUID.
        if (body.size() < 40 || u16(body, 16) < 22 || body.sliced(26, 14) != QByteArrayView(kSubFormatTail, 14))
            return false;
        // The GUID fills bytes 24 to 39. Its first two bytes are the plain tag, and the tail
        // compared above is bytes 26 to 39.
        tag = u16(body, 24);
        // Valid bits must fill the container. For example, 24 valid bits in a 32-bit container are
        // refused.
        if (u16(body, 18) != bits)
            return false;
    }
    const auto format = sampleFormat(tag, bits);
    // Only 8, 16 and 32 bits get through, so the product is whole bytes. Stereo 16-bit needs a
    // block align of 2*16/8 = 4, which is also what bytesPerFrame gives.
    if (!format || channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || blockAlign != channels * bits / 8)
        return false;
    sound.format = *format;
    sound.channels = channels;
    sound.sampleRate = int(rate);
    return true;
}

} // namespace

std::optional<WaveSound> ReadWave(QByteArrayView file)
{
    if (file.size() < 12 || file.size() > kMaxWaveFileSize || file.first(4) != "RIFF" || file.sliced(8, 4) != "WAVE")
        return std::nullopt;
    WaveSound sound;
    bool haveFormat = false;
    qsizetype at = 12;
    while (file.size() - at >= 8) {
        const QByteArrayView id = file.sliced(at, 4);
        const quint32 declared = u32(file, at + 4);
        at += 8;
        // A declared size past the end is clamped to what is left. For example, 1000 declared with
        // 600 left gives 600.
        const qsizetype size = qsizetype(std::min<quint64>(declared, quint64(file.size() - at)));
        const QByteArrayView body = file.sliced(at, size);
        if (id == "fmt ") {
            if (haveFormat || !readFormat(body, sound))
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            // The samples mean nothing without the format that comes before them.
            if (!haveFormat)
                return std::nullopt;
            // For example, 601 bytes of stereo 16-bit data give 150 frames, and 600 bytes are
            // kept.
            const qsizetype frames = size / sound.bytesPerFrame();
            if (frames == 0)
                return std::nullopt;
            sound.frames = body.first(frames * sound.bytesPerFrame()).toByteArray();
            return sound;
        }
        // Chunks are padded to an even length.
        at += size + (size & 1);
    }
    // Also reached when a padding step goes past the end: the remaining count turns negative and
    // ends the loop.
    return std::nullopt;
}
