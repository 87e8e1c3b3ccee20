# Sound plumbing shared by voices and effects: sox calls (repeatable, so noise and dither give the
# same bytes every run), loudness measurement and levelling, and deterministic Ogg Vorbis encoding.
import array
import json
import math
import os
import re
import sys
import zlib

from . import util

RATE = 48000
VOICE_RMS_DB = -19.0      # every voice clip is brought to this RMS level
EFFECT_RMS_DB = -21.0     # effects sit a little under the voices
MUSIC_RMS_DB = -26.0      # the music stays well under both
PEAK_CEILING_DB = -1.0
VOICE_QUALITY = 3
EFFECT_QUALITY = 3
MUSIC_QUALITY = 3


def sox(args):
    util.run(["sox", "-R", "-q"] + args)


def stats(path):
    """Duration, RMS and peak of a sound file, from sox's own stats effect."""
    _, err = util.run(["sox", path, "-n", "stats"], capture=True)
    text = err.decode("utf-8", "replace")

    def field(name):
        m = re.search(r"^%s\s+(-?[0-9.]+|-inf)" % re.escape(name), text, re.M)
        if not m:
            return None
        return -200.0 if m.group(1) == "-inf" else float(m.group(1))

    return {"length": field("Length s"), "rms_db": field("RMS lev dB"), "peak_db": field("Pk lev dB")}


def samples(path):
    """The file as mono 16-bit samples at RATE, for measuring."""
    out, _ = util.run(["sox", path, "-t", "raw", "-r", str(RATE), "-c", "1", "-b", "16", "-e", "signed", "-"],
                      capture=True)
    data = array.array("h")
    data.frombytes(out)
    if sys.byteorder == "big":
        data.byteswap()
    return data


def float_samples(path):
    """The file as mono float samples at RATE (full scale 1.0), unclipped, for processing."""
    out, _ = util.run(["sox", "-R", path, "-t", "raw", "-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point",
                       "-"], capture=True)
    data = array.array("f")
    data.frombytes(out)
    if sys.byteorder == "big":
        data.byteswap()
    return data


def write_float(data, path):
    raw = path + ".f32"
    out = array.array("f", data)
    if sys.byteorder == "big":
        out.byteswap()
    with open(raw, "wb") as f:
        f.write(out.tobytes())
    sox(["-t", "raw", "-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point", raw, "-b", "16", path])
    os.unlink(raw)


FRAME = 0.005  # seconds per level frame when looking for where speech starts and ends


def frame_levels(data):
    n = int(RATE * FRAME)
    levels = []
    for i in range(0, len(data) - n + 1, n):
        power = sum(x * x for x in data[i:i + n]) / n
        levels.append(10 * math.log10(power / (32768.0 * 32768.0) + 1e-14))
    return levels


