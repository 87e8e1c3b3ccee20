# The skeletons of the loading cover (the rowing bot, the sea threats), the egg's shell, the logo, the
# intro and the two parts of the menu opening, posed from the part images the art stage draws.
import math
import random

from .skel import IN, IN_OUT, OUT, Skeleton

T = "Sprites/Transition/"
SPLASH_SLOT = "Loading_Zintaro/Effect_Nuoc2"
BOAT_COUNT = 5


def _jitter(seed, count, amount):
    """A fixed shaky sequence that starts and ends at rest, so the loop closes without a jump."""
    rnd = random.Random(seed)
    return [0.0] + [rnd.uniform(-amount, amount) for _ in range(count - 2)] + [0.0]


def loading_bot():
    """The little sailor rowing its boat across the loading cover; five boat skins share one slot."""
    s = Skeleton()
    s.bone("root")
    s.bone("boat", "root")
    s.bone("body", "boat", y=110)
    s.bone("head", "body", y=180)
    s.bone("arm_left", "body", x=-60, y=30, rotation=10)
    s.bone("arm_right", "body", x=60, y=30, rotation=-10)
    s.bone("oar", "arm_right", x=144, rotation=-35)
    # The splash stays on the water while the boat rocks, so it hangs on the root.
    s.bone("splash", "root", x=440, y=-70, sx=0.6, sy=0.6)
    for slot in ("Arm_Left", "Body", "Head", "Eyes", "Mouth", "Boat", "Oar", "Arm_Right"):
        s.slot(slot, {"Arm_Left": "arm_left", "Arm_Right": "arm_right", "Body": "body", "Boat": "boat",
                      "Oar": "oar"}.get(slot, "head"), attachment=slot)
    s.slot(SPLASH_SLOT, "splash")
    s.attach("Arm_Left", "Arm_Left", T + "Bot_Arm_Left", x=-84)
    s.attach("Arm_Right", "Arm_Right", T + "Bot_Arm_Right", x=84)
    s.attach("Body", "Body", T + "Bot_Body")
    s.attach("Head", "Head", T + "Bot_Head")
    s.attach("Eyes", "Eyes", T + "Bot_Eyes", y=-25)
    s.attach("Eyes", "Eyes_Scared", T + "Bot_Eyes_Scared", y=-22)
    s.attach("Mouth", "Mouth", T + "Bot_Mouth", y=-92)
    s.attach("Mouth", "Mouth_Scared", T + "Bot_Mouth_Scared", y=-92)
    s.attach("Oar", "Oar", T + "Bot_Oar", x=140)
    s.attach(SPLASH_SLOT, "Effect_Nuoc2", T + "Effect_Nuoc2", y=110)
    # Without a skin the first boat shows; each Boat_k skin swaps the picture under the same name.
    s.attach("Boat", "Boat", T + "Boat_1")
    for k in range(1, BOAT_COUNT + 1):
        s.attach("Boat", "Boat", T + "Boat_%d" % k, skin="Boat_%d" % k)

    def stroke(a, t0, period, pull, lean):
        """One oar stroke: pull back through the water, then reach forward again."""
        mid = t0 + period * 0.45
        end = t0 + period
        a.rotate("oar", [(t0, 0, IN_OUT), (mid, -pull, IN_OUT), (end, 0)])
        a.rotate("arm_right", [(t0, 0, IN_OUT), (mid, pull * 0.4, IN_OUT), (end, 0)])
        a.rotate("arm_left", [(t0, 0, IN_OUT), (mid, -pull * 0.3, IN_OUT), (end, 0)])
        a.rotate("body", [(t0, 0, IN_OUT), (mid, lean, IN_OUT), (end, 0)])
        # The boat surges and dips after the pull.
        a.translate("boat", [(t0, 0, 0, IN_OUT), (mid, 6, 10, IN_OUT), (end, 0, 0)])
        # The splash is keyed by attachment and scale only: its colour is left to the game's tint.
        a.attachment(SPLASH_SLOT, [(t0 + period * 0.12, "Effect_Nuoc2"), (t0 + period * 0.7, None)])
        a.scale("splash", [(t0 + period * 0.12, 0.2, 0.2, OUT), (t0 + period * 0.42, 1.0, 1.1, IN),
                           (t0 + period * 0.7, 0.7, 0.3)])

    swim = s.animation("Bot_Swim", 1.0)
    # The track starts from the setup pose: every key list begins at 0 so the loop joins cleanly.
    stroke(swim, 0.0, 1.0, 20, 4)
    swim.rotate("boat", [(0, 0, IN_OUT), (0.5, -2.5, IN_OUT), (1.0, 0)])
    swim.rotate("head", [(0, 2, IN_OUT), (0.5, -3, IN_OUT), (1.0, 2)])
    swim.attachment("Eyes", [(0, "Eyes")])
    swim.attachment("Mouth", [(0, "Mouth")])

    scare = s.animation("Bot_Swim_Scare", 0.8)
    stroke(scare, 0.0, 0.4, 26, 6)
    stroke(scare, 0.4, 0.4, 26, 6)
    # Frightened: eyes wide, mouth open, the head and the boat shaking on a fixed jitter.
    steps = 17
    head = _jitter(7, steps, 5)
    rock = _jitter(11, steps, 4)
    scare.rotate("head", [(0.8 * i / (steps - 1), head[i]) for i in range(steps)])
    scare.rotate("boat", [(0.8 * i / (steps - 1), rock[i]) for i in range(steps)])
    scare.attachment("Eyes", [(0, "Eyes_Scared")])
    scare.attachment("Mouth", [(0, "Mouth_Scared")])
    return s


