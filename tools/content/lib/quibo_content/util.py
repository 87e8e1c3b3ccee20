# Shared plumbing for the content generator: paths, tool calls, up-to-date checks and PNG output.
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

TOOLS = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))  # tools/content
REPO = os.path.dirname(os.path.dirname(TOOLS))
ASSETS = os.path.join(REPO, "assets")
RES = os.path.join(ASSETS, "Resources")
CACHE = os.path.join(TOOLS, ".cache")
EMOJI = os.path.join(TOOLS, "node_modules", "fluentui-emoji", "icons", "flat")
OWN_SVG = os.path.join(TOOLS, "svg")
FONT_DIR = "/usr/share/fonts/truetype/andika"

# ImageMagick's own binary: the generator never needs a wrapper in front of it.
CONVERT = next((p for p in ("/usr/bin/convert-im6.q16", "/usr/bin/convert") if os.path.exists(p)), "convert")
MONTAGE = next((p for p in ("/usr/bin/montage-im6.q16", "/usr/bin/montage") if os.path.exists(p)), "montage")

_print_lock = threading.Lock()


def log(msg):
    with _print_lock:
        print(msg, flush=True)


# The machine's cores are shared: every tool runs single-threaded, and the pool runs two at a time.
TOOL_ENV = dict(os.environ, OMP_NUM_THREADS="1", MAGICK_THREAD_LIMIT="1", OMP_THREAD_LIMIT="1")


def run(cmd, stdin=None, capture=False, env=None, cwd=None):
    """Runs a tool without a shell; a failure stops the build with the tool's own message."""
    proc = subprocess.run(cmd, input=stdin, stdout=subprocess.PIPE if capture else subprocess.DEVNULL,
                          stderr=subprocess.PIPE, env=env or TOOL_ENV, cwd=cwd)
    if proc.returncode != 0:
        err = proc.stderr.decode("utf-8", "replace").strip()
        raise RuntimeError("%s failed (%d): %s" % (cmd[0], proc.returncode, err[-2000:]))
    if capture:
        return proc.stdout, proc.stderr
    return None


def ensure_dir(path):
    os.makedirs(path, exist_ok=True)


def res_path(rel):
    return os.path.join(RES, rel)


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        if isinstance(p, bytes):
            h.update(p)
        else:
            h.update(json.dumps(p, sort_keys=True, default=str).encode("utf-8"))
        h.update(b"\0")
    return h.hexdigest()


def file_digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Stamps:
    """Remembers, per output file, the digest of the recipe that made it, so unchanged work is skipped.

    An output counts as up to date only when it exists, its recipe digest matches and its bytes are the
    ones recorded; a file edited by hand is therefore rebuilt. Worker processes send their records
    back to the main process, which alone writes the stamp file."""

    def __init__(self):
        ensure_dir(CACHE)
        self.path = os.path.join(CACHE, "stamps.json")
        self.lock = threading.Lock()
        try:
            with open(self.path) as f:
                self.data = json.load(f)
        except (OSError, ValueError):
            self.data = {}
        self.touched = set()
        self.updates = {}

    def fresh(self, out, key):
        rel = os.path.relpath(out, REPO)
        with self.lock:
            self.touched.add(rel)
            entry = self.updates.get(rel) or self.data.get(rel)
        if not entry or entry.get("key") != key or not os.path.exists(out):
            return False
        return entry.get("sha") == file_digest(out)

    def record(self, out, key):
        rel = os.path.relpath(out, REPO)
        entry = {"key": key, "sha": file_digest(out)}
        with self.lock:
            self.touched.add(rel)
            self.updates[rel] = entry
            self.data[rel] = entry

    def take(self):
        """What this process made or checked since the last take: (updates, touched)."""
        with self.lock:
            up, touched = self.updates, self.touched
            self.updates, self.touched = {}, set()
        return up, touched

    def merge(self, updates, touched):
        with self.lock:
            self.data.update(updates)
            self.touched |= touched

    def save(self):
        tmp = self.path + ".tmp"
        with open(tmp, "w") as f:
            json.dump(self.data, f, indent=0, sort_keys=True)
        os.replace(tmp, self.path)


STAMPS = None
FORCE = False


def stamps():
    global STAMPS
    if STAMPS is None:
        STAMPS = Stamps()
    return STAMPS


