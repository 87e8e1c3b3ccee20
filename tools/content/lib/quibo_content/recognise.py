# The voice check: a speech recogniser (pocketsphinx, en-us) names every word clip from the 52 words and
# every letter name from the 26, for the shipped clips and for the bare festival voice; the check fails
# when our processing makes a clip harder to recognise than the voice it started from.
#
# Also runs as a script under a Python that has the Debian pocketsphinx module:
#   python3 recognise.py DICT GRAMMAR PAD NOISE FILE...   prints one JSON line per file.
import json
import os
import shutil
import subprocess
import sys

MODEL = "/usr/share/pocketsphinx/model/en-us"
CMUDICT = os.path.join(MODEL, "cmudict-en-us.dict")
RATE = 16000
PADS = (0.15, 0.25, 0.35)  # seconds of room before and after a clip, as a listener would hear it
NOISE_RMS = 10.0    # a quiet room (about -70 dBFS): the recogniser misjudges clips set in digital silence
MIN_WORDS = 50      # of the 52 words, at least this many must be heard as themselves
MIN_NAMES = 20      # of the 26 letter names, at least this many, with the decoys among the choices


def _pcm(path, pad):
    # -R: sox dithers when it resamples, and a fresh dither each run was enough to flip a word.
    args = ["sox", "-R", path, "-t", "raw", "-r", str(RATE), "-c", "1", "-b", "16", "-e", "signed", "-"]
    if pad:
        args += ["pad", str(pad), str(pad)]
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout


_room = []


def _with_noise(data, rms):
    import array
    import random
    a = array.array("h")
    a.frombytes(data)
    if len(_room) < len(a):
        r = random.Random(1)  # the same room every run, so a result never flips by chance
        _room[:] = [int(round(r.gauss(0.0, rms))) for _ in range(len(a) + RATE)]
    return array.array("h", [max(-32768, min(32767, x + n)) for x, n in zip(a, _room)]).tobytes()


def _decode_main(argv):
    import pocketsphinx
    dict_path, gram_path, pad, noise = argv[0], argv[1], float(argv[2]), float(argv[3])
    for path in argv[4:]:
        # A decoder of its own for every clip: the recogniser adapts its noise and mean estimates as it
        # goes, so a clip's result would otherwise depend on the clips before it. The clip is heard twice
        # and the second hearing counts: a fresh decoder's first guess at the noise is far off.
        config = pocketsphinx.Decoder.default_config()
        config.set_string("-hmm", os.path.join(MODEL, "en-us"))
        config.set_string("-dict", dict_path)
        config.set_string("-jsgf", gram_path)
        config.set_string("-logfn", os.devnull)
        decoder = pocketsphinx.Decoder(config)
        data = _pcm(path, pad)
        if noise:
            data = _with_noise(data, noise)
        for _ in range(2):
            decoder.start_utt()
            decoder.process_raw(data, False, True)
            decoder.end_utt()
        hyp = decoder.hyp()
        print(json.dumps({"file": path, "heard": hyp.hypstr if hyp else ""}), flush=True)
    return 0


