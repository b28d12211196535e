"""Every game sound: its file name, what it is, who plays it, and how it is made.

SOUNDS lists (file, description, used by, maker). A maker takes a random.Random seeded from the
file name and returns a signal; spoken lines are made from text by espeak-ng (see speech.py).
"""
import math

from synth import (bandpass, bell, decay, drive, fade, frames, gain, highpass, lowpass, mix,
                   mix_looped, moving_bandpass, noise, normalize, resonance, sweep, tone, voice)

# ----------------------------------------------------------------------------------------------
# Interface


def btn_click(rng):
    tick = decay(tone(2000, 0.03), 0.004)
    snap = decay(bandpass(noise(0.03, rng), 3500, 1.5), 0.003)
    return normalize(fade(mix(0.045, (0, tick), (0, gain(snap, 0.6)))), 0.5)


def btn_start(rng):
    notes = [523.25, 659.25, 783.99, 1046.5]
    parts = []
    for k, f in enumerate(notes):
        body = [a + 0.3 * b for a, b in zip(tone(f, 0.5), tone(2 * f, 0.5))]
        parts.append((0.08 * k, decay(body, 0.12 + 0.06 * k, attack=0.004)))
    swish = bell(bandpass(noise(0.35, rng), 2500, 0.8), 0.8)
    parts.append((0.0, gain(swish, 0.15)))
    return normalize(fade(mix(0.75, *parts), fade_out=0.05), 0.6)


def coin(rng):
    def note(f, seconds, tau):
        body = [a + 0.33 * b for a, b in zip(tone(f, seconds), tone(3 * f, seconds))]
        return decay(body, tau, attack=0.002)

    return normalize(fade(mix(0.45, (0, note(987.77, 0.08, 0.2)),
                              (0.075, note(1318.5, 0.37, 0.12)))), 0.55)


def type_key(rng):
    # A keypad press: the key's plastic click, then its short confirmation beep.
    click = decay(bandpass(noise(0.02, rng), 3000, 1.2), 0.003)
    thock = decay(resonance([900, 1700], 0.03, 0.01, rng), 0.01)
    beep = decay(tone(1320, 0.06), 0.03, attack=0.003)
    return normalize(fade(mix(0.11, (0, click), (0, gain(thock, 0.4)), (0.012, gain(beep, 0.5)))),
                     0.6)


def hit_marker(rng):
    tick = decay(tone(3200, 0.05), 0.008)
    return normalize(fade(mix(0.06, (0, tick), (0, decay(highpass(noise(0.02, rng), 4000), 0.002)))),
                     0.5)


# ----------------------------------------------------------------------------------------------
# Guns: a sharp crack, the body of the blast, a low thump and a tail of the room answering.


def gunshot(rng, length, crack_hp, body_lp, body_tau, thump_from, thump_tau, tail_lp, tail_tau,
            tail_level, echo=0.0, action=0.0):
    crack = decay(highpass(noise(0.03, rng), crack_hp), 0.004)
    body = decay(lowpass(noise(length, rng), body_lp), body_tau, attack=0.001)
    thump = decay(sweep(thump_from, 40, 0.25), thump_tau, attack=0.001)
    tail = decay(lowpass(lowpass(noise(length, rng), tail_lp), tail_lp), tail_tau, attack=0.01)
    parts = [(0, crack), (0, gain(body, 1.2)), (0, gain(thump, 0.9)),
             (0.005, gain(tail, tail_level * 4))]
    if action:
        parts.append((action, gain(decay(resonance([2300, 3900], 0.05, 0.01, rng), 0.01), 0.15)))
    sig = mix(length, *parts)
    if echo:
        sig = mix(length, (0, sig), (echo, gain(lowpass(sig, 1500), 0.3)))
    return normalize(fade(drive(normalize(sig, 1.0), 2.0), fade_out=0.04), 0.95)


def gun_pistol(rng):
    return gunshot(rng, 0.4, 1800, 3500, 0.025, 180, 0.03, 900, 0.08, 0.25)


def gun_smg(rng):
    return gunshot(rng, 0.28, 2500, 5000, 0.015, 220, 0.02, 1200, 0.05, 0.2, action=0.04)


def gun_rifle(rng):
    return gunshot(rng, 0.55, 2000, 4000, 0.03, 130, 0.04, 800, 0.12, 0.3, action=0.06)


def gun_shotgun(rng):
    return gunshot(rng, 0.8, 1200, 2500, 0.05, 90, 0.07, 600, 0.2, 0.45)