def threat(kind):
    """A sea threat as a small loop: the fin cuts to and fro, the shark chomps, the tentacle curls."""
    s = Skeleton()
    s.bone("root")
    if kind == "DorsalFin":
        s.bone("fin", "root")
        s.slot("Threat", "fin", "DorsalFin")
        s.attach("Threat", "DorsalFin", T + "Threat_DorsalFin", y=130)
        a = s.animation("Idle", 2.0)
        a.translate("fin", [(0, -60, 0, IN_OUT), (0.5, 0, -10, IN_OUT), (1.0, 60, 0, IN_OUT), (1.5, 0, -10, IN_OUT),
                            (2.0, -60, 0)])
        a.rotate("fin", [(0, 4, IN_OUT), (1.0, -4, IN_OUT), (2.0, 4)])
    elif kind == "HungryShark":
        s.bone("shark", "root")
        s.slot("Threat", "shark", "HungryShark")
        s.attach("Threat", "HungryShark", T + "Threat_HungryShark")
        a = s.animation("Idle", 1.2)
        a.translate("shark", [(0, 0, 0, IN_OUT), (0.6, 0, 18, IN_OUT), (1.2, 0, 0)])
        a.rotate("shark", [(0, 0, IN_OUT), (0.3, 5, IN_OUT), (0.6, 0, IN_OUT), (0.9, 5, IN_OUT), (1.2, 0)])
        a.scale("shark", [(0, 1, 1, OUT), (0.15, 1.06, 0.94, IN_OUT), (0.3, 1, 1), (0.6, 1, 1, OUT),
                          (0.75, 1.06, 0.94, IN_OUT), (0.9, 1, 1), (1.2, 1, 1)])
    else:  # Tentacle: curls from its base under the water.
        s.bone("tentacle", "root")
        s.slot("Threat", "tentacle", "Tentacle")
        s.attach("Threat", "Tentacle", T + "Threat_Tentacle", y=280)
        a = s.animation("Idle", 1.6)
        a.rotate("tentacle", [(0, -10, IN_OUT), (0.8, 12, IN_OUT), (1.6, -10)])
        a.scale("tentacle", [(0, 1, 1, IN_OUT), (0.4, 0.95, 1.08, IN_OUT), (0.8, 1, 1, IN_OUT),
                             (1.2, 0.95, 1.08, IN_OUT), (1.6, 1, 1)])
    return s


