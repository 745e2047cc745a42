"""Small signal-processing kit for the effects: seeded noise, oscillators,
envelopes, filters, a formant voice, seamless loops and the WAV writer.
Signals are plain lists of floats at RATE samples per second."""
import array
import math
import os
import sys
import wave

RATE = 22050
# Every effect is peak-normalised to this level so that clips sit at one loudness.
EFFECT_PEAK = 0.9
TAU = 2 * math.pi


class Rng:
    """xorshift32: the same numbers on every machine and Python version."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 1) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def uniform(self, lo=0.0, hi=1.0):
        return lo + (hi - lo) * (self.next() / 4294967296.0)

    def noise(self):
        return self.uniform(-1.0, 1.0)

    def pick(self, items):
        return items[self.next() % len(items)]


def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def noise(seconds, rng):
    return [rng.noise() for _ in range(frames(seconds))]


def mix(*signals):
    """Sums signals of any lengths; a (offset_seconds, signal) pair starts late."""
    parts = []
    for s in signals:
        offset, sig = s if isinstance(s, tuple) else (0.0, s)
        parts.append((frames(offset), sig))
    n = max((o + len(sig) for o, sig in parts), default=0)
    out = [0.0] * n
    for o, sig in parts:
        for i, v in enumerate(sig):
            out[o + i] += v
    return out


def gain(sig, g):
    return [v * g for v in sig]


def envelope(n, attack, decay_rate, hold=0.0):
    """Linear attack over `attack` s, flat for `hold` s, then exp(-decay_rate * t)."""
    a = max(1, frames(attack))
    h = frames(hold)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-decay_rate * (i - a - h) / RATE))
    return out


def shaped(sig, env):
    return [v * e for v, e in zip(sig, env)]


def fade_out(sig, seconds):
    n = min(len(sig), frames(seconds))
    out = list(sig)
    for i in range(n):
        out[len(sig) - n + i] *= 1.0 - (i + 1) / n
    return out


def sweep(n, f0, f1, curve=1.0):
    """Per-sample frequency gliding from f0 to f1 (geometric; curve bends the time axis)."""
    if n <= 1:
        return [f0] * n
    return [f0 * (f1 / f0) ** ((i / (n - 1)) ** curve) for i in range(n)]


def sine(freqs, phase=0.0):
    out = []
    p = phase
    for f in freqs:
        out.append(math.sin(p))
        p += TAU * f / RATE
    return out


def tone(freq, seconds, partials=((1, 1.0),), decay=0.0, phase=0.0):
    """Additive tone: (ratio, amplitude[, decay multiplier]) partials, each decaying exponentially."""
    n = frames(seconds)
    out = [0.0] * n
    for p in partials:
        ratio, amp = p[0], p[1]
        dk = decay * (p[2] if len(p) > 2 else ratio)
        w = TAU * freq * ratio / RATE
        if freq * ratio >= RATE / 2:
            continue
        for i in range(n):
            out[i] += amp * math.sin(w * i + phase) * math.exp(-dk * i / RATE)
    return out


def lowpass(sig, cutoff):
    """One-pole low-pass; cutoff in Hz, or a per-sample list of cutoffs."""
    out = []
    y = 0.0
    varying = isinstance(cutoff, list)
    a = 1 - math.exp(-TAU * (cutoff if not varying else cutoff[0]) / RATE)
    for i, v in enumerate(sig):
        if varying and i % 32 == 0:
            a = 1 - math.exp(-TAU * cutoff[min(i, len(cutoff) - 1)] / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(sig, cutoff):
    low = lowpass(sig, cutoff)
    return [v - l for v, l in zip(sig, low)]


def bandpass(sig, centre, q):
    """Two-pole band-pass (unity gain at the centre); centre in Hz or a per-sample list."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    varying = isinstance(centre, list)
    b0 = a1 = a2 = 0.0

    def coefficients(f):
        w = TAU * min(f, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2 * q)
        a0 = 1 + alpha
        return alpha / a0, -2 * math.cos(w) / a0, (1 - alpha) / a0

    b0, a1, a2 = coefficients(centre[0] if varying else centre)
    for i, x in enumerate(sig):
        if varying and i % 32 == 0:
            b0, a1, a2 = coefficients(centre[min(i, len(centre) - 1)])
        y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


