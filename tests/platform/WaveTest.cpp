/*
 * Builds RIFF WAVE images byte by byte and checks ReadWave against them. One table lists layouts
 * it must read, with the expected sample format, channels, rate and frame bytes. Another lists
 * malformed or unsupported files it must refuse. Every prefix of a readable file must give nothing
 * or whole frames, and the program's own sound files must read. The helpers nest: fmt and
 * extensible build a format body, chunk wraps a body, and riff wraps the chunks.
 */
#include "platform/Wave.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace
{

QByteArray le16(int value)
{
    QByteArray bytes(2, '\0');
    // Only the low 16 bits are kept; tags up to 0xFFFE fit.
    qToLittleEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

QByteArray chunk(const char* id, const QByteArray& body)
{
    // The size field counts the body only, not the pad byte added after an odd body: "odd" makes
    // 4+4+3+1 = 12 bytes.
    QByteArray bytes = QByteArray(id, 4) + le32(quint32(body.size())) + body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

QByteArray riff(const QByteArray& chunks)
{
    // The RIFF size counts "WAVE" and the chunks but not its own 8-byte header.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

QByteArray fmt(int tag, int channels, int rate, int bits, int blockAlign = -1)
{
    // Defaults to whole bytes per frame: 2 channels of 16 bits give 4. Passing a value lets a case
    // disagree with channels and bits.
    if (blockAlign < 0)
        blockAlign = channels * bits / 8;
    // A 16-byte body: tag, channels, rate, byte rate (e.g. 8000 * 4 = 32000), block align and
    // bits.
    return le16(tag) + le16(channels) + le32(quint32(rate)) + le32(quint32(rate * blockAlign)) + le16(blockAlign)
        + le16(bits);
}

// The extensible format's extra: its size, the valid bits, a channel mask and the
// sub-format GUID whose first two bytes are the plain tag.
QByteArray extensible(int subTag, int validBits, char guidByte = 0x10)
{
    const char tail[]
        = { 0x00, 0x00, 0x00, 0x00, guidByte, 0x00, char(0x80), 0x00, 0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71 };
    // The size 22 covers what follows: 2 valid-bit bytes, a 4-byte mask, the 2-byte sub-tag and 14
    // tail bytes. guidByte lets a case change one tail byte so the sub-format no longer matches.
    return le16(22) + le16(validBits) + le32(3) + le16(subTag) + QByteArray(tail, sizeof tail);
}

// Eight bytes: four 16-bit mono frames, or two 16-bit stereo frames.
const QByteArray kFrames = QByteArray::fromHex("0001020304050607");

struct Case {
    const char* name;
    QByteArray file;
    WaveSound::SampleFormat format;
    int channels;
    int rate;
    QByteArray frames;
};

struct Refused {
    const char* name;
    QByteArray file;
};

std::vector<Case> readable()
{
    using F = WaveSound::SampleFormat;
    const QByteArray data = chunk("data", kFrames);
    // The cut-short case claims 0xFFFFFFFF data bytes but holds 7; at 4 bytes per 16-bit stereo
    // frame, only the first 4 bytes make a whole frame. A format chunk after the data is ignored,
    // unlike two before it, which the refused table rejects.
    return {
        { "16-bit mono", riff(chunk("fmt ", fmt(1, 1, 22050, 16)) + data), F::Int16, 1, 22050, kFrames },
        { "8-bit stereo", riff(chunk("fmt ", fmt(1, 2, 11025, 8)) + data), F::UInt8, 2, 11025, kFrames },
        { "32-bit integer", riff(chunk("fmt ", fmt(1, 2, 48000, 32)) + data), F::Int32, 2, 48000, kFrames },
        { "32-bit float", riff(chunk("fmt ", fmt(3, 1, 44100, 32)) + data), F::Float, 1, 44100, kFrames },
        { "extensible PCM", riff(chunk("fmt ", fmt(0xFFFE, 2, 8000, 16) + extensible(1, 16)) + data), F::Int16, 2, 8000,
            kFrames },
        { "a longer format chunk and other chunks, odd ones padded",
            riff(chunk("fmt ", fmt(1, 1, 8000, 16) + le16(0)) + chunk("LIST", "odd") + chunk("fact", le32(4)) + data),
            F::Int16, 1, 8000, kFrames },
        { "data cut short by the end of the file: its whole frames",
            riff(chunk("fmt ", fmt(1, 2, 8000, 16)) + "data" + le32(0xFFFFFFFFu) + kFrames.left(7)), F::Int16, 2, 8000,
            kFrames.left(4) },
        { "nothing after the data chunk is read",
            riff(chunk("fmt ", fmt(1, 1, 8000, 16)) + data + chunk("fmt ", fmt(2, 1, 8000, 4))), F::Int16, 1, 8000,
            kFrames },
    };
}

std::vector<Refused> refused()
{
    const QByteArray data = chunk("data", kFrames);
    // "format chunk cut by the end of the file" keeps 18 bytes: the 12-byte RIFF header and 6 of
    // the format chunk's 8-byte header. "format chunk too short" has a 14-byte body against the 16
    // that fmt writes. "data shorter than a frame" has 3 bytes against a 4-byte stereo frame.
    return {
        { "empty", QByteArray() },
        { "not RIFF", "RIFX" + riff(chunk("fmt ", fmt(1, 1, 8000, 16)) + data).mid(4) },
        { "not WAVE", riff(chunk("fmt ", fmt(1, 1, 8000, 16)) + data).replace("WAVE", "AVI ") },
        { "the header alone", riff(QByteArray()) },
        { "no data chunk", riff(chunk("fmt ", fmt(1, 1, 8000, 16))) },
        { "data before its format", riff(data + chunk("fmt ", fmt(1, 1, 8000, 16))) },
        { "two format chunks", riff(chunk("fmt ", fmt(1, 1, 8000, 16)) + chunk("fmt ", fmt(1, 1, 8000, 16)) + data) },
        { "format chunk too short", riff(chunk("fmt ", fmt(1, 1, 8000, 16).left(14)) + data) },
        { "format chunk cut by the end of the file", riff(chunk("fmt ", fmt(1, 1, 8000, 16)).left(18)) },
        { "compressed (ADPCM)", riff(chunk("fmt ", fmt(2, 1, 8000, 4, 256)) + data) },
        { "24-bit samples", riff(chunk("fmt ", fmt(1, 1, 8000, 24)) + data) },
        { "64-bit float", riff(chunk("fmt ", fmt(3, 1, 8000, 64)) + data) },
        { "no channels", riff(chunk("fmt ", fmt(1, 0, 8000, 16, 0)) + data) },
        { "nine channels", riff(chunk("fmt ", fmt(1, 9, 8000, 16)) + data) },
        { "no sample rate", riff(chunk("fmt ", fmt(1, 1, 0, 16)) + data) },
        { "block size that disagrees", riff(chunk("fmt ", fmt(1, 2, 8000, 16, 2)) + data) },
        { "extensible with another sub-format",
            riff(chunk("fmt ", fmt(0xFFFE, 1, 8000, 16) + extensible(1, 16, 0x11)) + data) },
        { "extensible with fewer valid bits",
            riff(chunk("fmt ", fmt(0xFFFE, 1, 8000, 16) + extensible(1, 12)) + data) },
        { "extensible without its extra", riff(chunk("fmt ", fmt(0xFFFE, 1, 8000, 16)) + data) },
        { "data shorter than a frame", riff(chunk("fmt ", fmt(1, 2, 8000, 16)) + chunk("data", "abc")) },
        { "empty data", riff(chunk("fmt ", fmt(1, 1, 8000, 16)) + chunk("data", QByteArray())) },
    };
}

} // namespace

TEST(WaveTest, ReadsTheFormatsThePlayerTakes)
{
    for (const Case& c : readable()) {
        SCOPED_TRACE(c.name);
        const std::optional<WaveSound> sound = ReadWave(c.file);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->format, c.format);
        EXPECT_EQ(sound->channels, c.channels);
        EXPECT_EQ(sound->sampleRate, c.rate);
        EXPECT_EQ(sound->frames, c.frames);
        // The file cut anywhere reads as nothing or as whole frames.
        for (qsizetype size = 0; size < c.file.size(); ++size) {
            const std::optional<WaveSound> cut = ReadWave(QByteArrayView(c.file).first(size));
            if (cut) {
                EXPECT_EQ(cut->frames.size() % cut->bytesPerFrame(), 0);
            }
        }
    }
}

TEST(WaveTest, RefusesEverythingElse)
{
    for (const Refused& c : refused()) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadWave(c.file));
    }
}

TEST(WaveTest, TheProgramsOwnSoundsRead)
{
    // GWX_SOURCE names the source tree that holds res/sounds.
    const QDir sounds(QString::fromLocal8Bit(qgetenv("GWX_SOURCE")) + QStringLiteral("/res/sounds"));
    for (const char* name : { "folder.wav", "wnswitch.wav" }) {
        SCOPED_TRACE(name);
        QFile file(sounds.absoluteFilePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const std::optional<WaveSound> sound = ReadWave(bytes);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->format, WaveSound::SampleFormat::Int16);
        EXPECT_EQ(sound->channels, 1);
        EXPECT_EQ(sound->sampleRate, 22050);
        // 44 = 12-byte RIFF header + 24-byte format chunk (8 + 16) + 8-byte data header, so each
        // file must have exactly that layout, with no other chunks.
        EXPECT_EQ(sound->frames.size(), bytes.size() - 44);
    }
}