E = "Sprites/Egg/"
EGG_DECOR = 4


def egg_shell():
    """The breaking egg: two halves that each carry a decoration holder, a glowing centre, three chips."""
    s = Skeleton()
    s.bone("root")
    s.bone("shadow", "root", y=-392)
    # The wobble pivots on the egg's bottom; the halves meet on the zigzag crack.
    s.bone("egg", "root", y=-380)
    s.bone("bottom", "egg", y=280)
    s.bone("bottom_decor", "bottom")
    s.bone("centre", "egg", y=380)
    s.bone("top", "egg", y=280)
    s.bone("top_decor", "top")
    for i in range(1, 4):
        s.bone("chip_%d" % i, "egg", x=(-120, 20, 140)[i - 1], y=280 + (10, 40, 0)[i - 1])
    s.slot("Shadow", "shadow", "Shadow")
    # Until it breaks the egg is whole: the halves overlap along their crack and would show a band.
    s.slot("Whole", "egg", "Whole")
    s.slot("Bottom", "bottom")
    s.slot("Bottom/Decor", "bottom_decor")
    s.slot("Centre", "centre")
    s.slot("Top", "top")
    s.slot("Top/Decor", "top_decor", "Decor_1")
    for i in range(1, 4):
        s.slot("Chip_%d" % i, "chip_%d" % i)
    s.attach("Shadow", "Shadow", E + "Egg_Shadow")
    s.attach("Whole", "Whole", E + "Egg_Whole", y=380)
    s.attach("Bottom", "Bottom", E + "Egg_Bottom", y=100)
    s.attach("Top", "Top", E + "Egg_Top", y=100)
    s.attach("Centre", "Glow", "Sprites/Effects/Halo", width=560, height=560)
    for k in range(1, EGG_DECOR + 1):
        # The decorations are drawn on the whole egg's canvas: hung at the same offset they line up.
        s.attach("Top/Decor", "Decor_%d" % k, E + "Egg_Decor_%d" % k, y=100)
        s.attach("Bottom/Decor", "Decor_%d" % k, E + "Egg_Decor_%d" % k, y=100)
    for i in range(1, 4):
        s.attach("Chip_%d" % i, "Chip", E + "Egg_Chip_%d" % i, scaleX=0.6, scaleY=0.6)

    idle = s.animation("Idle", 2.0)
    idle.rotate("egg", [(0, 0, IN_OUT), (0.5, 3, IN_OUT), (1.0, 0, IN_OUT), (1.5, -3, IN_OUT), (2.0, 0)])
    idle.scale("egg", [(0, 1, 1, IN_OUT), (1.0, 1.015, 0.985, IN_OUT), (2.0, 1, 1)])
    idle.scale("shadow", [(0, 1, 1, IN_OUT), (1.0, 0.96, 1, IN_OUT), (2.0, 1, 1)])

    brk = s.animation("Break", 2.2)
    brk.attachment("Whole", [(0, None)])
    brk.attachment("Top", [(0, "Top")])
    brk.attachment("Bottom", [(0, "Bottom")])
    shake = [0, -6, 6, -5, 5, -3, 0]
    brk.rotate("egg", [(0.07 * i, a) for i, a in enumerate(shake)])
    brk.scale("egg", [(0, 1, 1, IN_OUT), (0.35, 1.06, 0.92, OUT), (0.5, 1, 1)])
    # The halves fly apart, turning, and fade; the centre flares where the halves were.
    brk.translate("top", [(0.45, 0, 0, OUT), (1.4, -300, 520, IN_OUT), (2.2, -360, 480)])
    brk.rotate("top", [(0.45, 0, OUT), (1.4, 40, IN_OUT), (2.2, 50)])
    brk.translate("bottom", [(0.45, 0, 0, OUT), (1.4, 240, -180, IN_OUT), (2.2, 280, -240)])
    brk.rotate("bottom", [(0.45, 0, OUT), (1.4, -28, IN_OUT), (2.2, -34)])
    for slot in ("Top", "Top/Decor", "Bottom", "Bottom/Decor"):
        brk.color(slot, [(1.1, "#ffffffff", IN_OUT), (2.0, "#ffffff00")])
    brk.color("Shadow", [(0.5, "#ffffffff", IN_OUT), (1.6, "#ffffff00")])
    brk.attachment("Centre", [(0.45, "Glow")])
    brk.scale("centre", [(0.45, 0.2, 0.2, OUT), (1.0, 1.3, 1.3, IN_OUT), (2.2, 1.0, 1.0)])
    brk.color("Centre", [(0.45, "#ffffffff", IN_OUT), (1.2, "#ffffffff", IN_OUT), (2.2, "#ffffff00")])
    for i in range(1, 4):
        dx, dy = ((-420, 260), (40, 560), (440, 300))[i - 1]
        bone = "chip_%d" % i
        brk.attachment("Chip_%d" % i, [(0.45, "Chip")])
        brk.translate(bone, [(0.45, 0, 0, OUT), (1.3, dx, dy, IN), (2.0, dx * 1.2, dy * 0.6)])
        brk.rotate(bone, [(0.45, 0), (2.0, (-1) ** i * 270)])
        brk.color("Chip_%d" % i, [(1.0, "#ffffffff", IN_OUT), (1.9, "#ffffff00")])
    return s


