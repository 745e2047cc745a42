"""The sound effects, one function per clip, each with its own seed."""
import math

from .dsp import (RATE, TAU, Rng, bandpass, contour, envelope, fade_out, formant_filter, formant_voice, frames, gain,
                  glottal, highpass, lowpass, mix, noise, seamless_loop, shaped, silence, sine, sweep, tone)

# Partials of a struck bell: (ratio, amplitude, decay multiplier).
BELL = ((0.5, 0.5, 0.4), (1.0, 1.0, 1.0), (1.19, 0.35, 1.4), (1.5, 0.3, 1.6), (2.0, 0.45, 2.0),
        (2.74, 0.25, 2.8), (3.76, 0.12, 3.6), (5.4, 0.06, 5.0))


def click():
    """The confirm click of every button: a short bright tick."""
    n = frames(0.04)
    return [math.sin(TAU * 2400 * i / RATE) * math.exp(-i / (0.006 * RATE)) for i in range(n)]


def school_chime():
    """The school chime: a four-note bell phrase, E5 C5 D5 G4, ringing out."""
    notes = (659.25, 523.25, 587.33, 392.0)
    parts = []
    for k, f in enumerate(notes):
        ring = tone(f, 2.6 - 0.3 * k + (0.9 if k == 3 else 0), BELL, decay=1.6)
        parts.append((0.55 * k, fade_out(shaped(ring, envelope(len(ring), 0.002, 0)), 0.4)))
    return mix(*parts)


def mission_fanfare():
    """Mission completed: a bright brass arpeggio C5 E5 G5 landing on a held C6."""
    brass = tuple((h, 1.0 / h ** 1.1, 0.6) for h in range(1, 9))
    steps = ((0.0, 523.25, 0.16), (0.13, 659.25, 0.16), (0.26, 783.99, 0.16), (0.39, 1046.5, 0.9))
    parts = []
    for start, f, length in steps:
        sig = tone(f, length + 0.25, brass, decay=2.5)
        env = envelope(len(sig), 0.012, 3.0, hold=length * 0.6)
        parts.append((start, shaped(sig, env)))
    return fade_out(mix(*parts), 0.15)


def whoosh(seconds, low, high, q, seed):
    """Air moved fast: band-passed noise sweeping low-high-low under a swell."""
    rng = Rng(seed)
    n = frames(seconds)
    centre = contour(n, ((0, low), (0.45, high), (1, low * 0.8)))
    sig = bandpass(noise(seconds, rng), centre, q)
    return shaped(sig, contour(n, ((0, 0), (0.45, 1), (1, 0))))


def swing():
    return whoosh(0.38, 350, 1900, 1.6, seed=1)


def arrow():
    """An arrow or knife in flight: a thin whistle falling in pitch over rushing air."""
    n = frames(0.55)
    rng = Rng(39)
    whistle = bandpass(noise(0.55, rng), sweep(n, 2600, 1300), 18)
    air = whoosh(0.55, 500, 2200, 1.2, seed=139)
    return shaped(mix(gain(whistle, 2.5), air), contour(n, ((0, 0), (0.15, 1), (0.7, 0.8), (1, 0))))


def gun_shot():
    """A gun shot: a hard crack, a low boom and a short rolling tail."""
    rng = Rng(2)
    n = frames(0.7)
    crack = shaped(highpass(noise(0.7, rng), 1500), envelope(n, 0.0005, 60))
    body = shaped(lowpass(noise(0.7, rng), sweep(n, 3000, 200)), envelope(n, 0.001, 9))
    boom = shaped(sine(sweep(n, 140, 45, 0.5)), envelope(n, 0.002, 14))
    return mix(gain(crack, 0.8), body, gain(boom, 0.9))


def explosion():
    """An explosion: a blast whose brightness falls away into a long rumble and a sub-bass thump."""
    rng = Rng(34)
    n = frames(2.6)
    blast = shaped(lowpass(noise(2.6, rng), sweep(n, 5000, 120, 0.4)), envelope(n, 0.004, 1.6))
    rumble = shaped(lowpass(lowpass(noise(2.6, rng), 180), 180), envelope(n, 0.05, 1.1))
    thump = shaped(sine(sweep(n, 70, 28, 0.5)), envelope(n, 0.003, 3.5))
    crackle = [v if rng.uniform() < 0.004 else 0.0 for v in noise(2.6, rng)]
    crackle = shaped(highpass(crackle, 1200), envelope(n, 0.2, 2.0))
    return fade_out(mix(blast, gain(rumble, 6.0), gain(thump, 1.2), gain(crackle, 1.5)), 0.3)


