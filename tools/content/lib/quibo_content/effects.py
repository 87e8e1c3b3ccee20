# Sound effects and music, synthesised with sox: pops, cracks, chimes, whooshes, the rising combo
# scale, a soft "Wrong", and calm seamless music loops for the menu and the intro.
import array
import math
import os
import random
import shutil
import wave

from . import audio, util

FX = "Audio/Effects"
MUSIC = "Audio/Music"

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(note):
    """'C5', 'F#4', 'Bb3' to Hz (A4 = 440)."""
    name, octave = note[:-1], int(note[-1])
    semis = NOTE_INDEX[name[0]] + (1 if "#" in name else 0) - (1 if "b" in name[1:] else 0)
    return 440.0 * 2 ** ((semis + 12 * (octave + 1) - 69) / 12.0)


class Work:
    """A scratch folder for one sound, with small builders that each leave a mono 48 kHz WAV."""

    def __init__(self):
        self.dir = util.tmpdir()
        self.n = 0

    def f(self, tag="t"):
        self.n += 1
        return os.path.join(self.dir, "%s%d.wav" % (tag, self.n))

    def synth(self, dur, waves, effects=()):
        out = self.f("s")
        audio.sox(["-n", "-r", str(audio.RATE), "-c", "1", "-b", "16", out, "synth", "%.4f" % dur] + list(waves)
                  + list(effects))
        return out

    def bell(self, hz, dur=0.6, vol=1.0, bright=0.5):
        """A struck bell: a fundamental and two softer partials, each decaying."""
        parts = [self.synth(dur, ["sine", "%.2f" % hz], ["fade", "l", "0.008", "-0", "%.3f" % (dur - 0.009),
                                                          "vol", "%.3f" % (0.6 * vol)]),
                 self.synth(dur * 0.6, ["sine", "%.2f" % (hz * 2)], ["fade", "l", "0.003", "-0", "%.3f" % (dur * 0.58),
                                                                    "vol", "%.3f" % (0.3 * vol * bright)]),
                 self.synth(dur * 0.3, ["sine", "%.2f" % (hz * 3.01)], ["fade", "l", "0.002", "-0",
                                                                       "%.3f" % (dur * 0.29),
                                                                       "vol", "%.3f" % (0.2 * vol * bright)])]
        return self.mix(parts)

    def pluck(self, hz, dur=0.5, vol=1.0):
        return self.synth(dur, ["pluck", "%.2f" % hz], ["fade", "l", "0.002", "-0", "%.3f" % (dur * 0.9),
                                                         "vol", "%.3f" % vol])

    def noise(self, dur, colour="white", effects=()):
        return self.synth(dur, [colour + "noise"], effects)

    def delay(self, src, seconds):
        out = self.f("d")
        audio.sox([src, out, "pad", "%.4f" % seconds, "0"])
        return out

    def mix(self, parts, delays=None):
        """Mixes parts (each optionally delayed) without sox's automatic volume halving."""
        if delays:
            parts = [self.delay(p, d) if d > 0 else p for p, d in zip(parts, delays)]
        if len(parts) == 1:
            return parts[0]
        out = self.f("m")
        audio.sox(["-m"] + sum([["-v", "1", p] for p in parts], []) + [out])
        return out

    def concat(self, parts):
        out = self.f("c")
        audio.sox(parts + [out])
        return out

    def fx(self, src, effects):
        out = self.f("e")
        audio.sox([src, out] + list(effects))
        return out

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def _burst(w, dur, low, high, vol=1.0):
    return w.noise(dur, "white", ["sinc", "%d-%d" % (low, high), "fade", "l", "0.001", "-0", "%.3f" % (dur * 0.95),
                                  "vol", "%.2f" % vol])


def _whoosh(w, dur, rising, vol=1.0):
    """Noise swept through a moving band: short bands in sequence, overlapping, up or down."""
    steps = 8
    bands = [(300 + 500 * i, 900 + 900 * i) for i in range(steps)]
    if not rising:
        bands.reverse()
    seg = dur / steps * 1.8
    parts, delays = [], []
    for i, (lo, hi) in enumerate(bands):
        env = math.sin(math.pi * (i + 0.5) / steps)
        parts.append(w.noise(seg, "pink", ["sinc", "%d-%d" % (lo, hi), "fade", "h", "%.3f" % (seg * 0.45), "-0",
                                           "%.3f" % (seg * 0.45), "vol", "%.2f" % (vol * (0.4 + 0.8 * env))]))
        delays.append(i * dur / steps)
    return w.mix(parts, delays)


