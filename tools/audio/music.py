"""The six background tracks, composed here as General MIDI and rendered with
FluidSynth into looping Ogg Vorbis files.

Each track is a loop of whole bars. It is rendered three times over and the
middle pass is kept: that pass already carries the reverb tails of the pass
before it, and the first moments of the third pass are cross-faded into its
start, so its end runs straight into its own beginning and the loop plays
without a seam. Loop lengths are whole multiples of 0.64 s (a whole number of
the synthesizer's 64-sample blocks and of milliseconds), so every pass lines
up with the one before to the sample."""
import array
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from .dsp import Rng, close_loop, write_wav

RATE = 44100
LOOP_GRAIN = 0.64  # seconds
SEAM = 0.05  # seconds cross-faded at the loop point
# Music sits under the effects: its peaks stay this far below full scale.
MUSIC_PEAK = 0.6
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TICKS = 480  # per quarter note
DRUMS = 9    # General MIDI percussion channel

# General MIDI programs and drum keys used below.
PIANO, MUSIC_BOX, MARIMBA, BELLS = 0, 10, 12, 14
NYLON_GUITAR, ACOUSTIC_BASS, FINGER_BASS, SYNTH_BASS = 24, 32, 33, 38
CELLO, TREMOLO_STRINGS, TIMPANI, STRINGS = 42, 44, 47, 48
CHOIR, BRASS, FLUTE, PAD, STEEL_DRUMS = 52, 61, 73, 89, 114
KICK, STICK, SNARE, HAT, CRASH = 36, 37, 38, 42, 49
CONGA_HIGH, CONGA_MUTE, CONGA_LOW, SHAKER, CLAVES = 62, 63, 64, 70, 75

CHORDS = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11)}
NOTE_NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7, "Ab": 8, "A": 9,
              "Bb": 10, "B": 11}
MAJOR, MINOR = (0, 2, 4, 5, 7, 9, 11), (0, 2, 3, 5, 7, 8, 10)


def chord(symbol):
    """'F#m7' -> (pitch class of the root, intervals)."""
    root = symbol[:2] if symbol[1:2] in ("#", "b") else symbol[:1]
    return NOTE_NAMES[root], CHORDS[symbol[len(root):]]


class Part:
    def __init__(self, channel, program, volume=100, pan=64, reverb=40):
        self.channel, self.program, self.volume, self.pan, self.reverb = channel, program, volume, pan, reverb
        self.notes = []  # (beat, beats long, key, velocity)

    def add(self, beat, length, key, velocity=90):
        self.notes.append((beat, length, key, max(1, min(127, int(velocity)))))


class Track:
    def __init__(self, tempo, beats_per_bar, progression, seed):
        self.tempo, self.beats_per_bar, self.progression = tempo, beats_per_bar, progression
        self.bars = len(progression)
        self.rng = Rng(seed)
        self.parts = []

    @property
    def beats(self):
        return self.bars * self.beats_per_bar

    @property
    def seconds(self):
        return self.beats * 60.0 / self.tempo

    def part(self, *args, **kwargs):
        p = Part(*args, **kwargs)
        self.parts.append(p)
        return p


def voicing(root, intervals, low):
    """The chord's notes stacked upwards from the first root at or above `low`."""
    base = low + (root - low) % 12
    return [base + i for i in intervals]


def nearest(pitch_classes, target, low, high):
    keys = [k for k in range(low, high + 1) if k % 12 in pitch_classes]
    return min(keys, key=lambda k: (abs(k - target), k))


def melody(track, part, bars, rhythms, key, scale, low, high, seed, velocity=92):
    """A melody over `bars` (indexes into the progression): strong beats take a
    chord tone, the others step through the scale, always near the note before.
    The same seed over the same chords gives the same phrase, so phrases repeat
    and answer each other."""
    rng = Rng(seed)
    prev = (low + high) // 2
    scale_classes = {(key + s) % 12 for s in scale}
    for n, bar in enumerate(bars):
        root, intervals = chord(track.progression[bar])
        tones = {(root + i) % 12 for i in intervals}
        for beat, length in rhythms[n % len(rhythms)]:
            strong = beat == 0 or beat * 2 == track.beats_per_bar
            target = prev + rng.pick((-4, -2, -1, 0, 1, 2, 3, 5) if strong else (-2, -1, 1, 2))
            target = max(low, min(high, target))
            pitch = nearest(tones if strong else scale_classes, target, low, high)
            accent = 10 if beat == 0 else 0
            part.add(bar * track.beats_per_bar + beat, length * 0.95, pitch, velocity + accent + rng.uniform(-6, 6))
            prev = pitch