def cry(f0_points, vowels, scale, seconds, seed, jitter=0.012, breath=0.06):
    """A voiced cry: pitch contour and vowel glide through the formant voice, swelling in and dying away."""
    n = frames(seconds)
    f0s = contour(n, f0_points)
    # A little vibrato that grows as the voice strains.
    f0s = [f * (1 + 0.02 * (i / n) * math.sin(TAU * 6.0 * i / RATE)) for i, f in enumerate(f0s)]
    voice = formant_voice(f0s, vowels, Rng(seed), scale, jitter, breath)
    env = contour(n, ((0, 0), (0.06, 1), (0.55, 0.85), (1, 0)))
    return shaped(voice, env)


def female_cry_a():
    return cry(((0, 420), (0.15, 640), (0.5, 560), (1, 300)), ("a", "a", "o"), 1.2, 1.1, seed=3)


def female_cry_b():
    return cry(((0, 500), (0.1, 700), (0.35, 690), (0.7, 520), (1, 360)), ("e", "a", "uh"), 1.22, 0.95, seed=4)


def male_cry():
    return cry(((0, 150), (0.15, 230), (0.5, 190), (1, 95)), ("a", "uh", "o"), 1.0, 1.05, seed=28, jitter=0.02)


def zombie_voice(seconds, f0_points, vowels, seed):
    """A zombie's throat: a low, rough, breathy voice with a growl beating under it."""
    n = frames(seconds)
    rng = Rng(seed)
    f0s = contour(n, f0_points)
    wobble = lowpass(noise(seconds, rng), 4)
    f0s = [f * (1 + 3.0 * w) for f, w in zip(f0s, wobble)]
    voice = formant_voice(f0s, vowels, rng, 0.9, jitter=0.08, breath=0.25)
    growl = [1 + 0.6 * math.sin(TAU * 23 * i / RATE) for i in range(n)]
    return shaped(voice, growl)


def zombie_groan():
    sig = zombie_voice(1.0, ((0, 85), (0.3, 105), (1, 60)), ("uh", "a", "o"), seed=5)
    return shaped(sig, contour(len(sig), ((0, 0), (0.1, 1), (0.6, 0.9), (1, 0))))


def zombie_moan():
    """Zombies moaning: two long, drawn-out voices overlapping."""
    first = zombie_voice(2.0, ((0, 70), (0.4, 90), (1, 65)), ("u", "o", "a", "uh"), seed=21)
    second = zombie_voice(1.8, ((0, 95), (0.5, 80), (1, 58)), ("o", "uh", "u"), seed=121)
    first = shaped(first, contour(len(first), ((0, 0), (0.2, 1), (0.8, 0.8), (1, 0))))
    second = shaped(second, contour(len(second), ((0, 0), (0.25, 1), (0.7, 0.7), (1, 0))))
    return mix(first, (0.7, gain(second, 0.8)))


def squelch(rng, seconds, centre):
    """One wet sound: a burst of noise through a falling resonance."""
    n = frames(seconds)
    sig = bandpass(noise(seconds, rng), sweep(n, centre, centre * 0.45), 5)
    return shaped(sig, envelope(n, 0.004, 22))


def zombie_feeding():
    """A zombie feeding: wet tearing and chewing under low grunts."""
    rng = Rng(15)
    parts = []
    t = 0.0
    for k in range(9):
        parts.append((t, gain(squelch(rng, 0.18, rng.uniform(500, 1400)), rng.uniform(0.6, 1.0))))
        t += rng.uniform(0.08, 0.2)
    grunt = zombie_voice(1.4, ((0, 75), (1, 65)), ("uh", "u", "uh"), seed=115)
    grunt = shaped(grunt, contour(len(grunt), ((0, 0), (0.2, 0.5), (0.5, 0.2), (0.75, 0.5), (1, 0))))
    return mix(*parts, gain(grunt, 0.5))


