# Voices: letter names, looping letter sounds, vocabulary words and story lines, spoken by festival's
# us-slt-hts voice (espeak-ng only when festival gives nothing usable), trimmed, brought to one
# loudness with sox and encoded as mono Ogg Vorbis.
import math
import os
import re
import shutil

from . import audio, util

VOICE = "voice_cmu_us_slt_arctic_hts"
VOWELS = {"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh", "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw"}
SOUND_GAP = 0.26   # seconds of quiet between the repeats of a letter sound, and after the last one
SOUND_PITCH = [0, 150, 300]  # cents: each repeat a little higher, like a child playing with the sound


def folder(kind):
    return {"name": "Audio/Letters", "sound": "Audio/LetterSounds", "word": "Audio/Words",
            "story": "Audio/Stories"}[kind]


def specs(table):
    """Every voice clip: its clip name, kind, the text festival reads and any made-up words it needs."""
    out = []
    lexicon = {w.lower(): p for w, p in table.get("lexicon", {}).items() if w != "about"}
    for e in table["letters"]:
        L = e["letter"]
        token_name = "qqname" + L.lower()
        out.append({"clip": "Letter-" + L, "kind": "name", "text": token_name + ".",
                    "lex": [(token_name, e["name"])], "letter": L})
        token_sound = "qqsound" + L.lower()
        sound = e["sound"]
        out.append({"clip": L, "kind": "sound", "text": token_sound + "!", "lex": [(token_sound, sound["phones"])],
                    "repeat": sound.get("repeat", 3), "letter": L})
        for w in e["words"]:
            word = w["word"]
            out.append({"clip": "Word-" + word, "kind": "word", "text": w.get("say", word.lower()) + ".", "lex": [],
                        "letter": L, "word": word})
            out.append({"clip": "Story-" + word, "kind": "story", "text": w.get("storySay", w["story"]), "lex": [],
                        "letter": L, "word": word})
    for sp in out:
        sp["lexicon"] = lexicon
    return out


# The voice's speaking rate by kind of clip (its engine's speed: under 1 is slower). Alone, a letter name
# came out as short as a syllable inside a sentence: E's vowel held its quality for 80 ms of 150, F's
# "eh" 95 ms, the whole of S 290 ms. Said to a child a letter name is drawn out: the names are said 15 %
# slower, every phone in proportion, the voice's own pitch kept.
SPEED = {"name": 0.85}


def _lex_entry(token, phones):
    ph = phones.split()
    if not any(p.rstrip("012") in VOWELS for p in ph):
        # Festival syllabifies only around vowels; a hiss or hum alone is one stressed syllable.
        return "(lex.add.entry '(\"%s\" n (((%s) 1))))" % (token, " ".join(ph))
    marked = [p if (p[-1:].isdigit() or p not in VOWELS) else p + "1" for p in ph]
    return "(lex.add.entry (list \"%s\" 'n (lex.syllabify.phstress '(%s))))" % (token, " ".join(marked))


def _scheme_text(s):
    return s.replace("\\", "\\\\").replace('"', '\\"')


def _festival(batch, work):
    lines = ["(%s)" % VOICE]
    for word, phones in sorted(batch[0]["lexicon"].items()):
        lines.append(_lex_entry(word, phones))
    for sp in batch:
        for token, phones in sp["lex"]:
            lines.append(_lex_entry(token, phones))
    lines.append("(set! qq_params hts_engine_params)")
    for i, sp in enumerate(batch):
        raw = os.path.join(work, "raw%d.wav" % i)
        speed = SPEED.get(sp["kind"], 1.0)
        lines.append("(set! hts_engine_params %s)" % (
            "qq_params" if speed == 1.0 else "(cons (list \"-r\" %.3f) qq_params)" % speed))
        lines.append('(set! u (utt.synth (Utterance Text "%s")))' % _scheme_text(sp["text"]))
        lines.append('(utt.save.wave u "%s" \'riff)' % raw)
        # Where each phone ends, to find the weak fricatives and the first consonant in the wave.
        lines.append('(utt.save.segs u "%s")' % os.path.join(work, "seg%d.lab" % i))
    script = os.path.join(work, "say.scm")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    util.run(["festival", "-b", script], cwd=work)