def python_with_pocketsphinx():
    """The interpreter to decode with: this one if it has the module, else Debian's own python3."""
    for exe in (sys.executable, "/usr/bin/python3"):
        if not exe or not os.path.exists(exe):
            continue
        probe = subprocess.run([exe, "-c", "import pocketsphinx"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if probe.returncode == 0:
            return exe
    return None


def _cmudict():
    entries = {}
    with open(CMUDICT, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2:
                continue
            word = parts[0].split("(")[0]
            entries.setdefault(word, []).append(" ".join(parts[1:]))
    return entries


# Festival's phone set has two the recogniser's lacks.
SPHINX_PHONE = {"ax": "AH", "axr": "ER"}


def _phones(cmu_phones):
    return " ".join(SPHINX_PHONE.get(p.rstrip("012"), p.rstrip("012").upper()) for p in cmu_phones.split())


def vocabulary(table):
    """The two closed sets: {token: [pronunciations]} for the words and for the letter names, and the
    clip each token belongs to. A word the recogniser's dictionary lacks takes our lexicon's phones
    (so "xmas" must be heard as the lexicon says it: "Christmas")."""
    cmu = _cmudict()
    lexicon = {w.lower(): p for w, p in table.get("lexicon", {}).items() if w != "about"}
    words, names, decoys = {}, {}, {}
    for e in table["letters"]:
        L = e["letter"]
        # The standard name of the letter: of the dictionary's variants the one our table says ("a" is
        # also the article "ah", which is no letter name), else its first; a glide added for the voice's
        # sake (O is "ow uh") is not the standard.
        variants = cmu.get(L.lower()) or [_phones(e["name"])]
        ours = _phones(e["name"])
        plain = ours if ours in variants else variants[0]
        names["letter_" + L.lower()] = {"clip": "Letter-" + L, "say": [plain]}
        for i, pron in enumerate(_decoys(L.lower(), plain)):
            decoys["decoy_%s%d" % (L.lower(), i + 1)] = {"say": [pron], "of": "letter_" + L.lower()}
        for w in e["words"]:
            key = w.get("say", w["word"]).lower()
            if key in lexicon:
                pron = [_phones(lexicon[key])]
            elif key in cmu:
                pron = cmu[key]
            else:
                raise SystemExit("voices-check: no pronunciation for %r: add it to the lexicon in letters.json" % key)
            words[w["word"].lower()] = {"clip": "Word-" + w["word"], "say": pron}
    return words, names, decoys


# The respellings the names were once given so the recogniser would hear them, as a parent heard them:
# "oh-uh" and "eh-h-s".
OLD_RESPELLINGS = {"o": "OW UH", "s": "EH HH S"}


def _decoys(letter, plain):
    """Respellings of a letter name a listener would hear as odd: a glide after it ("oh-uh", "ay-uh"), and
    the old respellings. They are extra choices for the recogniser, and none may win: a clip heard as one
    says the name the way a parent would not."""
    out = [plain + " AH"]
    if OLD_RESPELLINGS.get(letter, plain) != plain:
        out.append(OLD_RESPELLINGS[letter])
    return out


VOWEL_PHONES = {"aa", "ae", "ah", "ao", "aw", "ay", "eh", "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw"}


def _write_set(vocab, work, name):
    dict_path = os.path.join(work, name + ".dict")
    with open(dict_path, "w") as f:
        for token in sorted(vocab):
            for i, pron in enumerate(vocab[token]["say"]):
                f.write("%s %s\n" % (token if i == 0 else "%s(%d)" % (token, i + 1), pron))
    gram_path = os.path.join(work, name + ".gram")
    with open(gram_path, "w") as f:
        f.write("#JSGF V1.0;\ngrammar %s;\npublic <%s> = %s;\n" % (name, name, " | ".join(sorted(vocab))))
    return dict_path, gram_path


def decode(python, dict_path, gram_path, files, pad, noise):
    proc = subprocess.run([python, os.path.abspath(__file__), dict_path, gram_path, str(pad), str(noise)] + files,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if proc.returncode != 0:
        raise SystemExit("voices-check: the recogniser failed: " + proc.stderr.decode("utf-8", "replace")[-2000:])
    out = proc.stdout
    heard = {}
    for line in out.decode("utf-8").splitlines():
        rec = json.loads(line)
        heard[rec["file"]] = rec["heard"]
    return [heard.get(f, "") for f in files]


def _raw_voices(table, work, clips):
    """The same festival voice, with nothing of ours done to it (espeak-ng where the pipeline uses it)."""
    from . import voices
    specs = [s for s in voices.specs(table) if s["clip"] in clips]
    voices._festival(specs, work)
    paths = {}
    for i, sp in enumerate(specs):
        raw = os.path.join(work, "raw%d.wav" % i)
        if not voices._usable(raw):
            voices._espeak(sp, raw)
        paths[sp["clip"]] = raw
    return paths


# Each condition: its name, the paddings tried and the room noise. A clip is heard as what most of its
# paddings give (a single decoding flips on a few samples' difference). The check holds to the last.
CONDITIONS = [("bare", (0.0,), 0.0), ("room", PADS, NOISE_RMS)]


def _majority(answers):
    best = max(set(answers), key=lambda a: (answers.count(a), -answers.index(a)))
    return best if answers.count(best) * 2 > len(answers) else answers[0] + "?"


def run(table):
    from . import util, voices
    util.log("voices-check")
    python = python_with_pocketsphinx()
    if python is None or not os.path.isdir(MODEL):
        raise SystemExit("voices-check needs these Debian packages: apt-get install -y pocketsphinx "
                         "pocketsphinx-en-us python3-pocketsphinx")
    words, names, decoys = vocabulary(table)
    work = util.tmpdir()
    try:
        failures = []
        results = {}
        for set_name, vocab, kind, extra in (("words", words, "word", {}), ("names", names, "name", decoys)):
            dict_path, gram_path = _write_set(dict(vocab, **extra), work, set_name)
            tokens = sorted(vocab, key=lambda t: vocab[t]["clip"])
            clips = [vocab[t]["clip"] for t in tokens]
            raw_dir = os.path.join(work, set_name)
            os.makedirs(raw_dir)
            raw = _raw_voices(table, raw_dir, set(clips))
            shipped = [util.res_path("%s/%s.ogg" % (voices.folder(kind), c)) for c in clips]
            missing = [p for p in shipped if not os.path.exists(p)]
            if missing:
                raise SystemExit("voices-check: missing clips (run the voices stage): " + ", ".join(missing))
            heard = {}
            for cond, pads, noise in CONDITIONS:
                for source, files in (("raw", [raw[c] for c in clips]), ("shipped", shipped)):
                    runs = [decode(python, dict_path, gram_path, files, pad, noise) for pad in pads]
                    heard[(source, cond)] = [_majority([r[i] for r in runs]) for i in range(len(files))]
            rows = []
            for i, token in enumerate(tokens):
                row = {"clip": clips[i], "token": token}
                for (source, cond), got in heard.items():
                    row[source + "_" + cond] = got[i]
                rows.append(row)
                held = CONDITIONS[-1][0]
                if row["raw_" + held] == token and row["shipped_" + held] != token:
                    failures.append("%s is heard as %r, the bare voice as itself" % (clips[i], row["shipped_" + held]))
                # Heard as its own name said oddly: the parent hears that oddity. (Heard as another
                # letter's respelling, it is simply misheard, like being heard as another letter.)
                decoy = extra.get(row["shipped_" + held].rstrip("?"))
                if decoy and decoy["of"] == token:
                    failures.append("%s is heard as its respelling %r (%s), not as the plain name" % (
                        clips[i], row["shipped_" + held], decoy["say"][0]))
            results[set_name] = rows
            _log_table(util, set_name, rows)
        held = CONDITIONS[-1][0]
        good = sum(r["shipped_" + held] == r["token"] for r in results["words"])
        named = sum(r["shipped_" + held] == r["token"] for r in results["names"])
        if named < MIN_NAMES:
            failures.append("only %d of %d letter names are heard as themselves (at least %d must be)"
                            % (named, len(results["names"]), MIN_NAMES))
        if good < MIN_WORDS:
            failures.append("only %d of %d words are heard as themselves (at least %d must be)"
                            % (good, len(results["words"]), MIN_WORDS))
        report = os.path.join(util.CACHE, "voices-check.json")
        util.ensure_dir(util.CACHE)
        with open(report, "w") as f:
            json.dump(results, f, indent=1)
        if failures:
            raise SystemExit("voices-check failed:\n  " + "\n  ".join(failures))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return results


def _log_table(util, set_name, rows):
    conds = [c[0] for c in CONDITIONS]
    util.log("  %-16s %s" % ("clip", "  ".join("%-11s %-11s" % ("raw " + c, "shipped " + c) for c in conds)))
    for r in rows:
        cells = []
        for c in conds:
            for source in ("raw", "shipped"):
                got = r["%s_%s" % (source, c)]
                cells.append("%-11s" % ("ok" if got == r["token"] else (got or "-").replace("letter_", "")))
        util.log("  %-16s %s" % (r["clip"], "  ".join(cells)))
    for c in conds:
        util.log("  %s, %s: raw %d of %d, shipped %d of %d" % (
            set_name, c, sum(r["raw_" + c] == r["token"] for r in rows), len(rows),
            sum(r["shipped_" + c] == r["token"] for r in rows), len(rows)))


if __name__ == "__main__":
    sys.exit(_decode_main(sys.argv[1:]))
