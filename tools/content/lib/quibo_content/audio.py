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