def _espeak(sp, raw):
    # The fallback reads plain words only: made-up phonics tokens become their letters' usual spelling.
    text = re.sub(r"qq(name|sound)([a-z])", lambda m: m.group(2).upper(), sp["text"])
    util.run(["espeak-ng", "-v", "en-us", "-s", "140", "-w", raw, text])


def _usable(raw):
    if not os.path.exists(raw) or os.path.getsize(raw) < 2000:
        return False
    st = audio.stats(raw)
    return st["length"] > 0.12 and st["rms_db"] > -45


ONSET_MARGIN = 0.035  # seconds kept before the first sound: an initial burst starts softly, below any threshold
TAIL_MARGIN = 0.06    # and after the last: a final hiss or release fades out slowly
# Weak consonants (the /f/ of "fish", the /sh/ after it, the /s/ of "S") sit 20-30 dB under the vowels and
# carry their energy above 4 kHz: a presence shelf lifts them against the vowels. A compander that raised
# all quiet speech lifted the /f/ by 8 dB but turned the breathy /h/ of "hat" into a "k" ("cat").
LIFT = ["treble", "3", "4500"]


# The voice's /f/ comes out 30 dB under the vowel ("fish" is heard as "ish"), the /v/ of "veggie" 35 dB;
# in speech the weak fricatives are the quietest sounds, yet about 25 dB under the strongest vowel. Each
# one further down is raised to that, the gain easing in and out inside it so the vowel is untouched.
WEAK_FRICATIVES = {"f", "th", "v", "dh"}
FRICATIVE_UNDER_VOWEL_DB = 25.0
FRICATIVE_MAX_LIFT_DB = 18.0
# A word's first consonant must be heard: the build refuses a word whose first phone (its loudest 20 ms)
# sits further under its loudest vowel than this. Over the 52 words the weakest left after the lift are
# the bursts of /k/ (Queen, Quilt) and /b/ (Ball), 31-35 dB under, and all are heard as themselves.
ONSET_UNDER_VOWEL_DB = 35.0


def _segments(raw):
    """Festival's phones for the wave: [(name, start, end)] in seconds, or [] when there are none (espeak)."""
    lab = os.path.join(os.path.dirname(raw), "seg" + os.path.basename(raw)[3:-4] + ".lab")
    if not os.path.exists(lab):
        return []
    out, prev = [], 0.0
    with open(lab) as f:
        body = f.read().split("#", 1)[-1]
    for line in body.splitlines():
        parts = line.split()
        if len(parts) >= 3:
            end = float(parts[0])
            out.append((parts[2], prev, end))
            prev = end
    return out


def phone_levels(data, segs):
    """Each phone's loudest 20 ms (dBFS) in float samples at audio.RATE."""
    return [(name, a, b, audio.window_level(data, int(a * audio.RATE), int(b * audio.RATE)))
            for name, a, b in segs]


# Where the voice passes between a voiceless fricative and a vowel it lets the noise die before the voicing
# starts: 10-20 ms 13-23 dB under the fricative itself (C's /s/ before its "ee", Fish's /f/ before "ish").
# A silent gap between a hiss and a vowel is how a stop sounds. In speech the noise runs into the vowel:
# the gap is cut out and its two sides crossfaded. (A voiced /v/ or /z/ dips less, its voicing running
# through; cut, V's 20 ms dip made it a "bee".)
JOIN_FRICATIVES = {"f", "th", "s", "sh"}
JOIN_FRAME = 0.002      # seconds per level frame at the join
JOIN_SEARCH = 0.03      # how far either side of festival's boundary the gap is looked for
JOIN_GAP_DB = 8.0       # a dip this far under the fricative's own level is a gap ...
JOIN_EDGE_DB = 4.0      # ... and it runs as long as the level stays this far under
JOIN_MAX_GAP = 0.025    # a dip longer than this is a pause, not a join: left alone
JOIN_CROSSFADE = 0.003
JOIN_OVERLAP = 0.015
# The story lines keep their timing: their animations are laid out by their lengths.
JOINED_KINDS = {"name", "word"}


def _frame_db(data, a, n):
    seg = data[max(0, a):max(0, a) + n]
    return 10 * math.log10(sum(x * x for x in seg) / max(1, len(seg)) + 1e-14)