def _slide(w, f0, f1, dur, vol=0.8, wobble=True):
    tone = w.synth(dur, ["sine", "%d-%d" % (f0, f1)], ["fade", "q", "0.02", "-0", "0.06", "vol", "%.2f" % vol])
    if wobble:
        tone = w.fx(tone, ["tremolo", "9", "35"])
    return tone


def _reverb(w, src, amount=35, tail=0.6):
    padded = w.fx(src, ["pad", "0", "%.2f" % tail])
    return w.fx(padded, ["reverb", str(amount), "50", "60"])


# ---- the effects ------------------------------------------------------------------------------

SCALE = ["C5", "D5", "E5", "F5", "G5", "A5", "B5", "C6", "D6"]


def make(name, w):
    if name.startswith("Combo-"):
        level = int(name.split("-")[1])
        hz = freq(SCALE[level - 1])
        # Each success a step higher up the scale, with a little sparkle on top that grows with it.
        main = w.bell(hz, 0.7, 1.0, 0.6)
        sparkle = w.bell(hz * 2, 0.35, 0.25 + 0.03 * level, 0.3)
        return _reverb(w, w.mix([main, sparkle], [0, 0.06]), 30, 0.5)
    if name == "Pop":
        tone = w.synth(0.09, ["sine", "900-180"], ["fade", "l", "0.001", "-0", "0.085"])
        return w.mix([tone, _burst(w, 0.02, 2000, 8000, 0.5)])
    if name == "Balloon-Pop":
        bang = _burst(w, 0.14, 600, 6000, 1.0)
        thump = w.synth(0.12, ["sine", "140-55"], ["fade", "l", "0.001", "-0", "0.11", "vol", "0.8"])
        return _reverb(w, w.mix([bang, thump]), 20, 0.3)
    if name == "Egg-Shell-Break":
        cracks = [_burst(w, 0.03, 1800, 7000, 0.9 - 0.15 * i) for i in range(3)]
        return w.mix(cracks, [0, 0.045, 0.085])
    if name == "Egg-Crack":
        cracks = [_burst(w, 0.035, 1500, 7000, 1.0 - 0.12 * i) for i in range(5)]
        crunch = w.noise(0.25, "brown", ["sinc", "200-1500", "fade", "l", "0.005", "-0", "0.24", "vol", "0.7"])
        return w.mix(cracks + [crunch], [0, 0.03, 0.07, 0.1, 0.15, 0.02])
    if name == "Egg-Appear":
        whistle = _slide(w, 1300, 500, 0.4, 0.6)
        thump = w.synth(0.14, ["sine", "160-70"], ["fade", "l", "0.002", "-0", "0.13"])
        return w.mix([whistle, thump], [0, 0.38])
    if name == "Frame-Appear":
        chimes = [w.bell(freq(n), 0.7, 0.6, 0.3) for n in ("C6", "E6", "G6")]
        return _reverb(w, w.mix(chimes, [0, 0.05, 0.1]), 45, 0.7)
    if name == "Image-Jump":
        up = w.synth(0.12, ["sine", "280-820"], ["fade", "l", "0.004", "-0", "0.03"])
        down = w.synth(0.12, ["sine", "820-520"], ["fade", "l", "0", "-0", "0.1"])
        return w.fx(w.concat([up, down]), ["tremolo", "18", "30"])
    if name == "Image-Light":
        rnd = random.Random(4)
        pings = [w.bell(2000 + rnd.random() * 2400, 0.25, 0.5, 0.2) for _ in range(6)]
        return _reverb(w, w.mix(pings, [i * 0.07 + rnd.random() * 0.03 for i in range(6)]), 50, 0.6)
    if name == "Exactly":
        a = w.bell(freq("E6"), 0.45, 1.0, 0.5)
        b = w.bell(freq("A6"), 0.7, 1.0, 0.5)
        return _reverb(w, w.mix([a, b], [0, 0.11]), 35, 0.5)
    if name == "Finish-Game":
        notes = ["C5", "E5", "G5", "C6"]
        arp = [w.pluck(freq(n), 0.4, 0.8) for n in notes]
        chord = [w.bell(freq(n), 1.2, 0.45, 0.4) for n in notes]
        return _reverb(w, w.mix(arp + chord, [0, 0.12, 0.24, 0.36, 0.5, 0.5, 0.5, 0.5]), 50, 1.0)
    if name == "Miss":
        # A soft, round "bonk": nothing harsh, it only says "not there".
        tone = w.synth(0.22, ["triangle", "240-150"], ["lowpass", "900", "fade", "l", "0.01", "-0", "0.2"])
        return tone
    if name == "Wrong":
        # Two gentle falling boops, like a friendly "uh-oh", never a buzzer.
        a = w.synth(0.16, ["triangle", "420"], ["lowpass", "1400", "fade", "q", "0.02", "-0", "0.1"])
        b = w.synth(0.24, ["triangle", "320"], ["lowpass", "1200", "fade", "q", "0.02", "-0", "0.18"])
        return w.mix([a, b], [0, 0.17])
    if name == "Question":
        hum = w.synth(0.34, ["sine", "380-660"], ["fade", "q", "0.03", "-0", "0.12", "tremolo", "7", "25"])
        return _reverb(w, hum, 25, 0.3)
    if name == "Button-Click":
        tick = w.synth(0.035, ["sine", "1600-1100"], ["fade", "l", "0.001", "-0", "0.03"])
        return w.mix([tick, _burst(w, 0.008, 3000, 9000, 0.4)])
    if name == "Fall":
        return _slide(w, 1500, 280, 0.8, 0.7)
    if name == "Bonus-Item":
        notes = ["C6", "E6", "G6", "C7", "E7"]
        return _reverb(w, w.mix([w.bell(freq(n), 0.5, 0.8, 0.4) for n in notes], [i * 0.065 for i in range(5)]),
                       45, 0.7)
    if name == "Boost-Excited":
        rise = w.synth(0.6, ["sine", "300-1300"], ["fade", "q", "0.05", "-0", "0.2", "vol", "0.35"])
        return w.mix([_whoosh(w, 0.6, True, 0.9), rise])
    if name == "Rainbow-Rolls-2":
        notes = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7"]
        harp = [w.pluck(freq(n), 0.6, 0.7) for n in notes]
        back = [w.pluck(freq(n), 0.5, 0.5) for n in reversed(notes[:-1])]
        delays = [i * 0.04 for i in range(len(notes))] + [len(notes) * 0.04 + i * 0.035 for i in range(len(back))]
        return _reverb(w, w.mix(harp + back, delays), 50, 0.8)
    if name == "Zoom-Out-02":
        fall = w.synth(0.5, ["sine", "1200-300"], ["fade", "q", "0.02", "-0", "0.2", "vol", "0.3"])
        return w.mix([_whoosh(w, 0.5, False, 0.9), fall])
    if name == "Get-Item-1":
        a = w.bell(freq("G6"), 0.35, 0.9, 0.5)
        b = w.bell(freq("C7"), 0.6, 0.9, 0.5)
        return _reverb(w, w.mix([a, b], [0, 0.09]), 35, 0.5)
    if name == "Button-Game-Notification-Particle-Ping":
        ping = w.bell(freq("E7"), 0.5, 1.0, 0.6)
        glint = w.bell(freq("B7"), 0.25, 0.35, 0.2)
        return _reverb(w, w.mix([ping, glint], [0, 0.05]), 40, 0.5)
    if name == "Stop-engine-Wav":
        # A toy engine sputtering to a stop: a buzzy note sagging in pitch, its putt-putt slowing down.
        motor = w.synth(0.9, ["sawtooth", "95-32"], ["lowpass", "700", "tremolo", "14", "70",
                                                      "fade", "l", "0.01", "-0", "0.5"])
        putts = [_burst(w, 0.04, 200, 1200, 0.6 - 0.06 * i) for i in range(6)]
        return w.mix([motor] + putts, [0, 0.05, 0.17, 0.31, 0.47, 0.65, 0.85])
    if name == "Whoosh":
        return _whoosh(w, 0.45, True, 1.0)
    if name.startswith("Scene-"):
        return _story_sound(name[len("Scene-"):], w)
    raise KeyError(name)