def every(track, bars, pattern, part, key_of, velocity=80):
    """Plays `pattern` [(beat, beats long, which, accent)] in each of `bars`; key_of(bar, which) picks the key."""
    for bar in bars:
        for beat, length, which, accent in pattern:
            part.add(bar * track.beats_per_bar + beat, length, key_of(bar, which),
                     velocity * accent + track.rng.uniform(-5, 5))


def bass_key(track, low):
    def key_of(bar, which):
        root, intervals = chord(track.progression[bar])
        base = low + (root - low) % 12
        return base + (0, 7, 12, intervals[1])[which]
    return key_of


def chord_keys(track, part, bars, pattern, low, velocity):
    """Block chords: each (beat, length, accent) of `pattern` plays the bar's chord from `low` up."""
    for bar in bars:
        root, intervals = chord(track.progression[bar])
        for beat, length, accent in pattern:
            for key in voicing(root, intervals, low):
                part.add(bar * track.beats_per_bar + beat, length, key, velocity * accent + track.rng.uniform(-4, 4))


def drums(track, bars, pattern, part, velocity=90):
    """pattern: {drum key: [(beat, accent), ...]} for one bar."""
    for bar in bars:
        for key, hits in pattern.items():
            for beat, accent in hits:
                part.add(bar * track.beats_per_bar + beat, 0.2, key, velocity * accent + track.rng.uniform(-8, 8))


def school_day():
    """Mode 0, an everyday school day: bright and easy-going, marimba and flute
    over piano, bass and a light kit."""
    t = Track(120, 4, ["C", "G", "Am", "F", "C", "G", "F", "G",
                       "C", "G", "Am", "F", "C", "G", "F", "C",
                       "Am", "Em", "F", "C", "Dm", "G", "Em", "G"], seed=190)
    lead = t.part(0, MARIMBA, 105, 70, 50)
    flute = t.part(1, FLUTE, 78, 54, 60)
    piano = t.part(2, PIANO, 80, 64, 40)
    bass = t.part(3, FINGER_BASS, 100, 64, 20)
    kit = t.part(DRUMS, 0, 80, 64, 30)
    rhythm_a = [[(0, 1), (1, 0.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)], [(0, 0.5), (0.5, 0.5), (1, 1), (2, 2)]]
    rhythm_b = [[(0, 1.5), (1.5, 0.5), (2, 1), (3, 1)], [(0, 2), (2, 1), (3, 1)]]
    melody(t, lead, range(0, 8), rhythm_a, 0, MAJOR, 67, 84, seed=1)
    melody(t, lead, range(8, 16), rhythm_a, 0, MAJOR, 67, 84, seed=1)
    melody(t, flute, range(16, 24), rhythm_b, 0, MAJOR, 72, 88, seed=2)
    chord_keys(t, piano, range(t.bars), [(0, 0.9, 1.0), (1.5, 0.4, 0.7), (2, 0.9, 0.85), (3.5, 0.4, 0.7)], 55, 62)
    every(t, range(t.bars), [(0, 1.5, 0, 1.0), (1.5, 0.5, 1, 0.8), (2, 1.0, 2, 0.9), (3, 1.0, 1, 0.8)],
          bass, bass_key(t, 36), 95)
    groove = {KICK: [(0, 1.0), (2, 0.9), (2.5, 0.6)], STICK: [(1, 0.9), (3, 0.9)],
              HAT: [(b / 2, 0.8 if b % 2 == 0 else 0.55) for b in range(8)]}
    drums(t, range(t.bars), groove, kit, 85)
    return t