def gun_sniper(rng):
    return gunshot(rng, 1.3, 3000, 4500, 0.03, 110, 0.05, 700, 0.3, 0.35, echo=0.32)


def gun_machinegun(rng):
    return gunshot(rng, 0.33, 1600, 3000, 0.02, 100, 0.03, 800, 0.07, 0.25, action=0.05)


# ----------------------------------------------------------------------------------------------
# Weapon handling


def metal_click(rng, freqs, tau, length=0.06):
    ring = decay(resonance(freqs, length, tau, rng), tau)
    snap = decay(bandpass(noise(length, rng), freqs[0], 1.5), tau * 0.4)
    return mix(length, (0, ring), (0, snap))


def reload(rng):
    release = metal_click(rng, [2200, 3700, 5100], 0.012)
    slide = bell(bandpass(noise(0.1, rng), 1500, 1.5), 0.3)
    insert = mix(0.1, (0, decay(lowpass(noise(0.1, rng), 900), 0.02)),
                 (0, decay(resonance([420, 1100], 0.1, 0.03, rng), 0.03)),
                 (0.004, metal_click(rng, [2600, 4300], 0.01)))
    bolt = mix(0.12, (0, metal_click(rng, [1800, 3100], 0.015)),
               (0.07, metal_click(rng, [2400, 3800], 0.012)))
    sig = mix(0.75, (0, release), (0.17, gain(slide, 0.5)), (0.4, insert), (0.58, bolt))
    return normalize(fade(sig), 0.75)


def reload_shell(rng):
    sig = mix(0.22, (0, gain(bell(bandpass(noise(0.06, rng), 1200, 1.5), 0.6), 0.4)),
              (0.06, metal_click(rng, [1500, 2900], 0.02, 0.1)),
              (0.06, decay(lowpass(noise(0.08, rng), 700), 0.02)))
    return normalize(fade(sig), 0.7)


def empty_click(rng):
    return normalize(fade(mix(0.07, (0, metal_click(rng, [3100, 1250], 0.006, 0.07)))), 0.6)


def weapon_switch(rng):
    rustle = bell(bandpass(noise(0.3, rng), 800, 0.9), 0.4)
    sig = mix(0.4, (0, gain(rustle, 0.6)), (0.24, metal_click(rng, [1900, 3300], 0.012)),
              (0.3, metal_click(rng, [2500, 4100], 0.01)))
    return normalize(fade(sig), 0.65)


def zoom_in(rng):
    rustle = bell(bandpass(noise(0.18, rng), 1000, 0.9), 0.5)
    sig = mix(0.22, (0, gain(rustle, 0.5)), (0.12, metal_click(rng, [2800, 4700], 0.008)))
    return normalize(fade(sig), 0.5)


def whoosh(rng, seconds, f_lo, f_hi, q=1.5):
    """Air pushed past: noise in a band that glides from f_lo up to f_hi and back."""
    band = moving_bandpass(noise(seconds, rng),
                           lambda t: f_lo + (f_hi - f_lo) * math.sin(math.pi * t / seconds), q)
    return bell(band, 0.45)


def melee_swing(rng):
    return normalize(fade(whoosh(rng, 0.3, 500, 2600)), 0.7)


def grenade_throw(rng):
    pin = decay(resonance([4200, 6100, 7900], 0.15, 0.04, rng), 0.04)
    sig = mix(0.6, (0, gain(pin, 0.5)), (0.12, whoosh(rng, 0.45, 350, 1500)))
    return normalize(fade(sig), 0.7)


# ----------------------------------------------------------------------------------------------
# Explosions


def explosion(rng, length, rumble_lp, rumble_tau, boom_tau, crackles):
    blast = decay(lowpass(noise(0.08, rng), 6000), 0.015)
    rumble = decay(lowpass(lowpass(noise(length, rng), lambda t: rumble_lp / (1 + 4 * t)), 900),
                   rumble_tau, attack=0.008)
    boom = decay(sweep(70, 28, 0.9), boom_tau, attack=0.004)
    parts = [(0, blast), (0, gain(rumble, 3.0)), (0, gain(boom, 1.2))]
    for _ in range(crackles):
        at = rng.uniform(0.05, length * 0.6)
        pop = decay(highpass(noise(0.02, rng), 2500), 0.003)
        parts.append((at, gain(pop, rng.uniform(0.1, 0.35) * math.exp(-at / (length * 0.4)))))
    sig = mix(length, *parts)
    return normalize(fade(drive(normalize(sig, 1.0), 2.5), fade_out=0.3), 0.95)