def _story_sound(name, w):
    """The soft sounds under the stories' voices: each a short moment the story plays on its beats."""
    if name == "Splash":
        splash = w.noise(0.35, "pink", ["sinc", "300-5000", "fade", "l", "0.005", "-0", "0.33", "vol", "0.9"])
        drops = [w.synth(0.06, ["sine", "%d-%d" % (900 + 300 * i, 1500 + 300 * i)],
                         ["fade", "l", "0.003", "-0", "0.05", "vol", "0.4"]) for i in range(3)]
        return w.mix([splash] + drops, [0, 0.12, 0.2, 0.28])
    if name == "Boing":
        return w.fx(w.synth(0.3, ["sine", "180-640"], ["fade", "l", "0.004", "-0", "0.28"]), ["tremolo", "22", "45"])
    if name == "Swish":
        return _whoosh(w, 0.4, False, 0.8)
    if name == "Zoom":
        return w.mix([_whoosh(w, 0.5, True, 0.9), w.synth(0.5, ["sawtooth", "110-190"],
                                                         ["lowpass", "800", "fade", "q", "0.05", "-0", "0.2",
                                                          "vol", "0.4"])])
    if name == "Howl":
        return _reverb(w, w.fx(w.synth(1.1, ["sine", "330-520"], ["fade", "q", "0.15", "-0", "0.5", "vol", "0.6"]),
                               ["tremolo", "5", "20"]), 50, 0.6)
    if name == "Rain":
        drips = [w.synth(0.04, ["sine", "%d" % (1400 + 230 * (i % 5))], ["fade", "l", "0.002", "-0", "0.035",
                                                                       "vol", "0.5"]) for i in range(10)]
        hush = w.noise(1.2, "pink", ["sinc", "1500-7000", "fade", "q", "0.2", "-0", "0.4", "vol", "0.25"])
        return w.mix([hush] + drips, [0] + [0.05 + 0.11 * i for i in range(10)])
    if name == "Squelch":
        blob = w.noise(0.3, "brown", ["lowpass", "600", "fade", "q", "0.03", "-0", "0.2", "vol", "0.9"])
        return w.mix([blob, _slide(w, 260, 120, 0.25, 0.5, wobble=True)])
    if name == "Twinkle":
        notes = ["E6", "G6", "C7", "E7"]
        return _reverb(w, w.mix([w.bell(freq(n), 0.4, 0.5, 0.3) for n in notes], [i * 0.09 for i in range(4)]), 45, 0.6)
    if name == "Chirp":
        chirps = [w.synth(0.08, ["sine", "2600-3600"], ["fade", "l", "0.005", "-0", "0.07", "vol", "0.5"])
                  for _ in range(3)]
        return w.mix(chirps, [0, 0.12, 0.24])
    if name == "Munch":
        return w.mix([_burst(w, 0.05, 800, 5000, 0.9 - 0.2 * i) for i in range(3)], [0, 0.08, 0.16])
    if name == "Roll":
        return w.noise(0.6, "brown", ["lowpass", "400", "tremolo", "12", "60", "fade", "q", "0.1", "-0", "0.2"])
    if name == "Clop":
        clops = [w.synth(0.05, ["sine", "%d-%d" % (900 - 120 * (i % 2), 400)], ["fade", "l", "0.002", "-0", "0.045"])
                 for i in range(4)]
        return w.mix(clops, [0, 0.14, 0.3, 0.44])
    if name == "Ding":
        return _reverb(w, w.mix([w.bell(freq(n), 0.6, 0.8, 0.5) for n in ("C6", "E6")], [0, 0.25]), 35, 0.5)
    if name == "Zip":
        return w.noise(0.3, "white", ["sinc", "2000-8000", "tremolo", "60", "80", "fade", "l", "0.01", "-0", "0.28",
                                      "vol", "0.6"])
    if name == "Bubbles":
        bubbles = [w.synth(0.07, ["sine", "%d-%d" % (400 + 150 * i, 900 + 200 * i)],
                           ["fade", "l", "0.005", "-0", "0.06", "vol", "0.5"]) for i in range(4)]
        return w.mix(bubbles, [0, 0.1, 0.17, 0.29])
    if name == "Snore":
        return w.noise(1.0, "brown", ["lowpass", "500", "fade", "q", "0.4", "-0", "0.5", "vol", "0.5"])
    if name == "Sniff":
        return w.mix([w.noise(0.12, "pink", ["sinc", "1000-6000", "fade", "q", "0.03", "-0", "0.06", "vol", "0.5"])
                      for _ in range(2)], [0, 0.2])
    if name == "Roar":
        return w.fx(w.noise(0.7, "brown", ["lowpass", "700", "fade", "q", "0.1", "-0", "0.4"]), ["tremolo", "30", "40"])
    if name == "Purr":
        return w.noise(0.8, "brown", ["lowpass", "300", "tremolo", "24", "80", "fade", "q", "0.1", "-0", "0.3",
                                      "vol", "0.6"])
    if name == "Slurp":
        return _slide(w, 300, 900, 0.35, 0.5, wobble=True)
    if name == "Tick":
        return w.mix([w.synth(0.02, ["sine", "2200"], ["fade", "l", "0.001", "-0", "0.018", "vol", "0.5"])
                      for _ in range(4)], [0, 0.15, 0.3, 0.45])
    if name == "Jingle":
        rnd = random.Random(9)
        bells = [w.bell(3000 + rnd.random() * 1800, 0.3, 0.5, 0.4) for _ in range(8)]
        return _reverb(w, w.mix(bells, [i * 0.06 for i in range(8)]), 40, 0.5)
    if name == "Harp":
        notes = ["C5", "E5", "G5", "C6", "E6", "G6"]
        return _reverb(w, w.mix([w.pluck(freq(n), 0.6, 0.6) for n in notes], [i * 0.07 for i in range(6)]), 50, 0.7)
    if name == "Wind":
        return w.noise(1.2, "pink", ["sinc", "300-1500", "tremolo", "0.8", "60", "fade", "q", "0.4", "-0", "0.5",
                                     "vol", "0.6"])
    if name == "Fanfare":
        notes = ["G5", "C6", "E6", "G6"]
        return _reverb(w, w.mix([w.pluck(freq(n), 0.5, 0.8) for n in notes], [0, 0.1, 0.2, 0.3]), 40, 0.6)
    if name == "Drip":
        return w.synth(0.12, ["sine", "700-1600"], ["fade", "l", "0.004", "-0", "0.1"])
    if name == "Pop":
        return w.mix([w.synth(0.09, ["sine", "900-180"], ["fade", "l", "0.001", "-0", "0.085"]),
                      _burst(w, 0.02, 2000, 8000, 0.5)])
    raise KeyError("Scene-" + name)