def blood_splash():
    """Blood splashing: a wet slap followed by droplets."""
    rng = Rng(6)
    n = frames(0.55)
    slap = shaped(lowpass(noise(0.55, rng), 1800), envelope(n, 0.002, 25))
    parts = [slap]
    for k in range(6):
        f = rng.uniform(700, 1600)
        length = frames(0.05)
        drop = shaped(sine(sweep(length, f, f * 1.8)), envelope(length, 0.002, 70))
        parts.append((0.06 + 0.07 * k + rng.uniform(0, 0.03), gain(drop, rng.uniform(0.2, 0.45))))
    parts.append(gain(squelch(rng, 0.3, 900), 0.8))
    return mix(*parts)


def metal_click(rng, seconds=0.06, centre=3200):
    """A small metal part snapping home."""
    n = frames(seconds)
    sig = bandpass(noise(seconds, rng), centre, 8)
    ring = tone(centre * 1.37, seconds, ((1, 0.4), (2.3, 0.2)), decay=60)
    return shaped(mix(sig, ring), envelope(n, 0.0005, 90))


def reload():
    """A reload: the magazine out, in, then the slide racked."""
    rng = Rng(9)
    return mix(gain(metal_click(rng, 0.06, 2200), 0.6), (0.14, metal_click(rng, 0.07, 2600)),
               (0.32, metal_click(rng, 0.05, 3800)), (0.38, gain(metal_click(rng, 0.08, 3000), 0.9)))


def coin():
    """Money picked up: two quick bright notes, B5 then E6."""
    partials = ((1, 1.0), (2, 0.3), (3, 0.15))
    first = shaped(tone(987.77, 0.09, partials), envelope(frames(0.09), 0.002, 8))
    second = shaped(tone(1318.5, 0.4, partials), envelope(frames(0.4), 0.002, 9))
    return mix(first, (0.08, second))


def till():
    """The shop till: a bell ring over the drawer sliding out."""
    rng = Rng(11)
    ring = tone(2093, 1.1, ((1, 1.0), (2.76, 0.4, 1.5), (5.4, 0.2, 2.5)), decay=3.0)
    drawer = shaped(bandpass(noise(0.35, rng), 900, 1.5), contour(frames(0.35), ((0, 0), (0.2, 1), (0.9, 0.5), (1, 0))))
    rattle = [v if rng.uniform() < 0.02 else 0.0 for v in noise(0.35, rng)]
    stop = metal_click(rng, 0.08, 1600)
    return mix(gain(ring, 0.7), (0.05, gain(drawer, 0.5)), (0.05, gain(highpass(rattle, 2000), 0.8)), (0.4, stop))


def toilet_flush():
    """A toilet flush: the lever, a rush of water swirling, then draining gurgles."""
    rng = Rng(12)
    seconds = 2.8
    n = frames(seconds)
    lever = metal_click(rng, 0.06, 1400)
    rush = lowpass(noise(seconds, rng), contour(n, ((0, 600), (0.2, 2500), (1, 700))))
    swirl = [1 + 0.5 * math.sin(TAU * (3 + 2 * i / n) * i / RATE) for i in range(n)]
    water = shaped(shaped(rush, swirl), contour(n, ((0, 0), (0.12, 1), (0.55, 0.8), (1, 0))))
    parts = [(0.05, water), gain(lever, 0.6)]
    for k in range(7):
        f = rng.uniform(250, 500)
        length = frames(0.12)
        glug = shaped(sine(sweep(length, f, f * 0.6)), envelope(length, 0.01, 25))
        parts.append((1.6 + 0.15 * k + rng.uniform(0, 0.05), gain(glug, 0.15)))
    return mix(*parts)


def footstep(rng, weight):
    """One footfall on a hard floor: a heel thud and the grit of the sole."""
    n = frames(0.12)
    thud = shaped(sine(sweep(n, 110 + 30 * weight, 55)), envelope(n, 0.002, 45))
    grit = shaped(lowpass(highpass(noise(0.12, rng), 300), 2500 + 1500 * weight), envelope(n, 0.001, 60))
    scuff = shaped(bandpass(noise(0.12, rng), 1800, 2), envelope(n, 0.02, 40))
    return mix(gain(thud, 0.8 * weight), gain(grit, 0.7), gain(scuff, 0.3))


