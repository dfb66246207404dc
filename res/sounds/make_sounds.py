#!/usr/bin/env python3
"""Writes the two short navigation sounds (16-bit mono PCM, 22050 Hz).

wnswitch.wav: a soft 60 ms tick when a page is chosen.
folder.wav:   a 110 ms rising two-note chime when another folder opens.
"""
import math
import struct
import wave

RATE = 22050


def tone(freq, ms, volume=0.35):
    count = int(RATE * ms / 1000)
    fade = max(1, int(RATE * 0.006))
    samples = []
    for i in range(count):
        envelope = min(1.0, i / fade, (count - 1 - i) / fade)
        samples.append(volume * envelope * math.sin(2 * math.pi * freq * i / RATE))
    return samples


def write(name, samples):
    with wave.open(name, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


if __name__ == "__main__":
    write("wnswitch.wav", tone(1320, 60))
    write("folder.wav", tone(880, 50) + tone(1175, 60))