def pursuit():
    """Mode 1, a pursuit: fast minor ostinato strings, pounding bass, brass
    calls and a driving beat."""
    t = Track(150, 4, ["Dm", "Dm", "Bb", "C", "Dm", "Dm", "Bb", "A",
                       "Gm", "Gm", "Dm", "Dm", "Bb", "C", "A", "A",
                       "Dm", "Bb", "Gm", "A", "Dm", "Bb", "Gm", "A7"], seed=180)
    strings = t.part(0, STRINGS, 90, 50, 40)
    brass = t.part(1, BRASS, 100, 78, 45)
    bass = t.part(2, SYNTH_BASS, 100, 64, 15)
    timpani = t.part(3, TIMPANI, 100, 64, 50)
    kit = t.part(DRUMS, 0, 95, 64, 25)
    for bar in range(t.bars):
        root, intervals = chord(t.progression[bar])
        keys = voicing(root, intervals, 62)
        for step in range(8):
            strings.add(bar * 4 + step / 2, 0.4, keys[(0, 1, 2, 1)[step % 4]], 85 + (12 if step % 4 == 0 else 0))
    every(t, range(t.bars), [(b / 2, 0.45, 0, 1.0 if b % 2 == 0 else 0.8) for b in range(8)], bass, bass_key(t, 26), 100)
    calls = [[(0, 0.5), (0.5, 0.5), (1, 1.5), (3, 1)], [(0, 3), (3, 0.5), (3.5, 0.5)]]
    melody(t, brass, range(8, 16), calls, 2, MINOR, 62, 77, seed=3, velocity=100)
    melody(t, brass, range(16, 24), calls, 2, MINOR, 62, 77, seed=4, velocity=100)
    every(t, range(0, t.bars, 2), [(0, 1, 0, 1.0)], timpani, bass_key(t, 38), 110)
    beat = {KICK: [(0, 1.0), (1, 0.9), (2, 1.0), (3, 0.9)], SNARE: [(1, 1.0), (3, 1.0), (3.75, 0.5)],
            HAT: [(b / 4, 0.7 if b % 2 == 0 else 0.45) for b in range(16)]}
    drums(t, range(t.bars), beat, kit, 95)
    drums(t, range(0, t.bars, 8), {CRASH: [(0, 1.0)]}, kit, 100)
    return t


def zombies_near():
    """Mode 2, zombies near: trembling low strings a half step apart, a cold
    choir, a heartbeat drum and a music box picking out a crooked tune."""
    t = Track(75, 4, ["Em", "Em", "Fmaj7", "Em", "Em", "Cm", "B7", "B7",
                      "Em", "Fmaj7", "Ebm", "B7"], seed=170)
    tremolo = t.part(0, TREMOLO_STRINGS, 95, 64, 60)
    choir = t.part(1, CHOIR, 70, 64, 80)
    pad = t.part(2, PAD, 60, 64, 80)
    box = t.part(3, MUSIC_BOX, 85, 80, 90)
    kit = t.part(DRUMS, 0, 100, 64, 40)
    timpani = t.part(4, TIMPANI, 90, 64, 60)
    for bar in range(t.bars):
        root, _ = chord(t.progression[bar])
        low = 28 + (root - 28) % 12
        tremolo.add(bar * 4, 3.9, low, 80)
        tremolo.add(bar * 4, 3.9, low + 1 if bar % 4 == 3 else low + 7, 70)
    chord_keys(t, choir, range(t.bars), [(0, 3.9, 1.0)], 55, 60)
    chord_keys(t, pad, range(0, t.bars, 2), [(0, 7.8, 1.0)], 48, 55)
    crooked = [[(0, 1.5), (1.5, 0.5), (2, 2)], [(0.5, 1), (2, 1), (3, 1)], [(0, 4)], []]
    melody(t, box, range(t.bars), crooked, 4, (0, 1, 3, 5, 6, 8, 10), 71, 86, seed=5, velocity=70)
    drums(t, range(t.bars), {KICK: [(0, 1.0), (0.4, 0.7), (2, 0.9), (2.4, 0.6)]}, kit, 90)
    every(t, range(3, t.bars, 4), [(b / 8 + 2, 0.15, 0, 0.4 + b / 20) for b in range(16)], timpani,
          bass_key(t, 40), 90)
    return t