def explosion_small(rng):
    return explosion(rng, 1.3, 2500, 0.25, 0.18, 10)


def explosion_large(rng):
    return explosion(rng, 2.8, 1800, 0.6, 0.4, 35)


# ----------------------------------------------------------------------------------------------
# Footsteps, landings and bullet impacts per surface tag


def step(rng, surface, heavy=False):
    k = 1.6 if heavy else 1.0
    length = 0.3 if heavy else 0.22
    if surface == "Wood":
        sig = mix(length, (0, decay(bandpass(noise(length, rng), 700, 1.2), 0.02 * k)),
                  (0, gain(decay(resonance([190, 420], length, 0.04 * k, rng), 0.04 * k), 0.7)))
    elif surface == "Metal":
        sig = mix(length, (0, decay(bandpass(noise(length, rng), 2000, 1.0), 0.01 * k)),
                  (0, gain(decay(resonance([610, 1470, 2330, 3710], length, 0.06 * k, rng),
                                 0.06 * k), 0.6)))
    elif surface == "Stone":
        sig = mix(length, (0, decay(bandpass(noise(length, rng), 2200, 1.2), 0.008 * k)),
                  (0, gain(decay(lowpass(noise(length, rng), 500), 0.02 * k), 1.5)))
    elif surface == "Dirt":
        grains = [(rng.uniform(0, 0.06 * k), gain(decay(bandpass(noise(0.03, rng), 1500, 1.0),
                                                        0.004), rng.uniform(0.2, 0.5)))
                  for _ in range(8)]
        sig = mix(length, (0, decay(lowpass(noise(length, rng), 600), 0.03 * k)), *grains)
    elif surface == "Water":
        drops = [(rng.uniform(0.01, 0.12 * k), gain(decay(sweep(rng.uniform(500, 900),
                                                                rng.uniform(1200, 2200), 0.04),
                                                          0.015), rng.uniform(0.1, 0.3)))
                 for _ in range(6)]
        sig = mix(length, (0, bell(bandpass(noise(length, rng), 2500, 0.8), 0.15)), *drops)
    elif surface == "Glass":
        shards = [(rng.uniform(0, 0.08 * k), gain(decay(tone(rng.uniform(3000, 6500), 0.05),
                                                        0.012), rng.uniform(0.1, 0.3)))
                  for _ in range(10)]
        sig = mix(length, (0, decay(bandpass(noise(length, rng), 3500, 1.0), 0.01 * k)),
                  (0, gain(decay(lowpass(noise(length, rng), 500), 0.02), 1.0)), *shards)
    elif surface == "Flesh":
        sig = mix(length, (0, decay(lowpass(noise(length, rng), 400), 0.04 * k)),
                  (0, gain(decay(sweep(160, 70, length), 0.04 * k), 0.6)),
                  (0.01, gain(bell(bandpass(noise(0.08, rng), 900, 2.0), 0.3), 0.3)))
    else:
        raise ValueError(surface)
    return normalize(fade(sig), 0.75 if heavy else 0.6)


def impact(rng, surface):
    length = 0.45
    crack = decay(highpass(noise(0.02, rng), 2000), 0.003)
    if surface == "Wood":
        body = mix(length, (0, decay(bandpass(noise(length, rng), 1100, 1.0), 0.03)),
                   (0, gain(decay(resonance([240, 510], length, 0.05, rng), 0.05), 0.8)),
                   (0.02, gain(decay(highpass(noise(0.1, rng), 3000), 0.02), 0.3)))
    elif surface == "Metal":
        ricochet = decay(sweep(3400, 1500, 0.35), 0.12, attack=0.005)
        body = mix(length, (0, gain(decay(resonance([870, 2120, 3360, 5050], length, 0.1, rng),
                                          0.1), 0.8)),
                   (0.03, gain(ricochet, 0.3)))
    elif surface == "Stone":
        chips = [(rng.uniform(0.01, 0.15), gain(decay(highpass(noise(0.02, rng), 3000), 0.004),
                                                rng.uniform(0.1, 0.3))) for _ in range(8)]
        body = mix(length, (0, decay(bandpass(noise(length, rng), 1800, 1.0), 0.015)),
                   (0, gain(decay(lowpass(noise(length, rng), 700), 0.04), 1.2)), *chips)
    elif surface == "Dirt":
        body = mix(length, (0, decay(lowpass(noise(length, rng), 500), 0.05)),
                   (0.01, gain(bell(bandpass(noise(0.2, rng), 1200, 0.8), 0.2), 0.3)))
    elif surface == "Water":
        drops = [(rng.uniform(0.02, 0.25), gain(decay(sweep(rng.uniform(400, 800),
                                                            rng.uniform(1000, 2000), 0.05),
                                                      0.02), rng.uniform(0.1, 0.25)))
                 for _ in range(10)]
        body = mix(length, (0, decay(sweep(600, 200, 0.15), 0.04)),
                   (0, bell(bandpass(noise(0.3, rng), 2800, 0.8), 0.1)), *drops)
    elif surface == "Glass":
        shards = [(rng.uniform(0.0, 0.3), gain(decay(tone(rng.uniform(2500, 7500), 0.08), 0.02),
                                               rng.uniform(0.1, 0.35))) for _ in range(30)]
        body = mix(length, (0, decay(highpass(noise(length, rng), 2500), 0.04)), *shards)
    elif surface == "Flesh":
        body = mix(length, (0, decay(lowpass(noise(length, rng), 600), 0.03)),
                   (0, gain(decay(sweep(200, 60, 0.2), 0.05), 0.8)),
                   (0.005, gain(bell(bandpass(noise(0.12, rng), 1300, 2.5), 0.2), 0.4)))
    else:
        raise ValueError(surface)
    return normalize(fade(mix(length, (0, gain(crack, 0.5)), (0, body)), fade_out=0.05), 0.8)


