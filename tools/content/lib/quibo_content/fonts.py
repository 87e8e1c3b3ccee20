# Bundles the Andika font family (the letters' typeface) with its SIL Open Font License.
import glob
import os
import shutil

from . import licences, util

OUT = "Fonts"


def run():
    util.log("fonts")
    fonts = sorted(glob.glob(os.path.join(util.FONT_DIR, "Andika-*.ttf")))
    if not fonts:
        raise SystemExit("Andika is missing: apt-get install fonts-sil-andika")
    for src in fonts:
        out = util.res_path("%s/%s" % (OUT, os.path.basename(src)))
        util.build(out, util.digest("font", util.file_digest(src)), lambda tmp, src=src: shutil.copyfile(src, tmp))
    text = licences.ofl_text()
    out = util.res_path("%s/OFL.txt" % OUT)

    def write(tmp):
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)

    util.build(out, util.digest("ofl", text), write)
