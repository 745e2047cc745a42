"""The game's sounds, made from code: effects (effects.py, standard library
only) and background music (music.py, composed as MIDI and rendered with
FluidSynth at generation time). tools/gen_audio.py is the entry point."""