def beach():
    """Mode 3, the beach: a sunny calypso for steel drums, strummed guitar,
    walking bass and hand percussion."""
    t = Track(100, 4, ["F", "Bb", "C7", "F", "F", "Bb", "C7", "F",
                       "Bb", "F", "Gm", "C7", "Bb", "F", "C7", "F"], seed=320)
    steel = t.part(0, STEEL_DRUMS, 105, 76, 50)
    guitar = t.part(1, NYLON_GUITAR, 85, 48, 40)
    bass = t.part(2, ACOUSTIC_BASS, 105, 64, 20)
    kit = t.part(DRUMS, 0, 85, 64, 35)
    lilt = [[(0, 0.75), (0.75, 0.75), (1.5, 1), (2.5, 0.5), (3, 1)], [(0, 0.5), (0.5, 1), (1.5, 0.5), (2, 2)]]
    melody(t, steel, range(0, 8), lilt, 5, MAJOR, 67, 84, seed=6)
    melody(t, steel, range(8, 16), lilt, 5, MAJOR, 69, 86, seed=7)
    chord_keys(t, guitar, range(t.bars), [(0.5, 0.3, 0.8), (1.5, 0.3, 0.9), (2.5, 0.3, 0.8), (3, 0.3, 0.7),
                                          (3.5, 0.3, 0.9)], 53, 70)
    every(t, range(t.bars), [(0, 1.5, 0, 1.0), (1.5, 0.5, 1, 0.8), (2, 1.5, 2, 0.9), (3.5, 0.5, 1, 0.8)],
          bass, bass_key(t, 29), 100)
    groove = {CONGA_LOW: [(0, 1.0), (2, 0.9)], CONGA_HIGH: [(1, 0.8), (2.5, 0.7), (3, 0.8)],
              CONGA_MUTE: [(1.5, 0.6), (3.5, 0.6)], SHAKER: [(b / 4, 0.6 if b % 2 else 0.8) for b in range(16)],
              CLAVES: [(0, 0.8), (0.75, 0.8), (1.5, 0.8), (2.5, 0.8), (3, 0.8)]}
    drums(t, range(t.bars), groove, kit, 80)
    return t


def piano():
    """Mode 4, the piano the player sits at: a gentle waltz, bass on the
    downbeat, the chord on two and three and a singing right hand."""
    t = Track(93.75, 3, ["G", "D", "Em", "C", "G", "Am", "D7", "G",
                      "C", "G", "Am", "Em", "C", "D", "G", "D7",
                      "Em", "C", "D7", "G"], seed=370)
    right = t.part(0, PIANO, 110, 70, 55)
    left = t.part(1, PIANO, 95, 58, 55)
    waltz = [[(0, 2), (2, 1)], [(0, 1), (1, 1), (2, 1)], [(0, 3)], [(0, 1.5), (1.5, 0.5), (2, 1)]]
    melody(t, right, range(0, 8), waltz, 7, MAJOR, 67, 86, seed=8, velocity=78)
    melody(t, right, range(8, 16), waltz, 7, MAJOR, 69, 88, seed=9, velocity=80)
    melody(t, right, range(16, 20), waltz, 7, MAJOR, 67, 84, seed=8, velocity=76)
    every(t, range(t.bars), [(0, 2.8, 0, 1.0)], left, bass_key(t, 36), 72)
    chord_keys(t, left, range(t.bars), [(1, 0.9, 0.8), (2, 0.9, 0.7)], 55, 58)
    return t


def game_over():
    """Mode 5, game over: a slow lament, cello over strings and choir, with a
    tolling bell."""
    t = Track(60, 4, ["Am", "F", "C", "E", "Am", "Dm", "E", "Am"], seed=200)
    cello = t.part(0, CELLO, 105, 60, 60)
    strings = t.part(1, STRINGS, 80, 64, 70)
    choir = t.part(2, CHOIR, 60, 70, 80)
    bell = t.part(3, BELLS, 70, 64, 90)
    low = t.part(4, PIANO, 80, 56, 60)
    lament = [[(0, 2), (2, 1), (3, 1)], [(0, 3), (3, 1)], [(0, 1), (1, 1), (2, 2)], [(0, 4)]]
    melody(t, cello, range(t.bars), lament, 9, MINOR, 48, 62, seed=10, velocity=82)
    chord_keys(t, strings, range(t.bars), [(0, 3.95, 1.0)], 57, 60)
    chord_keys(t, choir, range(0, t.bars, 2), [(0, 7.9, 1.0)], 64, 48)
    every(t, range(0, t.bars, 4), [(0, 4, 0, 1.0)], bell, bass_key(t, 69), 70)
    every(t, range(t.bars), [(0, 3.9, 0, 1.0)], low, bass_key(t, 33), 70)
    return t