STORY_SOUNDS = ["Splash", "Boing", "Swish", "Zoom", "Howl", "Rain", "Squelch", "Twinkle", "Chirp", "Munch", "Roll",
                "Clop", "Ding", "Zip", "Bubbles", "Snore", "Sniff", "Roar", "Purr", "Slurp", "Tick", "Jingle", "Harp",
                "Wind", "Fanfare", "Drip", "Pop"]


EFFECTS = (["Bonus-Item", "Egg-Shell-Break", "Wrong", "Boost-Excited", "Rainbow-Rolls-2", "Zoom-Out-02", "Pop",
            "Get-Item-1", "Button-Game-Notification-Particle-Ping", "Stop-engine-Wav"]
           + ["Combo-%d" % i for i in range(1, 10)]
           + ["Egg-Appear", "Egg-Crack", "Frame-Appear", "Image-Jump", "Image-Light", "Exactly", "Finish-Game", "Miss",
              "Question", "Balloon-Pop", "Button-Click", "Fall", "Whoosh"]
           + ["Scene-" + n for n in STORY_SOUNDS])


# ---- music ------------------------------------------------------------------------------------

def _read(path):
    with wave.open(path, "rb") as f:
        data = array.array("h", f.readframes(f.getnframes()))
    return data


def _write(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = 0.9 * 32767 / peak
    data = array.array("h", (int(v * scale) for v in samples))
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(audio.RATE)
        f.writeframes(data.tobytes())


SONGS = {
    # A calm loop: I - V - vi - IV, soft plucked chords, a round bass and a little bell tune.
    "Menu-Music": {
        "bpm": 92, "bars": 16,
        "chords": [["C4", "E4", "G4"], ["G3", "B3", "D4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"]],
        "bass": ["C3", "G2", "A2", "F2"],
        "tune": [["E5", None, "G5", None, "A5", "G5", "E5", None], ["D5", None, "G5", None, "B5", "A5", "G5", None],
                 ["C5", None, "E5", None, "A5", "G5", "E5", None], ["F5", None, "E5", None, "D5", None, "C5", None]],
        "tune_every": 2,
    },
    "Intro-Music": {
        "bpm": 104, "bars": 8,
        "chords": [["C4", "E4", "G4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"], ["C4", "E4", "G4"]],
        "bass": ["C3", "F2", "G2", "C3"],
        "tune": [["G5", "E5", "G5", "C6", "A5", None, "G5", None], ["F5", "A5", "C6", None, "A5", "F5", None, None],
                 ["D5", "G5", "B5", None, "A5", "G5", "F5", None], ["E5", None, "G5", None, "C6", None, None, None]],
        "tune_every": 1,
    },
}


def make_song(name, w):
    song = SONGS[name]
    beat = 60.0 / song["bpm"]
    bar = 4 * beat
    length = song["bars"] * bar
    n = int(round(length * audio.RATE))
    buf = array.array("f", [0.0]) * n
    cache = {}

    def note(kind, hz, dur, vol):
        key = (kind, round(hz, 2), round(dur, 3), vol)
        if key not in cache:
            if kind == "pluck":
                # Plucks are bright; softened, they make a calm bed under the tune.
                p = w.fx(w.pluck(hz, dur, vol), ["lowpass", "2600"])
            elif kind == "bass":
                p = w.synth(dur, ["sine", "%.2f" % hz], ["fade", "q", "0.01", "-0", "%.3f" % (dur * 0.6),
                                                          "vol", "%.2f" % vol])
            elif kind == "shaker":
                p = w.noise(dur, "white", ["highpass", "6000", "fade", "l", "0.002", "-0", "%.3f" % (dur * 0.9),
                                           "vol", "%.2f" % vol])
            else:
                p = w.bell(hz, dur, vol, 0.35)
            cache[key] = _read(p)
        return cache[key]

    def place(samples, at):
        start = int(round(at * audio.RATE))
        # Notes that run past the end wrap round to the start: the loop has no seam.
        for i, v in enumerate(samples):
            buf[(start + i) % n] += v

    chords, bass, tune = song["chords"], song["bass"], song["tune"]
    for b in range(song["bars"]):
        t0 = b * bar
        chord = chords[b % len(chords)]
        for k in range(8):  # eighth-note arpeggio up and down the chord
            tone = chord[[0, 1, 2, 1, 0, 1, 2, 1][k]]
            place(note("pluck", freq(tone), 0.7, 0.3 if k % 2 else 0.38), t0 + k * beat / 2)
        place(note("bass", freq(bass[b % len(bass)]), bar * 0.9, 0.45), t0)
        place(note("bass", freq(bass[b % len(bass)]), beat * 0.9, 0.3), t0 + 2.5 * beat)
        for k in range(4):
            place(note("shaker", 0, 0.06, 0.08), t0 + (k + 0.5) * beat)
        if (b // len(chords)) % song["tune_every"] == 0 or b >= song["bars"] - len(chords):
            for k, tone in enumerate(tune[b % len(tune)]):
                if tone:
                    place(note("bell", freq(tone), 0.9, 0.5), t0 + k * beat / 2)
    dry = w.f("dry")
    _write(dry, buf)
    # Reverb over two copies back to back; the second copy carries the first one's tail, so cutting
    # it out gives a loop whose end flows into its start.
    twice = w.concat([dry, dry])
    wet = w.fx(twice, ["reverb", "40", "50", "70", "highpass", "40"])
    return w.fx(wet, ["trim", "%.6f" % (n / float(audio.RATE)), "%.6f" % (n / float(audio.RATE))])


# ---- the stage --------------------------------------------------------------------------------

def _out(name):
    folder = MUSIC if name in SONGS else FX
    return util.res_path("%s/%s.ogg" % (folder, name))


def _key(name):
    return util.digest("sound", name, util.file_digest(__file__), util.file_digest(audio.__file__))


def _make(name):
    def build(tmp):
        w = Work()
        try:
            if name in SONGS:
                raw = make_song(name, w)
                target, quality = audio.MUSIC_RMS_DB, audio.MUSIC_QUALITY
            else:
                raw = w.fx(make(name, w), ["highpass", "30"])
                target, quality = audio.EFFECT_RMS_DB, audio.EFFECT_QUALITY
            level = w.f("level")
            audio.normalise(raw, level, target)
            audio.encode(level, tmp, name, quality)
        finally:
            w.close()

    util.build(_out(name), _key(name), build)
    return name


def run(pool):
    util.log("effects")
    names = EFFECTS + list(SONGS)
    st = util.stamps()
    stale = [n for n in names if util.FORCE or not st.fresh(_out(n), _key(n))]
    if stale:
        pool.map(_make, stale)
    facts = {}
    for n in names:
        out = _out(n)
        facts[n] = dict(audio.cached_stats(out), path=os.path.relpath(out, util.RES)[:-4],
                        kind="music" if n in SONGS else "effect")
    return facts
