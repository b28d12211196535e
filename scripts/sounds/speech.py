"""Spoken lines through espeak-ng, cleaned up and (for the mission's radio) band-limited."""
import os
import shutil
import subprocess
import tempfile

from synth import (biquad, decay, drive, fade, gain, highpass, mix, noise, normalize, read,
                   trim, RATE)


def espeak_available():
    return shutil.which("espeak-ng") is not None


def radio(x, rng):
    """A field radio: 350-3200 Hz, a little overdriven, with a squelch burst at each end."""
    band = biquad(biquad(highpass(x, 250), "high", 350), "low", 3200)
    band = drive(normalize(band, 1.0), 1.8)
    squelch = decay(highpass(noise(0.05, rng), 1500), 0.015)
    length = len(band) / RATE + 0.16
    return mix(length, (0, gain(squelch, 0.25)), (0.06, band),
               (0.08 + len(band) / RATE, gain(squelch, 0.2)))


def speak(text, voice, words_per_minute, pitch, use_radio, rng):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "line.wav")
        subprocess.run(["espeak-ng", "-v", voice, "-s", str(words_per_minute), "-p", str(pitch),
                        "-w", path, text], check=True, stdout=subprocess.DEVNULL)
        x = trim(read(path))
    if use_radio:
        x = radio(x, rng)
    return normalize(fade(x, 0.005, 0.03), 0.85)
