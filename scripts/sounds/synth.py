"""Small sound synthesis kit on plain Python lists: oscillators, noise, filters, envelopes.

Signals are lists of floats in -1..1 at RATE frames per second, mono. Everything random takes
a random.Random so that each sound is made the same way every time.
"""
import math
import wave

RATE = 22050  # frames per second of every game sound
TAU = 2.0 * math.pi


def frames(seconds):
    return max(0, int(round(seconds * RATE)))


def silence(seconds):
    return [0.0] * frames(seconds)


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(frames(seconds))]


def tone(freq, seconds, wave_shape="sine", phase=0.0):
    """A tone whose frequency may be a number or a function of time in seconds (Hz)."""
    out = []
    p = phase
    f_of = freq if callable(freq) else (lambda t: freq)
    for i in range(frames(seconds)):
        f = f_of(i / RATE)
        if wave_shape == "sine":
            out.append(math.sin(p))
        elif wave_shape == "square":
            out.append(1.0 if math.sin(p) >= 0 else -1.0)
        elif wave_shape == "saw":
            out.append(2.0 * ((p / TAU) % 1.0) - 1.0)
        elif wave_shape == "triangle":
            x = (p / TAU) % 1.0
            out.append(4.0 * x - 1.0 if x < 0.5 else 3.0 - 4.0 * x)
        p += TAU * f / RATE
    return out


def sweep(f0, f1, seconds, wave_shape="sine", exponential=True):
    """A tone gliding from f0 to f1 Hz over its length."""
    if exponential and f0 > 0 and f1 > 0:
        ratio = f1 / f0
        return tone(lambda t: f0 * ratio ** min(1.0, t / seconds), seconds, wave_shape)
    return tone(lambda t: f0 + (f1 - f0) * min(1.0, t / seconds), seconds, wave_shape)


def decay(x, tau, attack=0.0):
    """Exponential decay with time constant tau seconds, after a linear attack."""
    a = frames(attack)
    out = []
    for i, v in enumerate(x):
        if i < a:
            out.append(v * i / a)
        else:
            out.append(v * math.exp(-(i - a) / (tau * RATE)))
    return out


def bell(x, peak=0.5):
    """Rises to full at `peak` (fraction of the length) and falls back: a whoosh envelope."""
    n = len(x)
    out = []
    for i, v in enumerate(x):
        t = i / max(1, n - 1)
        e = t / peak if t < peak else (1.0 - t) / (1.0 - peak)
        out.append(v * math.sin(0.5 * math.pi * max(0.0, min(1.0, e))) ** 2)
    return out


def fade(x, fade_in=0.002, fade_out=0.01):
    """Short linear fades at both ends so no sound starts or ends on a click."""
    out = list(x)
    n = len(out)
    a, b = min(frames(fade_in), n), min(frames(fade_out), n)
    for i in range(a):
        out[i] *= i / a
    for i in range(b):
        out[n - 1 - i] *= i / b
    return out


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff in Hz, or a function of time for a moving cutoff."""
    out = []
    y = 0.0
    c_of = cutoff if callable(cutoff) else None
    k = 1.0 - math.exp(-TAU * (cutoff if not c_of else 1000.0) / RATE)
    for i, v in enumerate(x):
        if c_of:
            k = 1.0 - math.exp(-TAU * c_of(i / RATE) / RATE)
        y += k * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def biquad(x, kind, freq, q=0.707):
    """Second-order filter (low, high or band pass, constant peak gain); freq in Hz."""
    w = TAU * min(freq, RATE * 0.45) / RATE
    alpha = math.sin(w) / (2.0 * q)
    cw = math.cos(w)
    if kind == "low":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "high":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    else:
        b0, b1, b2 = alpha, 0.0, -alpha
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for v in x:
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out.append(y)
    return out


def bandpass(x, freq, q=2.0):
    return biquad(x, "band", freq, q)


def moving_bandpass(x, freq_of, q=1.5, step=32):
    """Band-pass whose centre (a function of time, Hz) moves; coefficients follow every step
    frames while the filter keeps its state, so the sweep is smooth."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for start in range(0, len(x), step):
        w = TAU * min(freq_of(start / RATE), RATE * 0.45) / RATE
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1 + alpha
        b0, b2, a1, a2 = alpha / a0, -alpha / a0, -2 * math.cos(w) / a0, (1 - alpha) / a0
        for v in x[start:start + step]:
            y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, v, y1, y
            out.append(y)
    return out