def find_join_gaps(data, segs):
    """The gaps at the fricative-vowel joins: [(first sample, end sample, crossfade samples)] in data
    (float samples at audio.RATE)."""
    n = int(JOIN_FRAME * audio.RATE)
    gaps = []
    for k in range(len(segs) - 1):
        (p, pa, pb), (q, qa, qb) = segs[k], segs[k + 1]
        if p in JOIN_FRICATIVES and q in VOWELS:
            fa, fb, before, after, fade = pa, pb, JOIN_SEARCH, JOIN_SEARCH, JOIN_CROSSFADE
        elif p in VOWELS and q in JOIN_FRICATIVES:
            # Festival's vowel ends 20-25 ms before the wave's; the noise then starts at full strength
            # after the gap, as a stop's release does, so the vowel's end and the noise's start overlap.
            fa, fb, before, after, fade = qa, qb, JOIN_SEARCH / 3, JOIN_SEARCH * 5 / 3, JOIN_OVERLAP
        else:
            continue
        # The fricative's own level: the median frame of the middle half of its phone.
        core = [_frame_db(data, int(t * audio.RATE), n)
                for t in frange(fa + (fb - fa) * 0.25, fa + (fb - fa) * 0.75, JOIN_FRAME)]
        if not core:
            continue
        own = sorted(core)[len(core) // 2]
        first = int((pb - before) * audio.RATE) // n
        frames = list(range(max(0, first), first + int((before + after) / JOIN_FRAME)))
        levels = {f: _frame_db(data, f * n, n) for f in frames}
        low = min(frames, key=lambda f: levels[f])
        if levels[low] > own - JOIN_GAP_DB:
            continue
        g0 = g1 = low
        while g0 - 1 in levels and levels[g0 - 1] < own - JOIN_EDGE_DB:
            g0 -= 1
        while g1 + 1 in levels and levels[g1 + 1] < own - JOIN_EDGE_DB:
            g1 += 1
        if (g1 + 1 - g0) * JOIN_FRAME <= JOIN_MAX_GAP:
            gaps.append((g0 * n, (g1 + 1) * n, int(fade * audio.RATE)))
    return gaps


def frange(a, b, step):
    out = []
    while a < b:
        out.append(a)
        a += step
    return out


# The voice can swell at the end of a vowel that runs into a fricative: Fish's "i" grows 18 dB over its
# own middle in its last 30 ms (the loudest moment of the word) and stops dead before the "sh", which is
# how a vowel cut by a stop sounds ("fitch", "fit"). Over the other 51 words and the names a vowel's end
# stands at most 11 dB over its middle. A swell beyond SWELL_DB is brought down to SWELL_TO_DB over the
# vowel's middle, the gain easing in and out, so the vowel fades into its fricative as in speech.
SWELL_FRICATIVES = JOIN_FRICATIVES | {"ch", "jh"}
SWELL_FRAME = 0.01
SWELL_LOOK = 0.04      # festival's vowel ends 20-25 ms before the wave's: the swell is looked for past it
SWELL_DB = 12.0
SWELL_TO_DB = 6.0


def ease_vowel_swells(data, segs):
    """Lowers a vowel's end that swells into a following fricative (in place); returns how many."""
    n = int(SWELL_FRAME * audio.RATE)
    eased = 0
    for k in range(len(segs) - 1):
        (v, a, b), nxt = segs[k], segs[k + 1][0]
        if v not in VOWELS or nxt not in SWELL_FRICATIVES or b - a < 2 * SWELL_FRAME:
            continue
        middle = sorted(_frame_db(data, int(t * audio.RATE), n) for t in frange(a, b - SWELL_FRAME, SWELL_FRAME))
        median = middle[len(middle) // 2]
        frames = frange(b - 0.03, b + SWELL_LOOK, SWELL_FRAME / 2)
        worst = max(_frame_db(data, int(t * audio.RATE), n) for t in frames)
        if worst - median <= SWELL_DB:
            continue
        # Frame by frame down to the limit, the gains joined smoothly between frame centres.
        limit = median + SWELL_TO_DB
        gains = [min(0.0, limit - _frame_db(data, int(t * audio.RATE), n)) for t in frames]
        held = [min(gains[max(0, i - 2):i + 3]) for i in range(len(gains))]
        step = int(SWELL_FRAME / 2 * audio.RATE)
        start = int(frames[0] * audio.RATE)
        for i in range(len(held) - 1):
            for j in range(step):
                at = start + i * step + j + n // 2
                if 0 <= at < len(data):
                    g = held[i] + (held[i + 1] - held[i]) * j / float(step)
                    data[at] *= 10 ** (g / 20.0)
        eased += 1
    return eased


# The voice ends a vowel that runs into a voiceless fricative in a hum: its formants over 1 kHz fade 20-30
# ms before its voicing stops, and what is left is the first formant alone (S's "eh" ends in 30 ms whose
# 1-4 kHz band is 45 dB under the band below, where the vowel's middle has it 7 dB under; Fish's "i" in 20
# ms 35 dB under). A hum without formants before a hiss is how the voicing of a closure sounds: S was heard
# as "X" (eh-k-s), and scored best as "eh-t-s". The hum is cut and the vowel's last formants crossfaded
# into the fricative, as speech runs a vowel into its noise.
MURMUR_HZ = 1000
MURMUR_FRAME = 0.005
MURMUR_DB = 20.0       # the band over 1 kHz this much further under the band below than in the vowel's middle
MURMUR_MAX = 0.05      # a longer stretch is more than a vowel's end: left alone
MURMUR_CROSSFADE = 0.012


def _band_db(band, a, n):
    return _frame_db(band, a, n)


def find_murmurs(data, low, segs):
    """The hums at the ends of vowels before voiceless fricatives: [(first sample, end sample, crossfade
    samples)]; `low` is data under MURMUR_HZ (sample for sample), the rest of data is the band over it."""
    n = int(MURMUR_FRAME * audio.RATE)
    high = [d - lo for d, lo in zip(data, low)]
    out = []
    for k in range(len(segs) - 1):
        (v, a, b), nxt = segs[k], segs[k + 1][0]
        if v not in VOWELS or nxt not in JOIN_FRICATIVES or b - a < 4 * MURMUR_FRAME:
            continue

        def tilt(t):
            i = int(t * audio.RATE)
            return _band_db(low, i, n) - _band_db(high, i, n)

        middle = sorted(tilt(t) for t in frange(a + (b - a) * 0.25, a + (b - a) * 0.75, MURMUR_FRAME))
        usual = middle[len(middle) // 2]
        # Festival's vowel ends 20-25 ms before the wave's: the hum is looked for up to 50 ms past it.
        frames = frange(b - 0.03, b + 0.05, MURMUR_FRAME)
        loud = max(_band_db(low, int(t * audio.RATE), n) for t in frange(a, b, MURMUR_FRAME))
        hum = [t for t in frames if tilt(t) > usual + MURMUR_DB and
               _band_db(low, int(t * audio.RATE), n) > loud - 20.0]
        if not hum:
            continue
        # The run of hum that ends the vowel: from its last frame back while the frames go on humming.
        end = hum[-1]
        start = end
        while start - MURMUR_FRAME in hum or any(abs(h - (start - MURMUR_FRAME)) < 1e-9 for h in hum):
            start -= MURMUR_FRAME
        if end + MURMUR_FRAME - start <= MURMUR_MAX:
            out.append((int(start * audio.RATE), int((end + MURMUR_FRAME) * audio.RATE),
                        int(MURMUR_CROSSFADE * audio.RATE)))
    return out


def close_join_gaps(data, segs, more=()):
    """Cuts the gaps find_join_gaps finds (and the stretches in `more`, as (first sample, end sample,
    crossfade samples)), crossfading their two sides (equal power: the noise and the voice are
    unrelated). Returns the new samples, the phones moved to match and the seconds cut."""
    # Stretches that meet or overlap (a hum and the gap after it) are cut as one.
    cuts = []
    for a, b, x in sorted(list(find_join_gaps(data, segs)) + list(more)):
        if cuts and a <= cuts[-1][1]:
            pa, pb, px = cuts[-1]
            cuts[-1] = (pa, max(pb, b), max(px, x))
        else:
            cuts.append((a, b, x))
    out = list(data)
    segs = list(segs)
    removed = 0
    for a, b, x in reversed(cuts):
        x = max(1, min(x, a, len(out) - b))
        mixed = [out[a - x + i] * math.cos(0.5 * math.pi * (i + 0.5) / x) +
                 out[b + i] * math.sin(0.5 * math.pi * (i + 0.5) / x) for i in range(x)]
        out[a - x:b + x] = mixed
        cut = (b - a + x) / float(audio.RATE)
        at = (a - x) / float(audio.RATE)
        segs = [(nm, max(at, s - cut) if s > at else s, max(at, e - cut) if e > at else e) for nm, s, e in segs]
        removed += b - a + x
    return out, segs, removed / float(audio.RATE)


# A letter name that ends in a fricative is that fricative: F is "eh" and then its /f/, S is "eh" and its /s/.
# The voice lets a phrase's last sound die away, and the /f/ of F came out 35 dB under its vowel, where the
# /f/ of "leaf" is 28 and the fricatives the voice says inside words 25 dB and less (after the lift above):
# a parent heard "eh". The ending is measured in the middle half of its phone (festival's boundaries are
# 20 ms off the wave's, and the vowel's tail lies in the phone's first part) and raised to the level the
# voice gives its kind: weak fricatives as above, the hisses (/s/, /sh/) to 13 dB under the vowel, the
# middle of the 10-15 dB the voice gives them inside words (Sun, Sheep, Horse, Nest, Juice). The gain
# eases in inside the phone and out at its end, so the release that follows keeps its own fall.
SIBILANTS = {"s", "sh", "z", "zh"}
SIBILANT_UNDER_VOWEL_DB = 13.0


def _level_name_ending(data, levels, loudest):
    spoken = [x for x in levels if x[0] != "pau"]
    if not spoken:
        return 0
    name, a, b, _ = spoken[-1]
    if name in WEAK_FRICATIVES:
        target = loudest - FRICATIVE_UNDER_VOWEL_DB
    elif name in SIBILANTS:
        target = loudest - SIBILANT_UNDER_VOWEL_DB
    else:
        return 0
    core_a, core_b = a + (b - a) * 0.25, b - (b - a) * 0.25
    level = audio.window_level(data, int(core_a * audio.RATE), int(core_b * audio.RATE))
    lift = min(FRICATIVE_MAX_LIFT_DB, target - level)
    if lift <= 0.5:
        return 0
    audio.ramp_gain(data, int(core_a * audio.RATE), int(b * audio.RATE), lift)
    return 1


def _level_fricatives(sp, src, dst, segs):
    data = audio.float_samples(src)
    levels = phone_levels(data, segs)
    vowels = [lv for name, _, _, lv in levels if name in VOWELS]
    if not vowels:
        audio.sox([src, dst])
        return
    loudest = max(vowels)
    lifted = 0
    for k, (name, a, b, lv) in enumerate(levels):
        lift = min(FRICATIVE_MAX_LIFT_DB, loudest - FRICATIVE_UNDER_VOWEL_DB - lv)
        # Only a fricative leading into more speech: at the end of a word or a name ("F", "leaf") it
        # trails off as speech does, and raised it grew a breath after it ("eff-uh").
        before_pause = k + 1 >= len(levels) or levels[k + 1][0] == "pau"
        if name in WEAK_FRICATIVES and lift > 0.5 and not before_pause:
            audio.ramp_gain(data, int(a * audio.RATE), int(b * audio.RATE), lift)
            lifted += 1
    if sp["kind"] == "name":
        lifted += _level_name_ending(data, levels, loudest)
    if sp["kind"] == "word":
        first = next((x for x in phone_levels(data, segs) if x[0] != "pau"), None)
        if first and first[0] not in VOWELS and loudest - first[3] > ONSET_UNDER_VOWEL_DB:
            raise SystemExit("voices: %s: its first sound /%s/ is %.0f dB under its vowel (at most %.0f): it "
                             "would not be heard" % (sp["clip"], first[0], loudest - first[3], ONSET_UNDER_VOWEL_DB))
    if lifted:
        audio.write_float(data, dst)
    else:
        audio.sox([src, dst])


def _finish(sp, raw, out_ogg, work):
    tag = re.sub(r"[^A-Za-z0-9]", "_", sp["clip"])
    resampled = os.path.join(work, tag + "-resampled.wav")
    # The voice reaches full scale at some plosives, and the resample overshoots them: 6 dB of headroom
    # keeps them whole (the level is set at the end). Each 16-bit step is dithered, as the recogniser
    # and the ear hear it: without the dither, Moon was heard as "quilt".
    audio.sox([raw, "-r", str(audio.RATE), "-c", "1", "-b", "16", resampled, "gain", "-6"])
    segs = _segments(raw)
    if sp["kind"] in JOINED_KINDS and segs:
        _, low, _ = audio.split_band(resampled, MURMUR_HZ)
        data = audio.float_samples(resampled)
        hums = find_murmurs(data, low, segs)
        eased = ease_vowel_swells(data, segs)
        data, segs, cut = close_join_gaps(data, segs, hums)
        if cut or eased:
            joined = os.path.join(work, tag + "-joined.wav")
            audio.write_float(data, joined)
            resampled = joined
    # The silence is found on the unfiltered voice, and cut with a margin: filtering first and cutting at
    # a fixed level took the burst of an initial b, k or g with it (Car was heard as "lion").
    start, end = audio.speech_bounds(resampled)
    full = os.path.join(work, tag + "-full.wav")
    declicked = os.path.join(work, tag + "-declick.wav")
    audio.declick(resampled, declicked)
    _level_fricatives(sp, declicked, full, segs)
    length = audio.stats(full)["length"]
    a = max(0.0, start - ONSET_MARGIN)
    b = min(length, end + TAIL_MARGIN)
    # The fades run over the margins only (quiet before the onset, the release after the end).
    trimmed = os.path.join(work, tag + "-trim.wav")
    audio.sox([full, trimmed, "trim", "%.4f" % a, "=%.4f" % b, "highpass", "70"] + LIFT +
              ["fade", "t", "%.4f" % max(0.004, (start - a) * 0.7), "-0", "%.4f" % max(0.01, (b - end) * 0.8)])
    if sp["kind"] == "sound":
        # One clean utterance, repeated with rising pitch and even gaps: a seamless, rhythmic loop.
        parts = []
        for k in range(sp["repeat"]):
            p = os.path.join(work, "%s-rep%d.wav" % (tag, k))
            shift = SOUND_PITCH[k % len(SOUND_PITCH)]
            audio.sox([trimmed, p] + (["pitch", str(shift)] if shift else []) + ["pad", "0", str(SOUND_GAP)])
            parts.append(p)
        joined = os.path.join(work, tag + "-loop.wav")
        audio.sox(parts + [joined])
        trimmed = joined
    else:
        padded = os.path.join(work, tag + "-pad.wav")
        audio.sox([trimmed, padded, "pad", "0.02", "0.04"])
        trimmed = padded
    level = os.path.join(work, tag + "-level.wav")
    audio.normalise(trimmed, level, audio.VOICE_RMS_DB)
    audio.encode(level, out_ogg, sp["clip"], quality=audio.VOICE_QUALITY)


def _key(sp):
    code = [util.file_digest(__file__), util.file_digest(audio.__file__)]
    return util.digest("voice", code, VOICE, sp)


def _out(sp):
    return util.res_path("%s/%s.ogg" % (folder(sp["kind"]), sp["clip"]))


def _synth_batch(batch):
    work = util.tmpdir()
    try:
        _festival(batch, work)
        for i, sp in enumerate(batch):
            raw = os.path.join(work, "raw%d.wav" % i)
            engine = "festival"
            if not _usable(raw):
                engine = "espeak-ng"
                _espeak(sp, raw)
                # Festival's phone times do not describe espeak's wave.
                lab = os.path.join(work, "seg%d.lab" % i)
                if os.path.exists(lab):
                    os.unlink(lab)
            util.build(_out(sp), _key(sp), lambda tmp, sp=sp, raw=raw: _finish(sp, raw, tmp, work))
            util.log("    %s by %s" % (sp["clip"], engine))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return len(batch)


def run(table, pool):
    util.log("voices")
    all_specs = specs(table)
    names = [s["clip"].lower() for s in all_specs]
    dupes = sorted({n for n in names if names.count(n) > 1})
    if dupes:
        raise SystemExit("voice clip names clash (they are matched without case): %s" % ", ".join(dupes))
    st = util.stamps()
    stale = [s for s in all_specs if util.FORCE or not st.fresh(_out(s), _key(s))]
    if stale:
        half = (len(stale) + 1) // 2
        batches = [b for b in (stale[:half], stale[half:]) if b]
        pool.map(_synth_batch, batches)
    facts = {}
    for s in all_specs:
        out = _out(s)
        facts[s["clip"]] = dict(audio.cached_stats(out), path=os.path.relpath(out, util.RES)[:-4], kind=s["kind"])
    return facts

