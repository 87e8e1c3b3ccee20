# A small builder for our skeleton files (.skel.json): bones, slots, skins, events and keyed timelines,
# written with rounded numbers so the same recipe always gives the same bytes.
import json

from . import raster, util

# Cubic easings, as [cx1, cy1, cx2, cy2] over normalised time and value.
IN_OUT = [0.42, 0.0, 0.58, 1.0]
OUT = [0.22, 0.8, 0.36, 1.0]
IN = [0.55, 0.0, 0.8, 0.4]
BACK = [0.34, 1.56, 0.64, 1.0]  # overshoots a little and comes back: the pop of a picture-book world


def _num(v):
    r = round(float(v), 3)
    return int(r) if r == int(r) else r


class Skeleton:
    def __init__(self):
        self.bones = []
        self.slots = []
        self.skins = {"default": {}}
        self.events = {}
        self.animations = {}
        self._bone_names = set()

    def bone(self, name, parent=None, x=0, y=0, rotation=0, sx=1, sy=1):
        assert name not in self._bone_names, name
        assert parent is None or parent in self._bone_names, parent
        self._bone_names.add(name)
        b = {"name": name}
        if parent:
            b["parent"] = parent
        for k, v, d in (("x", x, 0), ("y", y, 0), ("rotation", rotation, 0), ("scaleX", sx, 1), ("scaleY", sy, 1)):
            if v != d:
                b[k] = _num(v)
        self.bones.append(b)
        return name

    def slot(self, name, bone, attachment=None, color=None):
        """Slots are drawn in the order they are added: the first is at the back."""
        assert bone in self._bone_names, bone
        s = {"name": name, "bone": bone}
        if color:
            s["color"] = color
        if attachment:
            s["attachment"] = attachment
        self.slots.append(s)
        return name

    def attach(self, slot, name, sprite, skin="default", **fields):
        """width and height size the drawing's whole canvas; a picture cropped to its drawing is sized
        by the same share of them, so it shows exactly where its canvas would have."""
        if "width" in fields or "height" in fields:
            side = raster.read_sidecar(util.res_path(sprite + ".png"))
            (tw, th), (cw, ch) = side["sizePx"], side["canvas"]
            if "width" in fields:
                fields["width"] = fields["width"] * tw / float(cw)
            if "height" in fields:
                fields["height"] = fields["height"] * th / float(ch)
        att = {"sprite": sprite}
        for k, v in fields.items():
            att[k] = v if isinstance(v, str) else _num(v)
        self.skins.setdefault(skin, {}).setdefault(slot, {})[name] = att

    def event(self, name, **defaults):
        self.events[name] = defaults

    def animation(self, name, duration=None):
        a = Animation(self)
        self.animations[name] = a
        if duration is not None:
            a.duration = duration
        return a

    def sprites(self):
        return sorted({att["sprite"] for skin in self.skins.values() for slot in skin.values()
                       for att in slot.values()})

    def to_json(self):
        anims = {n: a.to_json() for n, a in self.animations.items()}
        doc = {"version": 1, "bones": self.bones, "slots": self.slots, "skins": self.skins,
               "events": self.events, "animations": anims}
        return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


class Animation:
    def __init__(self, skel):
        self.skel = skel
        self.duration = None
        self.bones = {}
        self.slots = {}
        self.events = []

    def _list(self, table, owner, kind):
        return table.setdefault(owner, {}).setdefault(kind, [])

    def translate(self, bone, keys):
        """keys: (time, x, y[, curve])."""
        self._bone_keys(bone, "translate", keys, lambda k: {"x": _num(k[1]), "y": _num(k[2])}, 3)

    def rotate(self, bone, keys):
        """keys: (time, angle[, curve])."""
        self._bone_keys(bone, "rotate", keys, lambda k: {"angle": _num(k[1])}, 2)

    def scale(self, bone, keys):
        """keys: (time, sx, sy[, curve])."""
        self._bone_keys(bone, "scale", keys, lambda k: {"x": _num(k[1]), "y": _num(k[2])}, 3)

    def _bone_keys(self, bone, kind, keys, values, curve_at):
        assert bone in self.skel._bone_names, bone
        out = self._list(self.bones, bone, kind)
        for k in sorted(keys, key=lambda k: k[0]):
            key = {"time": _num(k[0])}
            key.update(values(k))
            if len(k) > curve_at and k[curve_at] is not None:
                key["curve"] = k[curve_at]
            out.append(key)
        # Keys added in two goes (a thing's entrance, then its idle move) must still go in time order:
        # the game leaves out a key that comes before the one above it.
        times = [k["time"] for k in out]
        assert times == sorted(times), "%s %s: keys out of time order: %s" % (bone, kind, times)

    def color(self, slot, keys):
        """keys: (time, "#RRGGBBAA"[, curve])."""
        out = self._list(self.slots, slot, "color")
        for k in sorted(keys, key=lambda k: k[0]):
            key = {"time": _num(k[0]), "color": k[1]}
            if len(k) > 2 and k[2] is not None:
                key["curve"] = k[2]
            out.append(key)

    def attachment(self, slot, keys):
        """keys: (time, name or None)."""
        out = self._list(self.slots, slot, "attachment")
        for t, name in sorted(keys, key=lambda k: k[0]):
            out.append({"time": _num(t), "name": name})

    def fire(self, time, name, **values):
        assert name in self.skel.events, name
        e = {"time": _num(time), "name": name}
        e.update(values)
        self.events.append(e)

    def length(self):
        """The animation's duration: the explicit one, or its last key."""
        if self.duration is not None:
            return self.duration
        times = [k["time"] for b in self.bones.values() for ks in b.values() for k in ks]
        times += [k["time"] for s in self.slots.values() for ks in s.values() for k in ks]
        times += [e["time"] for e in self.events]
        return max(times) if times else 0.0

    def to_json(self):
        a = {}
        if self.duration is not None:
            a["duration"] = _num(self.duration)
        if self.bones:
            a["bones"] = self.bones
        if self.slots:
            a["slots"] = self.slots
        if self.events:
            a["events"] = sorted(self.events, key=lambda e: e["time"])
        return a


def alpha(hex_rgb, a):
    """'#RRGGBB' with alpha 0..1 as '#RRGGBBAA'."""
    return "%s%02x" % (hex_rgb[:7], int(round(max(0.0, min(1.0, a)) * 255)))