FX = "Sprites/Effects/"
SPARKLES = [("Sparkle", -0.8), ("Sparkle_Gold", 0.55), ("Star", -0.35), ("Sparkle", 0.9), ("Sparkle_Gold", -0.05)]


def _sparkles(s, anim, ring, t0, t1, size=150, seed=1):
    """Adds (once) sparkle slots around the middle and twinkles them between t0 and t1."""
    rnd = random.Random(seed)
    for i, (sprite, angle) in enumerate(SPARKLES):
        bone, slot = "sparkle_%d" % i, "Sparkle_%d" % i
        if bone not in s._bone_names:
            rx, ry = ring
            s.bone(bone, "root", x=rx * math.cos(angle * math.pi), y=ry * math.sin(angle * math.pi))
            s.slot(slot, bone)
            s.attach(slot, "Sparkle", FX + sprite, width=size, height=size)
        start = t0 + (t1 - t0) * i / len(SPARKLES) * 0.5
        period = 0.7 + rnd.random() * 0.4
        keys, t, on = [], start, True
        anim.attachment(slot, [(start, "Sparkle")])
        while t + period <= t1 + 1e-6:
            keys += [(t, 0.1, 0.1, OUT), (t + period * 0.4, 1.0, 1.0, IN_OUT), (t + period, 0.1, 0.1)]
            t += period + 0.15
        anim.scale(bone, keys)
        anim.rotate(bone, [(start, 0), (t1, 180)])
    return s


def logo():
    s = Skeleton()
    s.bone("root")
    s.bone("logo", "root")
    s.slot("Logo", "logo", "Logo")
    s.attach("Logo", "Logo", "Sprites/Backgrounds/Logo_Quibo", width=1245, height=487)
    a = s.animation("Logo", 2.0)
    a.scale("logo", [(0, 0, 0, OUT), (0.35, 1.15, 1.15, IN_OUT), (0.5, 0.93, 0.93, IN_OUT), (0.65, 1, 1),
                     (1.35, 1, 1, IN_OUT), (1.48, 1.06, 0.94, IN_OUT), (1.62, 0.98, 1.02, IN_OUT), (1.75, 1, 1)])
    a.rotate("logo", [(0.65, 0, IN_OUT), (0.8, -5, IN_OUT), (0.95, 5, IN_OUT), (1.1, -3, IN_OUT), (1.25, 0)])
    _sparkles(s, a, (700, 300), 0.35, 1.9, size=130, seed=5)
    return s


