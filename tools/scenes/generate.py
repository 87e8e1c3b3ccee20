#!/usr/bin/env python3
"""Writes every scene (assets/Scenes/), the build list and the templates made by the scripts beside
this one. With --check it writes them into a scratch copy instead and fails when a committed file
differs from what the generator makes, or when a file in a generated folder is made by nothing."""
import argparse
import filecmp
import os
import runpy
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import dev_scenes  # noqa: E402
import game_scenes  # noqa: E402
import scenekit  # noqa: E402

# The template scripts, run in this order after the scenes. Each writes its own files.
TEMPLATE_SCRIPTS = ["transition_template.py", "menu_eyes.py"]

# What the generator reads (made by the content pipeline): the manifest it writes from the letter
# table, the skeletons whose sizes the layouts follow, and the letter pictures whose cropped sizes
# the lesson's touch areas follow, and the fonts whose widths the lesson's words are laid out by.
INPUTS = [("Resources/Content", ".json"), ("Resources/Animations", ".skel.json"),
          ("Resources/Sprites/Letters", ".png"), ("Resources/Sprites/Letters", ".sprite.json"),
          ("Resources/Fonts", ".ttf"),
          # The phase-two previews show each picture at the height the game gives it at rest.
          ("Resources/Sprites/Pictures", ".png"), ("Resources/Sprites/Pictures", ".sprite.json")]

# Generated folders (under assets/): every file in them, of the kind given, must come from here.
OWNED = [("Scenes", ".json"), ("Resources/Prefabs", ".json"), ("Resources/Animations", ".anim.json")]


def write_scenes():
    manifest = scenekit.manifest()
    for name, make in {**game_scenes.SCENES, **game_scenes.UNLISTED}.items():
        scenekit.write(os.path.join(scenekit.SCENES, name + ".scene.json"), scenekit.scene(*make(manifest)))
    for name, make in dev_scenes.SCENES.items():
        scenekit.write(os.path.join(scenekit.SCENES, "Dev", name + ".scene.json"), scenekit.scene(*make(manifest)))
    scenekit.write(os.path.join(scenekit.SCENES, "build.json"), {"scenes": list(game_scenes.SCENES)})


def generate():
    write_scenes()
    for script in TEMPLATE_SCRIPTS:
        runpy.run_path(os.path.join(HERE, script), run_name="__main__")


def _files(root, folder, kind):
    top = os.path.join(root, folder)
    for dirpath, _, names in os.walk(top):
        for n in names:
            if n.endswith(kind):
                yield os.path.relpath(os.path.join(dirpath, n), root)


def check():
    """Regenerates into a scratch tree shaped like the repository and compares with the real one."""
    assets = scenekit.ASSETS
    with tempfile.TemporaryDirectory(prefix="quibo-scenes-") as scratch:
        shutil.copytree(HERE, os.path.join(scratch, "tools", "scenes"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        out = os.path.join(scratch, "assets")
        # The template scripts write into existing folders only.
        for dirpath, _, _ in os.walk(assets):
            os.makedirs(os.path.join(out, os.path.relpath(dirpath, assets)), exist_ok=True)
        for folder, kind in INPUTS:
            for rel in _files(assets, folder, kind):
                shutil.copyfile(os.path.join(assets, rel), os.path.join(out, rel))
        run = subprocess.run([sys.executable, os.path.join(scratch, "tools", "scenes", "generate.py")],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stdout + run.stderr)
            print("the scene generator failed")
            return 1
        made = {rel for folder, kind in OWNED for rel in _files(out, folder, kind)}
        committed = {rel for folder, kind in OWNED for rel in _files(assets, folder, kind)}
        problems = []
        for rel in sorted(made):
            if rel not in committed:
                problems.append("assets/%s: made by the generator but not committed" % rel)
            elif not filecmp.cmp(os.path.join(out, rel), os.path.join(assets, rel), shallow=False):
                problems.append("assets/%s: differs from what the generator makes" % rel)
        for rel in sorted(committed - made):
            problems.append("assets/%s: in a generated folder but made by nothing" % rel)
    for p in problems:
        print(p)
    if problems:
        print("Regenerate with tools/scenes/generate.py (never edit these files by hand).")
        return 1
    print("scenes and templates match the generator (%d files)" % len(made))
    return 0


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail if a committed scene or template is not what the generator makes")
    args = parser.parse_args()
    if args.check:
        sys.exit(check())
    generate()
