# Writes assets/CREDITS.md: every outside source the packaged content comes from, with its licence.
import os

from . import licences, util

MICROSOFT_MIT = """MIT License

Copyright (c) Microsoft Corporation.

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
"""


def _block(text):
    return "```\n" + text.rstrip("\n") + "\n```\n"


def _placed_emoji(table, word):
    import re
    pic = next(w["picture"] for e in table["letters"] for w in e["words"] if w["word"] == word)
    with open(os.path.join(util.OWN_SVG, pic["svg"] + ".svg"), encoding="utf-8") as f:
        names = re.findall(r'<use-emoji\b[^>]*name="([^"]+)"', f.read())
    return sorted(set(names))


def _and(items):
    return items[0] if len(items) == 1 else ", ".join(items[:-1]) + " and " + items[-1]


def render(table):
    emoji_words, own_words = [], []
    for e in table["letters"]:
        for w in e["words"]:
            pic = w["picture"]
            if "emoji" in pic:
                emoji_words.append("%s (`%s`)" % (w["word"], pic["emoji"]))
            else:
                own_words.append(w["word"])
    out = []
    out.append("# Credits\n")
    out.append("Everything under `assets/` is made by the content generator in `tools/` (`tools/make-content`) "
               "from the table `tools/content/letters.json`. This file lists every outside source it draws on and "
               "the licence each comes under. It is written by the generator; edit `tools/content/lib/"
               "quibo_content/credits.py` instead.\n")
    out.append("## Andika font\n")
    out.append("- Files: `Resources/Fonts/Andika-*.ttf`, unmodified, with the licence in `Resources/Fonts/OFL.txt`.\n"
               "- Copyright (c) 2004-2022 SIL International, with Reserved Font Names \"Andika\" and \"SIL\".\n"
               "- Licence: SIL Open Font License, Version 1.1 (full text below and in `Resources/Fonts/OFL.txt`).\n"
               "- The letter characters in `Resources/Sprites/Letters/` are pictures drawn from Andika's glyph "
               "outlines; the OFL places no requirement on documents and pictures made with the font.\n")
    out.append("## Fluent Emoji\n")
    out.append("- Source: the npm package `fluentui-emoji` %s (MIT, Copyright (c) 2022 Mohammad Abu Mattar), which "
               "packages Microsoft's Fluent Emoji (MIT, Copyright (c) Microsoft Corporation). Only the flat style "
               "SVGs are used, by the generator; the package is not shipped.\n" % licences.emoji_version())
    out.append("- Used for these vocabulary pictures (rasterised with a white sticker border): "
               + ", ".join(emoji_words) + ".\n")
    for word in own_words:
        placed = _placed_emoji(table, word)
        if placed:
            out.append("- Our drawing `%s` also places the emoji %s.\n" % (word, _and(["`%s`" % n for n in placed])))
    from . import art_story
    out.append("- The king's story waves the emoji `%s` as his hand (`Resources/Sprites/Stories/Hand_Wave.png`).\n"
               % art_story.WAVE_EMOJI)
    things = sorted(table.get("things", {}).items())
    emoji_things = ["%s (`%s`)" % (n, p["emoji"]) for n, p in things if "emoji" in p]
    if emoji_things:
        out.append("- The stories' second things (`Resources/Sprites/Stories/Thing_<Name>.png`, stickers like the "
                   "pictures): " + ", ".join(emoji_things) + ".\n")
    own_things = [n for n, p in things if "svg" in p]
    if own_things:
        out.append("- Our drawings of the stories' things (`tools/content/svg/`): " + ", ".join(own_things) + ".\n")
    out.append("## Voices\n")
    out.append("- Every spoken clip in `Resources/Audio/Letters`, `LetterSounds`, `Words` and `Stories` was "
               "synthesised by the Festival Speech Synthesis System (Centre for Speech Technology Research, "
               "University of Edinburgh) with the voice `cmu_us_slt_arctic_hts` (Carnegie Mellon University; HTS "
               "parts by the Nagoya and Tokyo Institutes of Technology), then trimmed and levelled with sox.\n"
               "- Licences: Festival's own licence, and for the voice the EST-2003 and EST-2000 licences and the "
               "BSD 3-clause licence of its HTS files (texts below). None of their code or data is shipped; only "
               "the speech they produced.\n")
    out.append("## Made by us\n")
    out.append("- Pictures drawn for this game (`tools/content/svg/`): " + ", ".join(own_words) + ".\n"
               "- The letter characters, frames and eyes, the egg with its cracks, halves and decorations, the "
               "balloons, the letter wheel, the backgrounds, title and logo, the sea, boats, rowing bot, splash, "
               "sea threats and water chunks, the buttons, panels and banner frame, the effect sprites and the "
               "fade screen, the story ground, the application icon (`Icons/`): drawn as SVG by the generator.\n"
               "- The skeletal animations in `Resources/Animations/` (stories, loading bot, egg, logo, intro, menu): "
               "posed by the generator from those pictures.\n"
               "- All sound effects and both music loops: synthesised with sox by the generator.\n"
               "- These come under the project's own licence (`LICENSE`, MIT).\n")
    out.append("## Tools\n")
    out.append("rsvg-convert (librsvg), ImageMagick, pngquant, sox, oggenc (vorbis-tools), Festival and Node's npm "
               "are used to make the content; nothing of theirs is shipped.\n")
    out.append("## Licence texts\n")
    out.append("### SIL Open Font License 1.1 (Andika)\n" + _block(licences.ofl_text()))
    out.append("### MIT (fluentui-emoji npm package)\n" + _block(licences.emoji_licence()))
    out.append("### MIT (Microsoft Fluent Emoji)\n" + _block(MICROSOFT_MIT))
    out.append("### Festival\n" + _block(licences.festival_licence()))
    for name in ("EST-2003", "EST-2000", "BSD-3-clause"):
        out.append("### %s (cmu_us_slt_arctic_hts)\n" % name
                   + _block(licences.debian_licence(licences.VOICE_COPYRIGHT, name)))
    return "\n".join(out)


def run(table):
    util.log("credits")
    util.write_text_if_changed(util.ASSETS + "/CREDITS.md", render(table))