def impact_default(rng):
    # An unknown surface: a plain dull knock with a short crack, neither ringing nor splintering.
    length = 0.35
    crack = decay(highpass(noise(0.015, rng), 2500), 0.003)
    body = mix(length, (0, decay(bandpass(noise(length, rng), 900, 1.2), 0.025)),
               (0, gain(decay(lowpass(noise(length, rng), 350), 0.04), 0.9)))
    return normalize(fade(mix(length, (0, gain(crack, 0.4)), (0, body)), fade_out=0.05), 0.75)


def melee_hit(rng, surface):
    # A blow lands: a heavy low thump with the surface's colour on top, no bullet crack.
    length = 0.4
    thump = decay(sweep(140, 60, 0.2), 0.05, attack=0.002)
    if surface == "Metal":
        colour = gain(decay(resonance([520, 1310, 2270], length, 0.12, rng), 0.12), 0.7)
    elif surface == "Wood":
        colour = gain(decay(resonance([180, 390], length, 0.06, rng), 0.06), 0.9)
    elif surface == "Stone":
        colour = gain(decay(bandpass(noise(length, rng), 1600, 1.0), 0.02), 0.8)
    elif surface == "Flesh":
        colour = gain(bell(bandpass(noise(0.15, rng), 700, 2.0), 0.25), 0.6)
    else:
        colour = gain(decay(lowpass(noise(length, rng), 700), 0.04), 0.8)
    return normalize(fade(mix(length, (0, thump), (0.003, colour)), fade_out=0.05), 0.8)


def break_wood(rng):
    # Planks giving way: a crack, then splinters and boards knocking as they fall.
    cracks = [(rng.uniform(0.0, 0.08), gain(decay(bandpass(noise(0.06, rng), 1400, 1.0), 0.012),
                                            rng.uniform(0.5, 1.0))) for _ in range(5)]
    knocks = [(rng.uniform(0.12, 0.7), gain(decay(resonance([rng.uniform(170, 320)], 0.15, 0.04,
                                                            rng), 0.04), rng.uniform(0.2, 0.5)))
              for _ in range(7)]
    sig = mix(0.9, (0, decay(lowpass(noise(0.9, rng), 900), 0.08)), *cracks, *knocks)
    return normalize(fade(sig, fade_out=0.1), 0.85)


def shatter(rng, seconds, shards, f_lo, f_hi, body_hp):
    bits = [(rng.uniform(0.0, seconds * 0.7), gain(decay(tone(rng.uniform(f_lo, f_hi), 0.09), 0.02),
                                                   rng.uniform(0.08, 0.3))) for _ in range(shards)]
    sig = mix(seconds, (0, decay(highpass(noise(seconds, rng), body_hp), 0.05)), *bits)
    return normalize(fade(sig, fade_out=0.1), 0.8)


def break_glass(rng):
    return shatter(rng, 0.9, 45, 2500, 8000, 2500)


def break_bottle(rng):
    # A smaller pane: one bright pop and fewer, higher shards.
    pop = decay(bandpass(noise(0.03, rng), 3000, 1.5), 0.006)
    return normalize(mix(0.6, (0, gain(pop, 0.8)), (0.01, shatter(rng, 0.55, 18, 3500, 9000, 3500))), 0.8)