def speech_bounds(path, above_floor_db=9.0, run=2):
    """Where the speech in a synthesised clip starts and ends, in seconds.

    The synthesiser's silence is a low noise floor, not digital zero; the first plosive burst of a "k"
    or "b" sits only 15-20 dB above it and lasts 20-30 ms, so the threshold follows the clip's own
    floor (its quietest tenth) rather than a fixed level, and a run of two frames above it counts."""
    levels = frame_levels(samples(path))
    if not levels:
        return 0.0, 0.0
    floor = sorted(levels)[len(levels) // 10]
    threshold = max(floor + above_floor_db, max(levels) - 70.0)
    loud = [lv > threshold for lv in levels]
    runs = [i for i in range(len(loud) - run + 1) if all(loud[i:i + run])]
    if not runs:
        return 0.0, len(levels) * FRAME
    return runs[0] * FRAME, (runs[-1] + run) * FRAME



def _db(x):
    return 20 * math.log10(x + 1e-12)


# Clicks: the synthesiser's excitation sometimes fires a single pulse, or saturates its 16-bit output at a
# plosive, and the sample-to-sample jump spreads over the whole top of the spectrum. Speech up there is a
# hiss with a steady envelope (about 10 dB from its peaks to its RMS); a click stands 30 dB and more over
# the band's level. The band starts above the vowels' harmonics and under the top of an /s/.
CLICK_BAND_HZ = 7000
CLICK_PEAK_DB = -14.0     # a click the check fails: a peak over this level ...
CLICK_OVER_RMS_DB = 30.0  # ... standing this far over the band's RMS


def split_band(path, hz=CLICK_BAND_HZ):
    """(signal, the part under hz, the part over hz); the low part is sox's linear-phase sinc filter, so the
    two parts add up to the signal again sample for sample."""
    whole = float_samples(path)
    out, _ = util.run(["sox", "-R", path, "-t", "raw", "-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point",
                       "-", "sinc", "-%d" % hz], capture=True)
    low = array.array("f")
    low.frombytes(out)
    if sys.byteorder == "big":
        low.byteswap()
    n = min(len(whole), len(low))
    high = [whole[i] - low[i] for i in range(n)]
    return whole[:n], low[:n], high


def band_clicks(path, hz=CLICK_BAND_HZ):
    """The top band's peak and RMS in dBFS, and where the peak is (seconds)."""
    out, _ = util.run(["sox", "-R", path, "-t", "raw", "-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point",
                       "-", "sinc", str(hz)], capture=True)
    high = array.array("f")
    high.frombytes(out)
    if sys.byteorder == "big":
        high.byteswap()
    if not high:
        return {"peak_db": -240.0, "rms_db": -240.0, "at": 0.0}
    at = max(range(len(high)), key=lambda i: abs(high[i]))
    rms = math.sqrt(sum(x * x for x in high) / len(high))
    return {"peak_db": _db(abs(high[at])), "rms_db": _db(rms), "at": at / float(RATE)}


def is_click(found):
    return found["peak_db"] > CLICK_PEAK_DB and found["peak_db"] - found["rms_db"] > CLICK_OVER_RMS_DB


def check_clicks(folders=("Letters", "LetterSounds", "Words", "Stories", "Effects", "Music")):
    """Fails naming every clip under Audio/ with a click; returns how many clips it measured."""
    found, count = [], 0
    for sub in folders:
        base = os.path.join(util.RES, "Audio", sub)
        for name in sorted(os.listdir(base)) if os.path.isdir(base) else []:
            if not name.endswith(".ogg"):
                continue
            count += 1
            c = band_clicks(os.path.join(base, name))
            if is_click(c):
                found.append("%s/%s: a peak of %.1f dBFS over %d kHz at %.3f s, %.1f dB over the band's RMS" % (
                    sub, name, c["peak_db"], CLICK_BAND_HZ // 1000, c["at"], c["peak_db"] - c["rms_db"]))
    if found:
        raise SystemExit("clicks (a peak over %.0f dBFS standing more than %.0f dB over the band's RMS):\n  %s" % (
            CLICK_PEAK_DB, CLICK_OVER_RMS_DB, "\n  ".join(found)))
    return count


DECLICK_FRAME = 48        # samples (1 ms) per frame of the top band's envelope
DECLICK_AROUND = 30       # frames either side whose median level is the local level
DECLICK_OVER_LOCAL_DB = 14.0  # a frame whose peak stands this far over its surroundings' RMS ...
DECLICK_OVER_BAND_DB = 27.0   # ... and this far over the band's RMS is a click, brought down to those levels,
DECLICK_FLOOR_DB = CLICK_PEAK_DB - 16.0  # when it is loud enough to hear (the voice is raised by 10 dB at most)


def _click_gains(high, n):
    frames = len(high) // n + (1 if len(high) % n else 0)
    peak, rms = [], []
    for f in range(frames):
        seg = high[f * n:(f + 1) * n]
        peak.append(max(abs(x) for x in seg))
        rms.append(math.sqrt(sum(x * x for x in seg) / len(seg)))
    band_rms = math.sqrt(sum(x * x for x in high) / max(1, len(high)))
    gain = [1.0] * frames
    for f in range(frames):
        around = sorted(rms[max(0, f - DECLICK_AROUND):f + DECLICK_AROUND + 1])
        local = around[len(around) // 2]
        limit = max(_db(local) + DECLICK_OVER_LOCAL_DB, _db(band_rms) + DECLICK_OVER_BAND_DB, DECLICK_FLOOR_DB)
        if _db(peak[f]) > limit:
            gain[f] = 10 ** ((limit - _db(peak[f])) / 20.0)
    return gain


def declick(src, dst):
    """Takes the clicks out of the top band only, leaving everything under it untouched.

    A fricative raises the band for tens of milliseconds and its own surroundings with it, so it is never
    taken for a click; a pulse of a millisecond or two over a quiet band is brought down to the band's
    level around it, with the gain easing in and out over two frames so the repair adds no edge of its
    own. A loud click raises the band's RMS itself, so the search repeats on the repaired band until it
    finds nothing. Returns how many frames it lowered."""
    whole, low, high = split_band(src)
    n = DECLICK_FRAME
    frames = len(high) // n + (1 if len(high) % n else 0)
    total = [1.0] * frames
    for _ in range(4):
        gain = _click_gains(high, n)
        if min(gain, default=1.0) >= 1.0:
            break
        # Each lowered frame holds its gain over its neighbours too (a click's ringing), then the gain is
        # interpolated between frame centres.
        held = [min(gain[max(0, f - 2):f + 3]) for f in range(frames)]
        for i in range(len(high)):
            pos = i / float(n) - 0.5
            f0 = max(0, min(frames - 1, int(math.floor(pos))))
            f1 = min(frames - 1, f0 + 1)
            t = min(1.0, max(0.0, pos - f0))
            g = held[f0] * (1 - t) + held[f1] * t
            if g < 1.0:
                high[i] *= g
        total = [a * b for a, b in zip(total, gain)]
    lowered = sum(1 for g in total if g < 1.0)
    if lowered:
        write_float([a + b for a, b in zip(low, high)], dst)
    else:
        sox([src, dst])
    return lowered


def window_level(data, a, b, window=0.02):
    """The loudest `window` seconds of data[a:b] (float samples), in dBFS RMS."""
    w = max(1, int(RATE * window))
    best = 1e-14
    for i in range(a, max(a + 1, b - w + 1), w // 4 or 1):
        seg = data[i:min(i + w, b)]
        if seg:
            best = max(best, sum(x * x for x in seg) / len(seg))
    return 10 * math.log10(best)


def ramp_gain(data, a, b, gain_db, ramp=0.015):
    """Multiplies data[a:b] by gain_db, easing in and out over its first and last `ramp` seconds, so
    nothing outside the span changes."""
    g = 10 ** (gain_db / 20.0)
    r = max(1, min(int(RATE * ramp), (b - a) // 2))
    for i in range(max(0, a), min(len(data), b)):
        t = min(1.0, (i - a + 0.5) / r, (b - i - 0.5) / r)
        w = 0.5 - 0.5 * math.cos(math.pi * t)
        data[i] *= 1.0 + (g - 1.0) * w


# A limiter made of sox's compander: flat above -3 dB, never louder than -1.5 dBFS.
LIMITER = ["compand", "0,0.08", "-90,-90,-3,-3,0,-1.5", "0", "-90", "0.004"]


def normalise(src, dst, target_db):
    """Brings the RMS level to the target; the limiter catches the peaks a raise would push too high.

    Limiting takes a little level off, so the step repeats (it settles in two or three rounds)."""
    cur = src
    for round_ in range(4):
        st = stats(cur)
        gain = target_db - st["rms_db"]
        if abs(gain) < 0.1 and st["peak_db"] <= PEAK_CEILING_DB:
            break
        nxt = "%s.r%d.wav" % (dst, round_)
        effects = ["gain", "%.2f" % gain]
        if st["peak_db"] + gain > PEAK_CEILING_DB - 1.0:
            effects += LIMITER
        sox([cur, nxt] + effects)
        if cur != src:
            os.unlink(cur)
        cur = nxt
    if cur == src:
        sox([src, dst])
    else:
        os.replace(cur, dst)


def serial(name):
    # Ogg streams carry a serial number; a fixed one per clip keeps re-encoding byte-identical.
    return zlib.crc32(name.encode("utf-8")) & 0x7FFFFFFF


def encode(wav, ogg, name, quality):
    util.run(["oggenc", "--quiet", "-q", str(quality), "--serial", str(serial(name)), "-o", ogg, wav])


_STATS_FILE = os.path.join(util.CACHE, "audio-stats.json")
_stats_cache = None


def cached_stats(path):
    """stats() of a finished clip, remembered by the file's digest (decoding all clips takes a while)."""
    global _stats_cache
    if _stats_cache is None:
        try:
            with open(_STATS_FILE) as f:
                _stats_cache = json.load(f)
        except (OSError, ValueError):
            _stats_cache = {}
    sha = util.file_digest(path)
    if sha not in _stats_cache:
        _stats_cache[sha] = stats(path)
        util.ensure_dir(util.CACHE)
        with open(_STATS_FILE + ".tmp", "w") as f:
            json.dump(_stats_cache, f)
        os.replace(_STATS_FILE + ".tmp", _STATS_FILE)
    return dict(_stats_cache[sha])
