#!/usr/bin/env python3
"""Builds the game's sound effects from code (standard library only, no
randomness that is not seeded, so every run writes the same bytes):

    python3 tools/gen_audio.py

It writes assets/audio/<clip>.wav, 16-bit mono PCM at 22,050 Hz.
"""
import math
import os
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")


def write_wav(name, samples):
    """Writes samples in -1..1, peak-normalised to 0.9."""
    peak = max((abs(s) for s in samples), default=0.0) or 1.0
    frames = b"".join(struct.pack("<h", int(round(s / peak * 0.9 * 32767))) for s in samples)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def click():
    """The confirm click of every button: a short bright tick."""
    n = int(0.04 * RATE)
    return [math.sin(2 * math.pi * 2400 * i / RATE) * math.exp(-i / (0.006 * RATE)) for i in range(n)]


def chime():
    """The mission chime: two bell notes a fifth apart."""
    n = int(0.6 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        first = math.sin(2 * math.pi * 880 * t) * math.exp(-t * 6)
        second = math.sin(2 * math.pi * 1320 * (t - 0.15)) * math.exp(-(t - 0.15) * 6) if t >= 0.15 else 0.0
        out.append(first + second)
    return out


CLIPS = {
    "se22": click,
    "se29": chime,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in CLIPS.items():
        write_wav(name, make())


if __name__ == "__main__":
    main()