def fruit_fall(rng):
    # Leaves rustle as the fruit tears loose, then a soft thud on the ground.
    rustle = decay(bandpass(noise(0.35, rng), 3000, 0.7), 0.12, attack=0.03)
    thud = decay(lowpass(noise(0.2, rng), 300), 0.03)
    return normalize(fade(mix(0.9, (0, gain(rustle, 0.4)), (0.55, thud)), fade_out=0.05), 0.7)


SURFACES = ["Wood", "Metal", "Stone", "Dirt", "Water", "Glass", "Flesh"]
LANDING_SURFACES = ["Dirt", "Metal", "Wood", "Water", "Stone"]


def water_splash(rng):
    drops = [(rng.uniform(0.05, 0.6), gain(decay(sweep(rng.uniform(350, 700),
                                                       rng.uniform(900, 1800), 0.05), 0.02),
                                           rng.uniform(0.1, 0.3))) for _ in range(18)]
    sig = mix(0.9, (0, decay(lowpass(noise(0.9, rng), 1800), 0.15, attack=0.01)),
              (0, gain(decay(bandpass(noise(0.9, rng), 2500, 0.7), 0.12, attack=0.005), 0.8)),
              *drops)
    return normalize(fade(sig, fade_out=0.1), 0.8)


# ----------------------------------------------------------------------------------------------
# Bodies: grunts, cries and breath, sung by a formant voice


def cry(rng, pitch_from, pitch_to, seconds, vowel, tau, shift=1.0, breath=0.15, attack=0.015):
    curve = lambda t: pitch_from * (pitch_to / pitch_from) ** min(1.0, t / seconds)
    sig = voice(curve, seconds, vowel, rng, breath=breath, formant_shift=shift)
    return normalize(fade(decay(sig, tau, attack=attack), fade_out=0.05), 0.85)


def player_pain_1(rng):
    return cry(rng, 210, 150, 0.32, "uh", 0.12)


def player_pain_2(rng):
    return cry(rng, 240, 170, 0.4, "ah", 0.15)


def player_pain_3(rng):
    return cry(rng, 190, 130, 0.28, "eh", 0.09, breath=0.25)


def player_death(rng):
    return cry(rng, 230, 85, 1.2, "ah", 0.45, breath=0.2)


def player_pain_drown(rng):
    sig = cry(rng, 200, 140, 0.5, "oo", 0.2, breath=0.1)
    gurgle = [v * (0.6 + 0.4 * math.sin(2 * math.pi * 28 * i / 22050)) for i, v in enumerate(sig)]
    bubbles = [(rng.uniform(0.0, 0.45), gain(decay(sweep(300, 900, 0.04), 0.015), 0.2))
               for _ in range(8)]
    return normalize(fade(mix(0.55, (0, lowpass(gurgle, 1200)), *bubbles)), 0.8)


def player_death_drown(rng):
    sig = cry(rng, 180, 80, 1.1, "oo", 0.4, breath=0.1)
    gurgle = [v * (0.5 + 0.5 * math.sin(2 * math.pi * 22 * i / 22050)) for i, v in enumerate(sig)]
    bubbles = [(rng.uniform(0.0, 1.0), gain(decay(sweep(250, 800, 0.05), 0.02), 0.25))
               for _ in range(20)]
    return normalize(fade(mix(1.2, (0, lowpass(gurgle, 900)), *bubbles), fade_out=0.1), 0.8)


def npc_pain(rng):
    return cry(rng, 150, 105, 0.35, "ah", 0.13, shift=0.9, breath=0.25)


def npc_death(rng):
    return cry(rng, 165, 65, 1.1, "oh", 0.4, shift=0.9, breath=0.25)


def jump(rng):
    effort = cry(rng, 200, 230, 0.14, "uh", 0.06, breath=0.4, attack=0.01)
    rustle = bell(bandpass(noise(0.2, rng), 900, 0.9), 0.3)
    return normalize(fade(mix(0.25, (0, gain(effort, 0.6)), (0, gain(rustle, 0.4)))), 0.6)


def breath(rng, seconds, centre, inhale=True):
    b = bandpass(noise(seconds, rng), centre, 1.2)
    return bell(b, 0.7 if inhale else 0.25)


