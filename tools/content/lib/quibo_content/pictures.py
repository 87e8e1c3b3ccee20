# Vocabulary pictures: Fluent emoji (or our own drawings in tools/content/svg) rasterised as stickers
# with a white border and a soft shadow, so they stand out on any background.
import os
import re

from . import raster, util

OUT = "Sprites/Pictures"
SIZE = 1024  # the picture's world size in units: the game and the stories scale it from this
# Pixels per unit: a picture is drawn at most about 580 units wide (a story's 430 units, squashed up to
# 1.34), so 640 pixels across the canvas keep it crisp; the sticker's empty margin is cropped away.
SCALE = 0.625

STICKER = (
    '<filter id="sticker" x="-12%" y="-12%" width="124%" height="124%" color-interpolation-filters="sRGB">'
    '<feMorphology in="SourceAlpha" operator="dilate" radius="0.75" result="grown"/>'
    '<feGaussianBlur in="grown" stdDeviation="0.55" result="soft"/>'
    '<feOffset in="soft" dy="0.55" result="drop"/>'
    '<feFlood flood-color="#22305A" flood-opacity="0.28"/><feComposite in2="drop" operator="in" result="shadow"/>'
    '<feFlood flood-color="#FFFFFF"/><feComposite in2="grown" operator="in" result="border"/>'
    '<feMerge><feMergeNode in="shadow"/><feMergeNode in="border"/><feMergeNode in="SourceGraphic"/></feMerge>'
    '</filter>')


def emoji_file(name):
    path = os.path.join(util.EMOJI, name + ".svg")
    if not os.path.exists(path):
        raise SystemExit("no Fluent emoji named %r (looked in %s); is tools/content/node_modules installed? "
                         "Run: npm ci --prefix tools/content" % (name, util.EMOJI))
    return path


def inner_svg(text):
    """The drawing inside an <svg> element, without the element itself."""
    start = text.index(">", text.index("<svg")) + 1
    end = text.rindex("</svg>")
    return text[start:end]


def nested(name, x, y, size, rotate=0.0):
    with open(emoji_file(name), encoding="utf-8") as f:
        body = inner_svg(f.read())
    # Ids inside one emoji are unique already; prefixing keeps two embedded emoji from clashing.
    body = re.sub(r'id="([^"]+)"', lambda m: 'id="%s-%s"' % (name, m.group(1)), body)
    body = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s-%s)' % (name, m.group(1)), body)
    body = re.sub(r'href="#([^"]+)"', lambda m: 'href="#%s-%s"' % (name, m.group(1)), body)
    return ('<g transform="translate(%s %s) rotate(%s %s %s)"><svg width="%s" height="%s" viewBox="0 0 32 32">'
            '%s</svg></g>' % (x, y, rotate, size / 2.0, size / 2.0, size, size, body))


def expand_own(text):
    """Our drawings may borrow whole emoji with <use-emoji name= x= y= size= rotate=/>."""

    def repl(m):
        attrs = dict(re.findall(r'(\w+)="([^"]*)"', m.group(0)))
        return nested(attrs["name"], float(attrs.get("x", 0)), float(attrs.get("y", 0)),
                      float(attrs.get("size", 32)), float(attrs.get("rotate", 0)))

    return re.sub(r"<use-emoji\b[^>]*/>", repl, text)


def source(picture):
    """(svg drawing text without its outer element, list of source files it came from)."""
    if "emoji" in picture:
        path = emoji_file(picture["emoji"])
        with open(path, encoding="utf-8") as f:
            return inner_svg(f.read()), [path]
    path = os.path.join(util.OWN_SVG, picture["svg"] + ".svg")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    used = [emoji_file(n) for n in re.findall(r'<use-emoji\b[^>]*name="([^"]+)"', text)]
    return inner_svg(expand_own(text)), [path] + used


def sticker_svg(body, size=SIZE):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="-2 -2 36 36">'
            '<defs>%s</defs><g filter="url(#sticker)"><svg width="32" height="32" viewBox="0 0 32 32" '
            'overflow="visible">%s</svg></g></svg>' % (size, size, STICKER, body))


def _make(job):
    word, picture = job
    body, files = source(picture)
    out = util.res_path("%s/%s.png" % (OUT, word))
    key = util.digest("picture", util.file_digest(__file__), SIZE, SCALE, picture,
                      [util.file_digest(f) for f in files])
    raster.build_cropped([(out, lambda: sticker_svg(body))], key, SCALE)
    return word, {"path": "%s/%s" % (OUT, word), "size": [SIZE, SIZE],
                  "source": picture.get("emoji") and "fluent-emoji:" + picture["emoji"] or "own:" + picture["svg"]}


def run(table, pool):
    util.log("pictures")
    jobs = [(w["word"], w["picture"]) for e in table["letters"] for w in e["words"]]
    return dict(pool.map(_make, jobs))