# Vowel formants (Hz) of an adult male voice; a female voice scales them up.
VOWELS = {
    "a": (730, 1090, 2440),
    "o": (570, 840, 2410),
    "u": (300, 870, 2240),
    "e": (530, 1840, 2480),
    "i": (270, 2290, 3010),
    "uh": (640, 1190, 2390),
}


def glottal(f0s, rng, jitter=0.01, breath=0.05):
    """Glottal pulse train (Rosenberg pulse, differentiated for the lip radiation)
    following the per-sample pitch list, with pitch jitter and breath noise."""
    out = []
    phase = 0.0
    prev = 0.0
    wobble = 1.0
    for f in f0s:
        phase += f * wobble / RATE
        if phase >= 1.0:
            phase -= 1.0
            wobble = 1.0 + jitter * rng.noise()
        if phase < 0.4:
            g = 0.5 * (1 - math.cos(math.pi * phase / 0.4))
        elif phase < 0.6:
            g = math.cos(math.pi * (phase - 0.4) / 0.4)
        else:
            g = 0.0
        out.append((g - prev) * 8 + breath * rng.noise())
        prev = g
    return out


def formant_voice(f0s, vowels, rng, scale=1.0, jitter=0.01, breath=0.05):
    """A voice: the glottal source through three formant resonators gliding
    through `vowels` (equally spaced in time), formants times `scale`."""
    return formant_filter(glottal(f0s, rng, jitter, breath), vowels, scale)


def formant_filter(source, vowels, scale=1.0):
    """The vocal tract of formant_voice, for a source made elsewhere (a crowd shares one)."""
    n = len(source)
    tracks = []
    for k in range(3):
        points = [VOWELS[v][k] * scale for v in vowels]
        if len(points) == 1:
            tracks.append([points[0]] * n)
            continue
        track = []
        for i in range(n):
            x = i / max(1, n - 1) * (len(points) - 1)
            j = min(int(x), len(points) - 2)
            t = x - j
            track.append(points[j] + (points[j + 1] - points[j]) * t)
        tracks.append(track)
    out = [0.0] * n
    for k, (amp, q) in enumerate(((1.0, 6.0), (0.6, 9.0), (0.3, 14.0))):
        band = bandpass(source, tracks[k], q)
        for i in range(n):
            out[i] += amp * band[i]
    return out


def contour(n, points):
    """Piecewise-linear curve through (time 0..1, value) points, sampled n times."""
    out = []
    j = 0
    for i in range(n):
        t = i / max(1, n - 1)
        while j < len(points) - 2 and t > points[j + 1][0]:
            j += 1
        (t0, v0), (t1, v1) = points[j], points[j + 1]
        u = 0.0 if t1 == t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0)))
        out.append(v0 + (v1 - v0) * u)
    return out


def close_loop(sig, length, channels=1):
    """The first `length` frames of a longer take (samples interleaved by
    channel), with the overhang past them cross-faded into the start: the
    loop's first sample is then the one that followed its last in the take."""
    fade = len(sig) // channels - length
    assert fade > 0
    out = list(sig[:length * channels])
    for i in range(fade * channels):
        w = (i // channels) / fade
        out[i] = sig[i] * w + sig[length * channels + i] * (1 - w)
    return out


def seamless_loop(sig, length):
    """Cuts a loop of `length` samples from a longer take (close_loop), then
    turns it to begin at the quietest rising zero crossing, so it begins and
    ends near zero and wraps without a click."""
    out = close_loop(sig, length)
    best, best_score = 0, None
    for k in range(length):
        a, b = out[k - 1], out[k]
        if a < 0 <= b:
            score = max(abs(a), abs(b)) + 0.01 * sum(abs(out[(k + d) % length]) for d in range(-32, 33, 8))
            if best_score is None or score < best_score:
                best, best_score = k, score
    return out[best:] + out[:best]


def to_pcm16(sig, peak):
    """Scales so the loudest sample reaches `peak`, as 16-bit little-endian PCM."""
    top = max((abs(s) for s in sig), default=0.0) or 1.0
    pcm = array.array("h", (int(round(s / top * peak * 32767)) for s in sig))
    if sys.byteorder == "big":
        pcm.byteswap()
    return pcm.tobytes()


def write_wav(path, pcm, rate, channels):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm)


def write_effect(folder, name, sig):
    write_wav(os.path.join(folder, name + ".wav"), to_pcm16(sig, EFFECT_PEAK), RATE, 1)