def resonance(freqs, seconds, tau, rng=None, amps=None):
    """A struck object: decaying partials (Hz) with slightly random phases."""
    out = [0.0] * frames(seconds)
    for j, f in enumerate(freqs):
        amp = amps[j] if amps else 1.0 / (j + 1)
        phase = rng.uniform(0, TAU) if rng else 0.0
        t_j = tau * (1.0 - 0.15 * j)
        for i in range(len(out)):
            out[i] += amp * math.sin(phase + TAU * f * i / RATE) * math.exp(-i / (t_j * RATE))
    return out


def gain(x, g):
    return [v * g for v in x]


def mix(length_seconds, *parts):
    """Sums (offset seconds, signal) parts into a signal of the given length."""
    out = [0.0] * frames(length_seconds)
    for offset, sig in parts:
        start = frames(offset)
        for i, v in enumerate(sig):
            j = start + i
            if j >= len(out):
                break
            out[j] += v
    return out


def mix_looped(length_seconds, *parts):
    """As mix, but what runs past the end wraps to the start: a seamless loop."""
    out = [0.0] * frames(length_seconds)
    n = len(out)
    for offset, sig in parts:
        start = frames(offset)
        for i, v in enumerate(sig):
            out[(start + i) % n] += v
    return out


def drive(x, amount):
    """Soft saturation: louder and rougher as amount grows above 1."""
    norm = math.tanh(amount)
    return [math.tanh(v * amount) / norm for v in x]


def normalize(x, peak):
    top = max((abs(v) for v in x), default=0.0)
    return gain(x, peak / top) if top > 0 else list(x)


def trim(x, threshold=0.01, keep=0.02):
    """Cuts leading and trailing near-silence, keeping `keep` seconds around the sound."""
    idx = [i for i, v in enumerate(x) if abs(v) > threshold]
    if not idx:
        return x
    k = frames(keep)
    return x[max(0, idx[0] - k): min(len(x), idx[-1] + k)]


def read(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise ValueError(f"{path}: expected 16-bit mono")
        raw = w.readframes(w.getnframes())
        rate = w.getframerate()
    data = [int.from_bytes(raw[i:i + 2], "little", signed=True) / 32768.0
            for i in range(0, len(raw), 2)]
    if rate != RATE:
        data = resample(data, rate)
    return data


def resample(x, rate):
    ratio = rate / RATE
    n = int(len(x) / ratio)
    out = []
    for i in range(n):
        p = i * ratio
        j = int(p)
        f = p - j
        a = x[j]
        b = x[j + 1] if j + 1 < len(x) else a
        out.append(a + (b - a) * f)
    return out


def write(path, x):
    data = bytearray()
    for v in x:
        s = int(round(max(-1.0, min(1.0, v)) * 32767.0))
        data += s.to_bytes(2, "little", signed=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data))


# Vowel formants (Hz) and their relative levels, for the synthetic voices.
VOWELS = {
    "ah": ((730, 1.0), (1090, 0.5), (2440, 0.25)),
    "uh": ((640, 1.0), (1190, 0.45), (2390, 0.2)),
    "eh": ((530, 1.0), (1840, 0.4), (2480, 0.25)),
    "oh": ((570, 1.0), (840, 0.6), (2410, 0.15)),
    "oo": ((300, 1.0), (870, 0.3), (2240, 0.1)),
}


def voice(pitch, seconds, vowel, rng, breath=0.15, jitter=0.02, formant_shift=1.0):
    """A sung vowel: a buzzing glottal source (pitch in Hz or a function of time) through the
    vowel's formant filters, with some breath noise. Used for grunts, cries and groans."""
    n = frames(seconds)
    p_of = pitch if callable(pitch) else (lambda t: pitch)
    src = []
    phase = 0.0
    wobble = 0.0
    for i in range(n):
        t = i / RATE
        wobble += (rng.uniform(-1, 1) - wobble) * 0.01
        f = p_of(t) * (1.0 + jitter * wobble * 8.0)
        phase = (phase + f / RATE) % 1.0
        pulse = (1.0 - 2.0 * phase) ** 3  # a saw with its energy pulled into the closure
        src.append(pulse + breath * rng.uniform(-1, 1))
    out = [0.0] * n
    for freq, level in VOWELS[vowel]:
        band = bandpass(src, freq * formant_shift, q=6.0)
        for i in range(n):
            out[i] += level * band[i]
    return out