def catch_breath(rng):
    parts = []
    for k in range(3):
        parts.append((0.55 * k, gain(breath(rng, 0.3, 1400, True), 0.8)))
        parts.append((0.55 * k + 0.3, gain(breath(rng, 0.22, 900, False), 0.6)))
    return normalize(fade(mix(1.65, *parts)), 0.55)


def gasp(rng):
    return normalize(fade(mix(0.5, (0, breath(rng, 0.45, 1700, True)))), 0.6)


# ----------------------------------------------------------------------------------------------
# The demolition charge, mines and the helicopter


def beep(freq, seconds):
    return fade(decay(tone(freq, seconds), seconds * 0.8, attack=0.003), fade_out=0.01)


def c4_tick(rng):
    # One beep per second; the charge loops it.
    click = decay(resonance([1800, 4200], 0.02, 0.004, rng), 0.004)
    return normalize(fade(mix(1.0, (0, gain(click, 0.4)), (0.01, beep(1800, 0.07))), 0.001), 0.6)


def c4_warning(rng):
    # Four quick high beeps per second from 6 s left; also looped.
    return normalize(mix(1.0, *[(0.25 * k, beep(2600, 0.08)) for k in range(4)]), 0.7)


def mine_beep(rng):
    return normalize(mix(0.35, (0, beep(3000, 0.09)), (0.14, beep(3000, 0.09))), 0.7)


def helicopter_loop(rng):
    # Two seconds that repeat seamlessly: 22 blade slaps (11 per second), rotor wash and a
    # turbine whine with a whole number of cycles in the loop.
    length = 2.0
    parts = []
    for k in range(22):
        slap = decay(lowpass(noise(0.12, rng), 700), 0.025, attack=0.004)
        thud = decay(tone(85, 0.12), 0.03, attack=0.004)
        parts.append((k / 11.0, gain(slap, 2.5)))
        parts.append((k / 11.0, gain(thud, 0.6)))
    wash = noise(length, rng)
    wash = lowpass(lowpass(wash + wash, 500), 500)[frames(length):]  # filtered as a loop
    whine = [0.5 * a + 0.25 * b for a, b in zip(tone(880, length), tone(1320, length))]
    sig = mix_looped(length, *parts, (0, gain(wash, 1.5)), (0, gain(whine, 0.05)))
    return normalize(sig, 0.7)


# ----------------------------------------------------------------------------------------------
# Time effects


def bullet_time_enter(rng):
    down = decay(sweep(900, 120, 0.8, "triangle"), 0.5, attack=0.02)
    rush = gain(whoosh(rng, 0.8, 2000, 300), 0.5)
    boom = decay(sweep(90, 35, 0.8), 0.25, attack=0.01)
    return normalize(fade(mix(0.9, (0, gain(down, 0.4)), (0, rush), (0.05, boom)), fade_out=0.1),
                     0.7)


def bullet_time_exit(rng):
    up = decay(sweep(150, 1100, 0.6, "triangle"), 0.6, attack=0.05)
    rush = gain(whoosh(rng, 0.6, 400, 2400), 0.5)
    return normalize(fade(mix(0.7, (0, gain(up, 0.4)), (0, rush)), fade_out=0.1), 0.6)


def headshot(rng):
    crunch = decay(bandpass(noise(0.15, rng), 1200, 1.5), 0.03)
    thwack = decay(sweep(260, 70, 0.2), 0.04)
    ding = decay(tone(1568, 0.4), 0.12, attack=0.003)
    return normalize(fade(mix(0.45, (0, crunch), (0, thwack), (0.03, gain(ding, 0.35)))), 0.8)


# ----------------------------------------------------------------------------------------------
# The list: file, what it is, who plays it, maker.

