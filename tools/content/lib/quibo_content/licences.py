# Licence texts of the outside sources, read from the Debian and npm packages that carry them.
import os

from . import util

ANDIKA_COPYRIGHT = "/usr/share/doc/fonts-sil-andika/copyright"
VOICE_COPYRIGHT = "/usr/share/doc/festvox-us-slt-hts/copyright"
FESTIVAL_COPYRIGHT = "/usr/share/doc/festival/copyright"


def debian_licence(path, name):
    """The stand-alone 'License: name' paragraph of a machine-readable Debian copyright file, as text."""
    with open(path, encoding="utf-8") as f:
        paras = f.read().split("\n\n")
    for p in paras:
        lines = p.split("\n")
        if lines[0].strip() == "License: " + name and len(lines) > 1:
            body = []
            for line in lines[1:]:
                line = line[1:] if line.startswith(" ") else line
                body.append("" if line.strip() == "." else line)
            return "\n".join(body).strip("\n") + "\n"
    raise SystemExit("no %s licence text in %s" % (name, path))


def ofl_text():
    return debian_licence(ANDIKA_COPYRIGHT, "OFL-1.1-RFN")


def festival_licence():
    with open(FESTIVAL_COPYRIGHT, encoding="utf-8") as f:
        text = f.read()
    start = text.index("License:")
    body = text[start + len("License:"):]
    end = body.find("\n\n\n")
    body = body if end < 0 else body[:end]
    return "\n".join(line.strip() for line in body.strip("\n").split("\n")).strip() + "\n"


def emoji_licence():
    path = os.path.join(util.TOOLS, "node_modules", "fluentui-emoji", "LICENSE")
    with open(path, encoding="utf-8") as f:
        return f.read().strip() + "\n"


def emoji_version():
    import json
    with open(os.path.join(util.TOOLS, "node_modules", "fluentui-emoji", "package.json")) as f:
        return json.load(f)["version"]
