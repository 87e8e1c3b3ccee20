# Voices: letter names, looping letter sounds, vocabulary words and story lines, spoken by festival's
# us-slt-hts voice (espeak-ng only when festival gives nothing usable), trimmed, brought to one
# loudness with sox and encoded as mono Ogg Vorbis.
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
    for i, sp in enumerate(batch):
        raw = os.path.join(work, "raw%d.wav" % i)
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
    # The silence is found on the unfiltered voice, and cut with a margin: filtering first and cutting at
    # a fixed level took the burst of an initial b, k or g with it (Car was heard as "lion").
    start, end = audio.speech_bounds(resampled)
    full = os.path.join(work, tag + "-full.wav")
    declicked = os.path.join(work, tag + "-declick.wav")
    audio.declick(resampled, declicked)
    _level_fricatives(sp, declicked, full, _segments(raw))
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