def _char_path(ch):
    return "Sprites/Letters/" + ("Upper_" if ch.isupper() else "Lower_") + ch


def intro(table):
    """The title drops in and bounces; five letter characters hop in from the sides; then all idle."""
    s = Skeleton()
    s.bone("root")
    s.bone("title", "root", y=260)
    s.slot("Title", "title", "Title")
    s.attach("Title", "Title", "Sprites/Backgrounds/Title_ABC", width=982, height=487)
    letters = [e["letter"] for e in table["letters"][:5]]
    chars = [c if i % 2 == 0 else c.lower() for i, c in enumerate(letters)]
    xs = [-520 + 260 * i for i in range(len(chars))]
    for i, ch in enumerate(chars):
        bone = "letter_%d" % i
        s.bone(bone, "root", x=xs[i], y=-420)
        slot = "Letter_%d" % i
        s.slot(slot, bone, "Rest")
        # Pivot on the feet (the canvas bottom) so hops squash on the ground.
        s.attach(slot, "Rest", _char_path(ch), scaleX=0.3, scaleY=0.3, y=146)
        s.attach(slot, "Blink", _char_path(ch) + "_Blink", scaleX=0.3, scaleY=0.3, y=146)
    a = s.animation("Intro", 3.0)
    a.translate("title", [(0, 0, 900, IN), (0.55, 0, 0, OUT), (0.8, 0, 60, IN), (1.0, 0, 0)])
    a.scale("title", [(0, 1, 1), (0.55, 1.12, 0.86, OUT), (0.75, 0.97, 1.04, IN_OUT), (1.0, 1, 1)])
    # The innermost letters come first, so no one hops over a friend already standing.
    order = sorted(range(len(chars)), key=lambda i: (abs(xs[i]), xs[i]))
    for i in range(len(chars)):
        bone = "letter_%d" % i
        side = -1 if xs[i] < 0 else 1
        t0 = 0.7 + 0.22 * order.index(i)
        start = side * 1500 - xs[i]
        keys, sq = [(0, start, 0), (t0, start, 0, OUT)], [(0, 1, 1)]
        # Three hops in, each landing with a squash that springs the next hop.
        for h in range(3):
            ta, tb = t0 + h * 0.3, t0 + (h + 1) * 0.3
            x_land = start * (1 - (h + 1) / 3.0)
            keys += [(ta + 0.15, (x_land + start * (1 - h / 3.0)) / 2, 120, IN), (tb, x_land, 0, OUT)]
            sq += [(ta, 1.12, 0.88, OUT) if h else (ta, 1, 1, OUT), (ta + 0.15, 0.94, 1.08, IN)]
        sq += [(t0 + 0.9, 1.12, 0.88, OUT), (t0 + 1.05, 1, 1)]
        a.translate(bone, keys)
        a.scale(bone, sq)
    idle = s.animation("Idle", 2.0)
    idle.scale("title", [(0, 1, 1, IN_OUT), (1.0, 1.03, 1.03, IN_OUT), (2.0, 1, 1)])
    for i in range(len(chars)):
        ph = (i % 2) * 1.0
        bone = "letter_%d" % i
        idle.translate(bone, [(0, 0, 0 if ph else 24, IN_OUT), (1.0, 0, 24 if ph else 0, IN_OUT),
                              (2.0, 0, 0 if ph else 24)])
        idle.rotate(bone, [(0, -3 if ph else 3, IN_OUT), (1.0, 3 if ph else -3, IN_OUT), (2.0, -3 if ph else 3)])
        blink = 0.3 + 0.35 * i
        idle.attachment("Letter_%d" % i, [(0, "Rest"), (blink, "Blink"), (blink + 0.12, "Rest")])
    return s