def build(out, key, make):
    """Runs make(tmp_path) when out is stale, then moves the result into place atomically."""
    st = stamps()
    if not FORCE and st.fresh(out, key):
        return False
    ensure_dir(os.path.dirname(out))
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(out), prefix=".tmp-", suffix=os.path.splitext(out)[1])
    os.close(fd)
    try:
        make(tmp)
        os.chmod(tmp, 0o644)
        os.replace(tmp, out)
    finally:
        if os.path.exists(tmp):
            os.unlink(tmp)
    st.record(out, key)
    log("  made " + os.path.relpath(out, REPO))
    return True


def _pooled(args):
    fn, item = args
    result = fn(item)
    updates, touched = stamps().take()
    return result, updates, touched


class Pool:
    """A small process pool (two workers: the machine's cores are shared) that carries stamp records home."""

    def __init__(self, workers=2):
        import concurrent.futures
        import multiprocessing
        stamps()  # load before forking so workers start from the same records
        self.ex = concurrent.futures.ProcessPoolExecutor(workers, mp_context=multiprocessing.get_context("fork"))

    def map(self, fn, items):
        results = []
        for result, updates, touched in self.ex.map(_pooled, [(fn, i) for i in items]):
            stamps().merge(updates, touched)
            results.append(result)
        return results

    def close(self):
        self.ex.shutdown()


def tmpdir():
    ensure_dir(os.path.join(CACHE, "tmp"))
    return tempfile.mkdtemp(dir=os.path.join(CACHE, "tmp"))


def svg_to_png(svg_text, out_png, width=None, height=None, quantize=True, colors=256):
    """Rasterises SVG text with rsvg-convert, then shrinks it to a palette PNG where that is invisible."""
    work = tmpdir()
    try:
        svg_file = os.path.join(work, "in.svg")
        with open(svg_file, "w") as f:
            f.write(svg_text)
        raw = os.path.join(work, "raw.png")
        cmd = ["rsvg-convert", "-f", "png", "-o", raw]
        if width:
            cmd += ["-w", str(width)]
        if height:
            cmd += ["-h", str(height)]
        run(cmd + [svg_file], cwd=work)
        finish_png(raw, out_png, quantize=quantize, colors=colors)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def finish_png(src, out_png, quantize=True, colors=256):
    """Strips metadata (so identical pictures give identical bytes) and palettises with pngquant."""
    work = tmpdir()
    try:
        clean = os.path.join(work, "clean.png")
        run([CONVERT, src, "-strip", "-define", "png:exclude-chunks=date,time", "PNG32:" + clean])
        if quantize:
            q = os.path.join(work, "q.png")
            proc = subprocess.run(["pngquant", "--force", "--strip", "--speed", "1", "--quality", "70-100",
                                   "--output", q, str(colors), clean], stderr=subprocess.PIPE,
                                  env=TOOL_ENV)
            # 99: the quality floor could not be met; keep the full-colour picture rather than a poor one.
            if proc.returncode == 0:
                shutil.copyfile(q, out_png)
                return
            if proc.returncode != 99:
                raise RuntimeError("pngquant failed: " + proc.stderr.decode("utf-8", "replace"))
        shutil.copyfile(clean, out_png)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def read_gray(png, scale_to=None):
    """Reads a picture's alpha channel as rows of 0-255 values (PGM through ImageMagick)."""
    cmd = [CONVERT, png, "-alpha", "extract"]
    if scale_to:
        cmd += ["-resize", "%dx%d!" % scale_to]
    out, _ = run(cmd + ["-depth", "8", "pgm:-"], capture=True)
    return parse_pgm(out)


def parse_pgm(data):
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] != b"\n":
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    w, h = int(fields[1]), int(fields[2])
    pix = data[pos:pos + w * h]
    return w, h, [pix[r * w:(r + 1) * w] for r in range(h)]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    import struct
    return struct.unpack(">II", head[16:24])


def write_text_if_changed(path, text):
    ensure_dir(os.path.dirname(path))
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except OSError:
        pass
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)
    log("  wrote " + os.path.relpath(path, REPO))
    return True


def die(msg):
    print("make-content: " + msg, file=sys.stderr)
    sys.exit(1)
