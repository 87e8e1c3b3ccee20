# A small builder for scene and template files: objects with components and children, references
# that follow the objects they point at, resource handles, and one deterministic way to write JSON.
import json
import os

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPO = os.path.dirname(TOOLS)
ASSETS = os.path.join(REPO, "assets")
RESOURCES = os.path.join(ASSETS, "Resources")
SCENES = os.path.join(ASSETS, "Scenes")

# The reference screen every scene is laid out on: one world unit is one of its pixels, and the
# camera's orthographic size is half its height.
REFERENCE = (2048, 1536)
ORTHO = REFERENCE[1] // 2


# ---------------- resources ----------------
def sprite(path):
    return {"sprite": path}


def clip(path):
    return {"clip": path}


def skeleton(path):
    return {"skeleton": path}


def prefab(path):
    return {"prefab": path}


def animator(path):
    return {"animator": path}


def hexc(h, a=1.0):
    """'#rrggbb' as four floats from 0 to 1."""
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [a]


# ---------------- objects ----------------
class Ref:
    """A reference to an object of the same tree, written as its path from the root when the file is
    written, so renaming or moving the object cannot leave the reference behind."""

    def __init__(self, target):
        self.target = target

    def to_json(self):
        return {"ref": self.target.path()}


def ref(target):
    return Ref(target)


def component(type_name, **fields):
    """A component: its type, then its fields in the order given (the names the game's code binds)."""
    return {"type": type_name, **fields}


class Obj:
    """One object of a scene or template. Unset fields are left out of the file so the loader's
    defaults hold; `pos` is (x, y) or (x, y, z), `scale` a number or three numbers, `rot` degrees."""

    def __init__(self, name, *components, children=(), tag=None, layer=None, active=True,
                 pos=None, rot=None, scale=None):
        self.name = name
        self.components = list(components)
        self.children = []
        self.parent = None
        self.tag, self.layer, self.active = tag, layer, active
        self.pos, self.rot, self.scale = pos, rot, scale
        self.add(*children)

    def add(self, *children):
        for c in children:
            c.parent = self
            self.children.append(c)
        return self

    def path(self):
        return self.name if self.parent is None else self.parent.path() + "/" + self.name

    def to_json(self):
        out = {"name": self.name}
        if self.tag is not None:
            out["tag"] = self.tag
        if self.layer is not None:
            out["layer"] = self.layer
        if not self.active:
            out["active"] = False
        transform = {}
        if self.pos is not None:
            transform["position"] = list(self.pos) + [0] * (3 - len(self.pos))
        if self.rot is not None:
            transform["rotation"] = self.rot
        if self.scale is not None:
            transform["scale"] = list(self.scale) if isinstance(self.scale, (list, tuple)) else self.scale
        if transform:
            out["transform"] = transform
        if self.components:
            out["components"] = [_plain(c) for c in self.components]
        if self.children:
            out["children"] = [c.to_json() for c in self.children]
        return out


def _plain(value):
    """Resolves references and turns tuples into lists, keeping the order of every mapping."""
    if isinstance(value, (Ref, Obj)):
        return value.to_json()
    if isinstance(value, dict):
        return {k: _plain(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [_plain(v) for v in value]
    return value


def scene(*objects):
    return {"objects": [o.to_json() for o in objects]}


# ---------------- components the scenes share ----------------
def main_camera(background="#FFFFFFFF", **fit):
    """The scene camera, fitted to the screen's shape when the scene starts (fields of
    CCameraMultipleResolution in `fit`)."""
    return Obj("Main Camera", component("Camera", orthographicSize=ORTHO, backgroundColor=background),
               component("CCameraMultipleResolution", **fit), tag="MainCamera", pos=(0, 0, -10))


def sprite_renderer(path, layer="Default", order=0, **fields):
    return component("SpriteRenderer", m_Sprite=sprite(path), m_SortingLayerName=layer, m_SortingOrder=order,
                     **fields)


def scale_by_ratio(r4_3, r16_9, r19_9):
    """The object's scale on 4:3 screens, on screens up to 16:9 (16:10 included) and on wider ones."""
    return component("ScaleMultiResolution", scaleRatio_4_3=r4_3, scaleRatio_16_9=r16_9, scaleRatio_19_9=r19_9)


def background(path):
    """A full-screen backdrop of the reference size, grown on screens wider than 16:9 so it still
    reaches both sides (the camera shows 2048 units across up to 16:9, about 2560 at 2.2:1)."""
    return Obj("Background", sprite_renderer(path, "BG"), scale_by_ratio(1.0, 1.0, 1.25), pos=(0, 0, 0), scale=1.0)


# ---------------- the inputs ----------------
def manifest():
    """What the content pipeline made from the letter table (tools/content/letters.json): per letter
    its sprites, clips and words, plus the sizes of every other sprite and the skeletons' animations."""
    with open(os.path.join(RESOURCES, "Content", "letters.json"), encoding="utf-8") as f:
        return json.load(f)


# ---------------- writing ----------------
def dumps(data):
    return json.dumps(_plain(data), indent=1, ensure_ascii=False) + "\n"


def write(path, data):
    """Writes `data` as JSON at `path` (made if missing) unless the file already holds exactly that.
    Returns the path."""
    text = dumps(data)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return path
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path
