#!/usr/bin/env python3
"""Builds the game's sounds from code, so every run writes the same bytes:

    python3 tools/gen_audio.py                 # effects and music into assets/audio
    python3 tools/gen_audio.py --effects       # effects only (standard library)
    python3 tools/gen_audio.py --music se37    # one music track
    python3 tools/gen_audio.py --out DIR ...   # somewhere else

Effects are 16-bit mono WAV at 22,050 Hz. Music is composed here as MIDI and
rendered with FluidSynth and the General MIDI sound font into Ogg Vorbis; that
needs `apt-get install fluidsynth fluid-soundfont-gm vorbis-tools` at
generation time only (the game reads the committed .ogg files).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from audio import dsp, effects, music  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=OUT, help="folder to write the clips to")
    parser.add_argument("--effects", nargs="*", metavar="CLIP", help="effects only (all when no clip is named)")
    parser.add_argument("--music", nargs="*", metavar="CLIP", help="music only (all when no track is named)")
    args = parser.parse_args()
    everything = args.effects is None and args.music is None
    os.makedirs(args.out, exist_ok=True)
    if everything or args.effects is not None:
        for name in args.effects or effects.EFFECTS:
            dsp.write_effect(args.out, name, effects.finished(name))
    if everything or args.music is not None:
        missing = music.missing_tools()
        if missing:
            sys.exit("gen_audio: the music needs " + ", ".join(missing) +
                     " (apt-get install fluidsynth fluid-soundfont-gm vorbis-tools)")
        for name in args.music or music.TRACKS:
            music.render(args.out, name, music.TRACKS[name])


if __name__ == "__main__":
    main()