def steps_loop(interval, count, weight, seed):
    """Footsteps at a steady pace, left and right told apart, looping without a click."""
    rng = Rng(seed)
    length = frames(interval * count)
    parts = []
    for k in range(count + 1):  # the extra step is the overhang that closes the loop
        level = (0.85 if k % 2 else 1.0) * rng.uniform(0.9, 1.0)
        parts.append((0.03 + interval * k + rng.uniform(-0.01, 0.01), gain(footstep(rng, weight), level)))
    take = mix(*parts) + silence(0.05)
    return seamless_loop(take[:length + frames(0.04)], length)


def running_steps():
    return steps_loop(0.3, 4, 1.0, seed=14)


def walking_steps():
    return steps_loop(0.5, 4, 0.6, seed=31)


def engine_loop(firing, seconds, harmonics, rough, seed):
    """An engine idling: firing pulses whose harmonics ride a little rough noise, looping without a click."""
    rng = Rng(seed)
    length = frames(seconds)
    n = length + frames(0.08)
    jitter = lowpass(noise(n / RATE, rng), 12)
    f = [firing * (1 + 0.8 * j) for j in jitter]
    out = [0.0] * n
    for h, amp in harmonics:
        p = 0.0
        for i in range(n):
            out[i] += amp * math.sin(p)
            p += TAU * f[i] * h / RATE
    chug = [1 + 0.35 * math.sin(TAU * firing / 4 * i / RATE) for i in range(n)]
    grit = lowpass(noise(n / RATE, rng), 900)
    sig = [o * c + rough * g * c for o, c, g in zip(out, chug, grit)]
    return seamless_loop(sig, length)


def car_engine():
    return engine_loop(42, 1.2, ((1, 1.0), (2, 0.7), (3, 0.45), (4, 0.3), (6, 0.15), (8, 0.08)), 1.5, seed=25)


def motorbike_engine():
    return engine_loop(78, 1.0, ((1, 1.0), (3, 0.6), (5, 0.4), (7, 0.25), (9, 0.15), (11, 0.1)), 1.2, seed=35)


def goat():
    """The goat's bleat: a nasal 'meh' shaking in a fast tremolo."""
    n = frames(0.9)
    f0s = contour(n, ((0, 430), (0.2, 520), (1, 440)))
    f0s = [f * (1 + 0.06 * math.sin(TAU * 7.5 * i / RATE)) for i, f in enumerate(f0s)]
    voice = formant_voice(f0s, ("i", "e", "e", "a"), Rng(16), 1.3, jitter=0.03, breath=0.08)
    tremolo = [0.65 + 0.35 * math.sin(TAU * 7.5 * i / RATE) for i in range(n)]
    return shaped(shaped(voice, tremolo), contour(n, ((0, 0), (0.08, 1), (0.8, 0.8), (1, 0))))


def mew():
    """The cat's mew: a short rising and falling 'mi-aow' with a bright, thin voice."""
    n = frames(0.55)
    f0s = contour(n, ((0, 700), (0.3, 980), (1, 620)))
    voice = formant_voice(f0s, ("i", "e", "a", "o"), Rng(26), 1.9, jitter=0.02, breath=0.1)
    return shaped(voice, contour(n, ((0, 0), (0.06, 1), (0.6, 0.85), (1, 0))))


def gulp(rng):
    n = frames(0.16)
    f = rng.uniform(260, 340)
    body = shaped(sine(sweep(n, f, f * 0.5)), envelope(n, 0.01, 18))
    wet = shaped(bandpass(noise(0.16, rng), 700, 3), envelope(n, 0.005, 30))
    return mix(body, gain(wet, 0.5))


def drink():
    """A drink taken: three gulps and a breath out."""
    rng = Rng(23)
    sigh = shaped(bandpass(noise(0.3, rng), 1200, 1), contour(frames(0.3), ((0, 0), (0.3, 1), (1, 0))))
    return mix(gulp(rng), (0.3, gulp(rng)), (0.6, gulp(rng)), (0.85, gain(sigh, 0.3)))