SOUNDS = [
    ("btn_click.wav", "menu and HUD button click", "SoundManager.btnSoundClip (every handled button)", btn_click),
    ("btn_start.wav", "rising chime when a mission is launched", "SoundManager.btnSoundClip2 (btnGOSound)", btn_start),
    ("coin.wav", "two-note coin pickup", "MoneyCounterAdd, each counting step", coin),
    ("type_key.wav", "keypad press with a short beep", "GamePlay.typeSoundClip (planting sequence)", type_key),
    ("hit_marker.wav", "high tick when a shot hurts an NPC", "FPSPlayer.hitMarker", hit_marker),
    ("gun_pistol.wav", "pistol shot", "WeaponBehavior.fireSnd (pistols); NPCAttack.firesnd", gun_pistol),
    ("gun_smg.wav", "short bright sub-machine-gun shot", "WeaponBehavior.fireSnd (SMGs); NPCAttack.firesnd", gun_smg),
    ("gun_rifle.wav", "assault rifle shot", "WeaponBehavior.fireSnd (rifles); NPCAttack.firesnd", gun_rifle),
    ("gun_shotgun.wav", "heavy shotgun blast", "WeaponBehavior.fireSnd (shotguns)", gun_shotgun),
    ("gun_sniper.wav", "sniper rifle crack with a long echo", "WeaponBehavior.fireSnd (sniper rifles)", gun_sniper),
    ("gun_machinegun.wav", "machine-gun shot, made to repeat quickly", "WeaponBehavior.fireSnd (machine guns); NPCAttack.firesnd", gun_machinegun),
    ("reload.wav", "magazine out, magazine in, bolt", "WeaponBehavior.reloadSnd / reloadLastSnd (magazine reload)", reload),
    ("reload_shell.wav", "one shell pushed into the tube", "WeaponBehavior reload step sound (shell-by-shell reload)", reload_shell),
    ("empty_click.wav", "dry click of an empty weapon", "WeaponBehavior.noammoSnd", empty_click),
    ("weapon_switch.wav", "cloth rustle and two clicks", "PlayerWeapons.changesnd; WeaponBehavior.readySnd", weapon_switch),
    ("zoom_in.wav", "sights raised", "WeaponBehavior.sightsUpSnd", zoom_in),
    ("melee_swing.wav", "fast whoosh of a blade or rifle butt", "WeaponBehavior.meleeSnd", melee_swing),
    ("grenade_throw.wav", "pin clink and throw whoosh", "WeaponBehavior.pullSnd (grenades)", grenade_throw),
    ("explosion_small.wav", "grenade, barrel or mine explosion", "ExplosiveObject / MineExplosion explosion sound", explosion_small),
    ("explosion_large.wav", "big blast with crackle: the charge, vehicles, the helicopter", "ExplosiveObject (charge, vehicles), heliexplosionSound", explosion_large),
]

for s in SURFACES:
    SOUNDS.append((f"footstep_{s}.wav", f"footstep on {s.lower()}", "the footstep player (materialType); AI.footSteps", lambda rng, s=s: step(rng, s)))
for s in SURFACES:
    SOUNDS.append((f"impact_{s}.wav", f"bullet hitting {s.lower()}", f"WeaponEffects {s.lower()}ImpactSounds (tag \"{s}\"); melee list of water and glass", lambda rng, s=s: impact(rng, s)))
for s in LANDING_SURFACES:
    SOUNDS.append((f"land_{s}.wav", f"landing after a fall, on {s.lower()}", f"the footstep player's {s.lower()}Land clip", lambda rng, s=s: step(rng, s, heavy=True)))

SOUNDS.append(("impact_default.wav", "bullet hitting an untagged surface", "WeaponEffects defaultImpactSounds (tags \"Dirt\" and any unknown tag)", impact_default))
SOUNDS.append(("melee_hit_default.wav", "blow landing on an untagged surface or dirt", "WeaponEffects defaultImpactSoundsMelee", lambda rng: melee_hit(rng, "default")))
for s in ["Metal", "Wood", "Stone", "Flesh"]:
    SOUNDS.append((f"melee_hit_{s}.wav", f"blow landing on {s.lower()}", f"WeaponEffects {s.lower()}ImpactSoundsMelee (tag \"{s}\")", lambda rng, s=s: melee_hit(rng, s)))
SOUNDS += [
    ("break_wood.wav", "crate or plank box bursting", "BreakableObject (crates)", break_wood),
    ("break_glass.wav", "pane shattering", "BreakableObject (glass panes)", break_glass),
    ("break_bottle.wav", "bottle bursting", "BreakableObject (bottles)", break_bottle),
    ("fruit_fall.wav", "fruit tearing loose and landing", "AppleFall", fruit_fall),
]