# Clip name -> composer: the background tracks of music modes 0 to 5.
TRACKS = {
    "se19": school_day,
    "se18": pursuit,
    "se17": zombies_near,
    "se32": beach,
    "se37": piano,
    "se20": game_over,
}


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def midi_file(track, passes):
    """A type-1 standard MIDI file playing the track `passes` times in a row."""
    def chunk(events):
        events.sort(key=lambda e: (e[0], e[1]))
        body, now = b"", 0
        for tick, _, data in events:
            body += vlq(tick - now) + data
            now = tick
        body += vlq(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + body

    tempo = int(round(60_000_000 / track.tempo))
    conductor = [(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                 (0, 0, bytes((0xFF, 0x58, 4, track.beats_per_bar, 2, 24, 8)))]
    chunks = [chunk(conductor)]
    loop_ticks = track.beats * TICKS
    for p in track.parts:
        c = p.channel
        events = [(0, 0, bytes((0xC0 | c, p.program))), (0, 0, bytes((0xB0 | c, 7, p.volume))),
                  (0, 0, bytes((0xB0 | c, 10, p.pan))), (0, 0, bytes((0xB0 | c, 91, p.reverb))),
                  (0, 0, bytes((0xB0 | c, 93, 0)))]
        for n in range(passes):
            for beat, length, key, velocity in p.notes:
                on = n * loop_ticks + int(round(beat * TICKS))
                off = on + max(1, int(round(length * TICKS)))
                events.append((on, 2, bytes((0x90 | c, key, velocity))))
                events.append((off, 1, bytes((0x80 | c, key, 0))))
        chunks.append(chunk(events))
    return b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS) + b"".join(chunks)


def missing_tools():
    missing = [tool for tool in ("fluidsynth", "oggenc") if shutil.which(tool) is None]
    if not os.path.exists(SOUND_FONT):
        missing.append(SOUND_FONT)
    return missing


def render(folder, name, compose):
    """Composes, renders and encodes one track as <folder>/<name>.ogg."""
    track = compose()
    grains = track.seconds / LOOP_GRAIN
    if abs(grains - round(grains)) > 1e-9:
        raise RuntimeError(f"{name}: a loop of {track.seconds} s is not a whole number of {LOOP_GRAIN} s")
    loop = int(round(track.seconds * RATE))
    with tempfile.TemporaryDirectory() as work:
        mid = os.path.join(work, name + ".mid")
        raw = os.path.join(work, name + ".raw")
        wav = os.path.join(work, name + ".wav")
        with open(mid, "wb") as f:
            f.write(midi_file(track, 3))
        subprocess.run(["fluidsynth", "-n", "-i", "-q", "-C", "0", "-R", "1", "-g", "0.5", "-r", str(RATE),
                        "-T", "raw", "-O", "float", "-E", "little", "-F", raw, SOUND_FONT, mid],
                       check=True, stdout=subprocess.DEVNULL)
        take = array.array("f")
        with open(raw, "rb") as f:
            take.frombytes(f.read())
        if sys.byteorder == "big":
            take.byteswap()
        overhang = int(SEAM * RATE)
        if len(take) < 2 * (2 * loop + overhang):
            raise RuntimeError(name + ": the rendering is shorter than two passes")
        middle = close_loop(take[2 * loop:2 * (2 * loop + overhang)], loop, 2)
        top = max(max(middle), -min(middle)) or 1.0
        pcm = array.array("h", (int(round(v / top * MUSIC_PEAK * 32767)) for v in middle))
        if sys.byteorder == "big":
            pcm.byteswap()
        write_wav(wav, pcm.tobytes(), RATE, 2)
        # A fixed stream serial number keeps the file the same from run to run.
        serial = int(name[2:] or "0")
        subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", str(serial), "-o", os.path.join(folder, name + ".ogg"),
                        wav], check=True)