def crunch(rng, seconds):
    n = frames(seconds)
    grains = [v if rng.uniform() < 0.15 else 0.0 for v in noise(seconds, rng)]
    return shaped(bandpass(grains, rng.uniform(2500, 4000), 1.2), envelope(n, 0.003, 14))


def eat():
    """Food eaten: three crisp bites."""
    rng = Rng(24)
    return mix(crunch(rng, 0.25), (0.32, crunch(rng, 0.22)), (0.62, gain(crunch(rng, 0.25), 0.8)))


def thud():
    """A bat, fist or foot meeting a ball or a body: a dull low punch."""
    rng = Rng(27)
    n = frames(0.3)
    body = shaped(sine(sweep(n, 150, 50, 0.6)), envelope(n, 0.001, 18))
    slap = shaped(lowpass(noise(0.3, rng), 1100), envelope(n, 0.0005, 45))
    return mix(body, gain(slap, 0.7))


def bullet_hit():
    """A weapon or bullet striking home: a sharp crack and a heavy smack."""
    rng = Rng(42)
    n = frames(0.32)
    crack = shaped(highpass(noise(0.32, rng), 2500), envelope(n, 0.0003, 110))
    smack = shaped(bandpass(noise(0.32, rng), 1300, 1.5), envelope(n, 0.001, 30))
    thump = shaped(sine(sweep(n, 220, 70, 0.5)), envelope(n, 0.001, 25))
    return mix(crack, gain(smack, 0.8), gain(thump, 0.6))


def spray():
    """A spray can: the ball rattles twice, then a steady hiss."""
    rng = Rng(33)
    n = frames(0.9)
    hiss = shaped(highpass(highpass(noise(0.9, rng), 3000), 3000), contour(n, ((0, 0), (0.05, 1), (0.9, 0.9), (1, 0))))
    rattle = mix(metal_click(rng, 0.04, 4200), (0.09, metal_click(rng, 0.04, 3900)))
    return mix(gain(rattle, 0.5), (0.2, hiss))


def gravel():
    """Gravel poured: a dense shower of small stones thinning out."""
    rng = Rng(36)
    seconds = 1.3
    n = frames(seconds)
    density = contour(n, ((0, 0.02), (0.15, 0.12), (0.7, 0.06), (1, 0.0)))
    grains = [v * rng.uniform(0.3, 1.0) if rng.uniform() < d else 0.0 for v, d in zip(noise(seconds, rng), density)]
    stones = bandpass(grains, 1800, 1.5)
    rumble = shaped(lowpass(noise(seconds, rng), 300), contour(n, ((0, 0), (0.2, 1), (1, 0))))
    return mix(stones, gain(rumble, 0.15))


def shutter():
    """A camera shutter: the mirror flipping up and the curtain snapping shut."""
    rng = Rng(38)
    return mix(metal_click(rng, 0.05, 2400), (0.012, gain(bandpass(noise(0.03, rng), 900, 2), 0.5)),
               (0.09, gain(metal_click(rng, 0.06, 1900), 0.85)))


def stove():
    """A gas stove lit: igniter ticks, a soft whump, then the flame's steady hiss."""
    rng = Rng(41)
    seconds = 1.6
    n = frames(seconds)
    ticks = mix(metal_click(rng, 0.03, 3500), (0.12, metal_click(rng, 0.03, 3500)), (0.24, metal_click(rng, 0.03, 3500)))
    whump = shaped(lowpass(noise(0.4, rng), 400), envelope(frames(0.4), 0.02, 9))
    flame = shaped(bandpass(noise(seconds, rng), 2500, 0.7), contour(n, ((0, 0), (0.1, 0.7), (0.85, 0.6), (1, 0))))
    return mix(gain(ticks, 0.5), (0.3, gain(whump, 1.2)), (0.3, gain(flame, 0.5)))