SOUNDS += [
    ("water_splash.wav", "body falling into water", "water volumes (WaterZone) on entry", water_splash),
    ("player_pain_1.wav", "player grunt, light hit", "FPSPlayer.painLittle", player_pain_1),
    ("player_pain_2.wav", "player cry, heavy hit", "FPSPlayer.painBig", player_pain_2),
    ("player_pain_3.wav", "player grunt, short", "FPSPlayer pain variant (fall damage, hazards)", player_pain_3),
    ("player_death.wav", "player's dying cry", "FPSPlayer.die", player_death),
    ("player_pain_drown.wav", "gurgled grunt under water", "FPSPlayer.painDrown", player_pain_drown),
    ("player_death_drown.wav", "drowning", "FPSPlayer.dieDrown", player_death_drown),
    ("npc_pain.wav", "soldier hit grunt, lower voice", "NPC damage", npc_pain),
    ("npc_death.wav", "soldier's dying groan", "CharacterDamage.dieSound", npc_death),
    ("jump.wav", "short effort and rustle", "FPSWalker jumpfx", jump),
    ("catch_breath.wav", "three hard breaths", "FPSPlayer.catchBreath (stamina ran out)", catch_breath),
    ("gasp.wav", "sharp inhale on surfacing", "FPSWalker gasp", gasp),
    ("headshot.wav", "crunch with a bright ding", "body part headShot", headshot),
    ("bullet_time_enter.wav", "time slowing down", "FPSPlayer.enterBulletTimeFx", bullet_time_enter),
    ("bullet_time_exit.wav", "time speeding up again", "FPSPlayer.exitBulletTimeFx", bullet_time_exit),
    ("c4_tick.wav", "one beep per second (loops)", "C4controller.source, first clip", c4_tick),
    ("c4_warning.wav", "four quick beeps per second (loops)", "C4controller.clip2, from 6 s left", c4_warning),
    ("mine_beep.wav", "double beep of a mine stepped on", "MineExplosion.beepFx", mine_beep),
    ("helicopter_loop.wav", "rotor and turbine, 2 s seamless loop", "helicopter objects (looping source)", helicopter_loop),
]

# Spoken lines: file, text, espeak-ng voice, words per minute, pitch (0-99), radio filter,
# who plays it. The instruction voice speaks over a radio; the soldiers speak plainly.
LINES = [
    ("voice_instruction_eliminate_enemies.wav", "Eliminate every enemy soldier in the area.", "en-us+m3", 150, 40, True, "InstructionController.instructionclip[0]"),
    ("voice_instruction_plant_charge.wav", "Find the marked wall and plant the charge.", "en-us+m3", 150, 40, True, "InstructionController.instructionclip[1]"),
    ("voice_instruction_enter_code.wav", "Key in the detonation code to arm the charge.", "en-us+m3", 150, 40, True, "InstructionController.instructionclip[2]"),
    ("voice_instruction_get_clear.wav", "Charge armed. Get clear before it blows.", "en-us+m3", 155, 40, True, "InstructionController.instructionclip[3]"),
    ("voice_instruction_protect_squad.wav", "Stay close to your squad and watch their backs.", "en-us+m3", 150, 40, True, "InstructionController.instructionclip[4]"),
    ("voice_stay_1.wav", "Holding position.", "en-us+m1", 165, 35, False, "AI.stayFx1"),
    ("voice_stay_2.wav", "Copy. I'll stay here.", "en-us+m1", 165, 35, False, "AI.stayFx2"),
    ("voice_follow_1.wav", "Right behind you.", "en-us+m1", 165, 35, False, "AI.followFx1; MoveTrigger.followSnds"),
    ("voice_follow_2.wav", "On your six.", "en-us+m1", 165, 35, False, "AI.followFx2; MoveTrigger.followSnds"),
    ("voice_moveto_1.wav", "Moving.", "en-us+m1", 165, 35, False, "AI.moveToFx1"),
    ("voice_moveto_2.wav", "On my way.", "en-us+m1", 165, 35, False, "AI.moveToFx2"),
    ("voice_joke.wav", "Stop poking me. I am on duty.", "en-us+m1", 170, 45, False, "AI.jokeFx"),
    ("voice_alert_1.wav", "Contact!", "en-gb+m7", 170, 25, False, "AI.alertSnds (enemies)"),
    ("voice_alert_2.wav", "Enemy spotted!", "en-gb+m7", 170, 25, False, "AI.alertSnds (enemies)"),
    ("voice_taunt_1.wav", "Take cover!", "en-gb+m7", 175, 25, False, "AI.tauntSnds (enemies)"),
    ("voice_taunt_2.wav", "Suppressing fire!", "en-gb+m7", 175, 25, False, "AI.tauntSnds (enemies)"),
    ("voice_taunt_3.wav", "You can't hide forever!", "en-gb+m7", 170, 25, False, "AI.tauntSnds (enemies)"),
    ("voice_wave_start.wav", "Here they come!", "en-us+m3", 160, 40, True, "WaveManager.waveStartFx"),
    ("voice_wave_end.wav", "Wave cleared.", "en-us+m3", 155, 40, True, "WaveManager.waveEndFx"),
]