def menu_balloons(table):
    """Part one of the menu opening: a balloon of each colour family rises from below and sways."""
    s = Skeleton()
    s.bone("root")
    fams = sorted(table["families"])
    rnd = random.Random(17)
    n = len(fams)
    for i, fam in enumerate(fams):
        x = -840 + 1680 * i / (n - 1)
        y = 120 + (i % 2) * 180 + rnd.uniform(-40, 40)
        s.bone("balloon_%d" % i, "root", x=x, y=y)
        s.slot("Balloon_%d" % i, "balloon_%d" % i, "Balloon")
        s.attach("Balloon_%d" % i, "Balloon", "Sprites/Menu/Balloon_" + fam.capitalize(), scaleX=0.7, scaleY=0.7)
    a = s.animation("Balloons_Rise", 4.0)
    idle = s.animation("Idle", 3.0)
    for i in range(n):
        bone = "balloon_%d" % i
        t0 = 0.15 * i + rnd.uniform(0, 0.2)
        arrive = t0 + 2.0
        sway = 40 + rnd.uniform(0, 30)
        a.translate(bone, [(0, 0, -1400), (t0, 0, -1400, IN_OUT), (t0 + 1.0, sway, -500, IN_OUT),
                           (arrive, 0, 30, OUT), (arrive + 0.6, 0, -10, IN_OUT), (4.0, 0, 0)])
        a.rotate(bone, [(t0, 0, IN_OUT), (t0 + 1.0, -8, IN_OUT), (arrive, 5, IN_OUT), (arrive + 0.6, -2, IN_OUT),
                        (4.0, 0)])
        ph = 1 if i % 2 else -1
        idle.translate(bone, [(0, 0, 0, IN_OUT), (1.5, 0, 26, IN_OUT), (3.0, 0, 0)])
        idle.rotate(bone, [(0, 0, IN_OUT), (0.75, 4 * ph, IN_OUT), (2.25, -4 * ph, IN_OUT), (3.0, 0)])
    return s


def menu_letters(table):
    """Part two of the menu opening: the capitals fly in from everywhere and gather in two rows."""
    s = Skeleton()
    s.bone("root")
    caps = [e["letter"] for e in table["letters"]]
    per_row = (len(caps) + 1) // 2
    rnd = random.Random(23)
    a = s.animation("Letters_Gather", 4.0)
    idle = s.animation("Idle", 2.0)
    for i, ch in enumerate(caps):
        row, col = divmod(i, per_row)
        x = (col - (per_row - 1) / 2.0) * 140
        y = 90 - row * 200
        bone = "letter_%s" % ch
        s.bone(bone, "root", x=x, y=y)
        slot = "Letter_" + ch
        s.slot(slot, bone, "Rest")
        s.attach(slot, "Rest", _char_path(ch), scaleX=0.16, scaleY=0.16)
        angle = rnd.uniform(0, 2 * math.pi)
        fx, fy = 1500 * math.cos(angle) - x, 1100 * math.sin(angle) - y
        t0 = 0.1 + 0.09 * i
        land = t0 + 1.1
        a.translate(bone, [(0, fx, fy), (t0, fx, fy, OUT), (land, 0, 0, OUT), (land + 0.2, 0, 40, IN),
                           (land + 0.4, 0, 0)])
        a.rotate(bone, [(0, rnd.choice((-1, 1)) * 200), (t0, rnd.choice((-1, 1)) * 200, OUT), (land, 0)])
        a.scale(bone, [(0, 0.3, 0.3), (t0, 0.3, 0.3, OUT), (land, 1, 1, OUT), (land + 0.1, 1.15, 0.85, IN_OUT),
                       (land + 0.4, 1, 1)])
        ph = (i % 4) * 0.25
        idle.translate(bone, [(0, 0, 0, IN_OUT), (ph + 0.2, 0, 0, IN_OUT), (ph + 0.5, 0, 22, IN_OUT),
                              (ph + 0.8, 0, 0), (2.0, 0, 0)])
    return s