def cheer():
    """A home-run crowd: many voices shouting over a burst of applause."""
    rng = Rng(40)
    seconds = 2.6
    n = frames(seconds)
    # Voices share a throat in small groups, each group its own size and vowels, so no one resonance rings out.
    groups = (("a", "e"), ("uh", "a"), ("e", "a"), ("o", "a"), ("a", "o"), ("e", "i"), ("uh", "e"), ("a", "uh"))
    crowd = [0.0] * n
    for g, vowels in enumerate(groups):
        source = [0.0] * n
        for k in range(3):
            base = rng.uniform(160, 420)
            start = frames(rng.uniform(0.0, 0.3))
            f0s = contour(n - start, ((0, base), (0.2, base * 1.3), (1, base * 0.95)))
            for i, v in enumerate(glottal(f0s, rng, jitter=0.03, breath=0.15)):
                source[start + i] += v
        for i, v in enumerate(formant_filter(source, vowels, 0.95 + 0.05 * g)):
            crowd[i] += v
    crowd = shaped(crowd, contour(n, ((0, 0), (0.12, 1), (0.6, 0.8), (1, 0))))
    claps = [v if rng.uniform() < 0.03 else 0.0 for v in noise(seconds, rng)]
    claps = shaped(bandpass(claps, 1500, 0.8), contour(n, ((0, 0), (0.1, 1), (0.7, 0.7), (1, 0))))
    return mix(crowd, gain(claps, 6.0))


def thunder():
    """A thunderclap: a sharp crack overhead, then a long rolling rumble that swells and dies away."""
    rng = Rng(51)
    seconds = 4.0
    n = frames(seconds)
    crack = shaped(highpass(noise(0.5, rng), 900), envelope(frames(0.5), 0.002, 14))
    roll = shaped(lowpass(lowpass(noise(seconds, rng), 220), 160),
                  contour(n, ((0, 0), (0.05, 0.7), (0.2, 1.0), (0.35, 0.6), (0.5, 0.85), (1, 0))))
    return mix(gain(crack, 0.7), gain(roll, 7.0))


def firework_launch():
    """A firework going up: a rising whistle over the hiss of its fuse."""
    rng = Rng(52)
    seconds = 1.2
    n = frames(seconds)
    whistle = shaped(sine(sweep(n, 900, 2600, 0.7)), contour(n, ((0, 0), (0.1, 0.5), (0.8, 0.4), (1, 0))))
    hiss = shaped(highpass(noise(seconds, rng), 3000), contour(n, ((0, 0), (0.05, 0.4), (1, 0))))
    return mix(gain(whistle, 0.35), gain(hiss, 0.5))


def firework_crackle():
    """A firework's crackle: a quick spray of tiny sparks popping."""
    rng = Rng(53)
    seconds = 0.8
    pops = [v if rng.uniform() < 0.01 else 0.0 for v in noise(seconds, rng)]
    return shaped(highpass(pops, 1800), envelope(frames(seconds), 0.005, 4))


def finished(name):
    """The clip as it is written: one-shots end in a short fade, so nothing stops mid-ring."""
    sig = EFFECTS[name]()
    return sig if name in LOOPS else fade_out(sig, 0.015)


LOOPS = {"se14", "se31", "se25", "se35"}
# Clip name -> its maker; each is played where the game manager's sound table says.
EFFECTS = {
    "se": school_chime,
    "thunder": thunder,
    "fireworkLaunch": firework_launch,
    "fireworkCrackle": firework_crackle,
    "se1": swing,
    "se2": gun_shot,
    "se3": female_cry_a,
    "se4": female_cry_b,
    "se5": zombie_groan,
    "se6": blood_splash,
    "se9": reload,
    "se10": coin,
    "se11": till,
    "se12": toilet_flush,
    "se14": running_steps,
    "se15": zombie_feeding,
    "se16": goat,
    "se21": zombie_moan,
    "se22": click,
    "se23": drink,
    "se24": eat,
    "se25": car_engine,
    "se26": mew,
    "se27": thud,
    "se28": male_cry,
    "se29": mission_fanfare,
    "se31": walking_steps,
    "se33": spray,
    "se34": explosion,
    "se35": motorbike_engine,
    "se36": gravel,
    "se38": shutter,
    "se39": arrow,
    "se40": cheer,
    "se41": stove,
    "se42": bullet_hit,
}
