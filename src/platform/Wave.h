// The program's wave files, read and checked by our own code before anything plays them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// A wave file's samples and what the player needs to know of them.
struct WaveSound {
    enum class SampleFormat { UInt8, Int16, Int32, Float };
    int sampleRate = 0;
    int channels = 0;
    SampleFormat format = SampleFormat::Int16;
    // Whole frames only, in the file's order (little-endian, channels interleaved).
    QByteArray frames;

    // Inline: the player module uses it and links nothing of ours.
    int bytesPerFrame() const
    {
        return (format == SampleFormat::UInt8 ? 1 : format == SampleFormat::Int16 ? 2 : 4) * channels;
    }
};

// Larger files are not read: the program's sounds are clicks and chimes of a few KB.
constexpr qint64 kMaxWaveFileSize = 16 * 1024 * 1024;

// The sound of a RIFF/WAVE file holding integer PCM (8, 16 or 32 bits) or 32-bit float
// samples, plain or in the extensible format; nothing for any other file or one whose
// fields disagree. A data chunk cut short by the end of the file gives the whole frames
// that are there.
std::optional<WaveSound> ReadWave(QByteArrayView file);
