# One story skeleton per vocabulary word: the word's picture on a soft ground with sparkles, popping in
# and then moving the way its story line says (hops, swims, rolls, bounces, spins, grows...), with the
# "Sound" event for the voice line and the "Text" event for the caption.
import math
import random

from .art_story import PLACE_SIZES
from .skel import BACK, IN, IN_OUT, OUT, Skeleton

PICTURE_SIZE = 430  # world units: big enough to read at a glance, small enough to travel on screen
GROUND_Y = -250
SOUND_AT = 0.2
TEXT_AT = 0.5
ENTER_END = 0.55
SETTLE = 0.6

# The first rule whose words appear in the story line picks the motion; a word's table entry may
# name one outright with "motion".
RULES = [
    ("soar", ("up high",)),
    ("hop", ("hops", "jumps")),
    ("fall", ("floats down", "falls")),
    ("float", ("floats", "keeps me dry")),
    ("bounce", ("bounces", "up and down")),
    ("wave", ("waves",)),
    ("hug", ("hug",)),
    ("wobble", ("wobbles", "wags", "wiggles")),
    ("roll", ("rolls", "round", "plays with")),
    ("swim", ("swims",)),
    ("fly", ("flies",)),
    ("swing", ("swings",)),
    ("slide", ("slides",)),
    ("climb", ("climbs",)),
    ("dash", ("runs", "zoom")),
    ("march", ("marches",)),
    ("spray", ("sprays",)),
    ("splash", ("splash",)),
    ("rain", ("pitter",)),
    ("snow", ("snow",)),
    ("sleep", ("sleep",)),
    ("call", ("says", "roars", "howls", "ding", "zip,")),
    ("stripes", ("stripes",)),
    ("crunch", ("crunchy",)),
    ("shine", ("shines", "bright", "shiny", "sweet", "juicy")),
    ("nod", ("dips", "drink", "eat", "smell")),
    ("drop", ("put on", "sit in")),
    ("spin", ("happy",)),
]
MOTIONS = sorted({m for m, _ in RULES} | {"grow", "hang", "hop_to", "over", "yoyo", "howl", "feed"})


def motion_of(word_entry):
    named = word_entry.get("motion") or word_entry.get("scene", {}).get("motion")
    if named:
        if named not in MOTIONS:
            raise SystemExit("letters.json: word %r: motion %r is not one of %s"
                             % (word_entry["word"], named, ", ".join(MOTIONS)))
        return named
    line = word_entry["story"].lower()
    for motion, words in RULES:
        if any(w in line for w in words):
            return motion
    return "grow"


def duration_of(voice_seconds):
    """A beginning, a middle long enough for the voice line and the motion after it, and the held last
    pose: 7 to 9.5 seconds, on a tenth."""
    d = SOUND_AT + voice_seconds + 5.2
    return round(min(9.5, max(7.0, d)) * 10) / 10.0


class Story:
    """The motion vocabulary: each move keys the actor's bones between two times."""

    def __init__(self, skel, anim, t0, t1, seed):
        self.s, self.a, self.t0, self.t1 = skel, anim, t0, t1
        self.rnd = random.Random(seed)
        self.move, self.turn, self.squash = [], [], []  # translate, rotate, body scale keys of the actor
        self.twirl = []  # rotation about the picture's middle, for rolling and spinning
        self.facing = [(0, 0, 0, BACK), (ENTER_END, 1, 1)]  # pops in from nothing, then may turn round
        self.shadow = []
        self.beats = []  # when the story's own sound plays: a hop's take-off, a splash, a swing
        self.moves_held = []
        self.ground = []  # where the shadow sits under the picture, when it is not the ground at its place
        self.scene = {}

    def cycles(self, period):
        n = max(1, int((self.t1 - self.t0) / period + 0.25))
        return n, (self.t1 - self.t0) / n

    def hop(self, height=170, travel=0.0, rise=0.0):
        n, p = self.cycles(0.75)
        for i in range(n):
            ta = self.t0 + i * p
            x0, x1 = travel * (i / n - 0.5), travel * ((i + 1) / n - 0.5)
            y0, y1 = rise * i / n, rise * (i + 1) / n
            if i == n - 1 and rise:
                y1 = 0  # the last hop comes back down to the ground
                x1 = 0
            self.move += [(ta, x0, y0, OUT), (ta + p * 0.5, (x0 + x1) / 2, max(y0, y1) + height, IN),
                          (ta + p, x1, y1)]
            self.beats.append(ta)
            self.squash += [(ta, 1.15, 0.85, OUT), (ta + p * 0.15, 0.9, 1.12, IN_OUT), (ta + p * 0.85, 1, 1, IN),
                            (ta + p, 1.15, 0.85)]
            self.shadow += [(ta, 1, 1, OUT), (ta + p * 0.5, 0.55, 0.55, IN), (ta + p, 1, 1)]

    def bounce(self):
        self.hop(height=260)
        n, p = self.cycles(0.75)
        self.twirl += [(self.t0, 0, IN_OUT), (self.t1, -360 * (n // 2))]

    def roll(self):
        r = PICTURE_SIZE / 2.0
        span = self.scene.get("span", 300)
        deg = span / r * 180 / math.pi
        mid = (self.t0 + self.t1) / 2
        # Rolls right, then back through the middle: the angle follows the distance.
        self.move += [(self.t0, 0, 0, IN_OUT), (self.t0 + (mid - self.t0) * 0.5, span, 0, IN_OUT),
                      (mid + (self.t1 - mid) * 0.5, -span, 0, IN_OUT), (self.t1, 0, 0)]
        self.twirl += [(self.t0, 0, IN_OUT), (self.t0 + (mid - self.t0) * 0.5, -deg, IN_OUT),
                      (mid + (self.t1 - mid) * 0.5, deg, IN_OUT), (self.t1, 0)]

    def wobble(self):
        n, p = self.cycles(0.5)
        for i in range(n):
            ta = self.t0 + i * p
            self.turn += [(ta, 0, IN_OUT), (ta + p * 0.25, 12, IN_OUT), (ta + p * 0.75, -12, IN_OUT)]
            self.squash += [(ta, 1, 1, IN_OUT), (ta + p * 0.5, 1.05, 0.95, IN_OUT)]
        self.turn.append((self.t1, 0))
        self.squash.append((self.t1, 1, 1))

    def swim(self, height=60):
        n, p = self.cycles(1.2)
        # The pictures face left, so the swim goes left first, with a wave in the path, then turns back.
        span = -260
        half = (self.t1 - self.t0) / 2
        self.move += [(self.t0, 0, 0, IN_OUT), (self.t0 + half * 0.5, span, height, IN_OUT),
                      (self.t0 + half, 0, -height * 0.5, IN_OUT), (self.t0 + half * 1.5, -span, height, IN_OUT),
                      (self.t1, 0, 0)]
        self.turn += [(self.t0, 0, IN_OUT), (self.t0 + half * 0.25, 10, IN_OUT), (self.t0 + half * 0.75, -10, IN_OUT),
                      (self.t0 + half * 1.25, 10, IN_OUT), (self.t0 + half * 1.75, -10, IN_OUT), (self.t1, 0)]
        self.facing += [(self.t0 + half * 0.5, 1, 1, IN_OUT), (self.t0 + half * 0.6, -1, 1, "stepped"),
                        (self.t0 + half * 1.5, -1, 1, IN_OUT), (self.t0 + half * 1.6, 1, 1)]
        self.effect("Splash", self.t0 + half * 0.55, 0.8, x=span, y=GROUND_Y + 40)
        self.effect("Splash", self.t0 + half * 1.55, 0.8, x=-span, y=GROUND_Y + 40)

    def float_(self):
        n, p = self.cycles(1.6)
        for i in range(n):
            ta = self.t0 + i * p
            self.move += [(ta, 0, 0, IN_OUT), (ta + p * 0.5, 0, 70, IN_OUT)]
            self.turn += [(ta, 0, IN_OUT), (ta + p * 0.25, 6, IN_OUT), (ta + p * 0.75, -6, IN_OUT)]
            self.squash += [(ta, 1, 1, IN_OUT), (ta + p * 0.3, 1.08, 0.93, IN_OUT), (ta + p * 0.6, 0.96, 1.05, IN_OUT)]
            self.shadow += [(ta, 1, 1, IN_OUT), (ta + p * 0.5, 0.8, 0.8, IN_OUT)]
        self.move.append((self.t1, 0, 0))
        self.turn.append((self.t1, 0))
        self.squash.append((self.t1, 1, 1))
        self.shadow.append((self.t1, 1, 1))

    def fall(self):
        n, p = self.cycles(0.8)
        top = 420
        for i in range(n + 1):
            t = self.t0 + i * p
            side = 0 if i == n else (150 if i % 2 else -150)
            self.move.append((t, side, top * (1 - i / n), IN_OUT))
            self.turn.append((t, 0 if i == n else (-20 if i % 2 else 20), IN_OUT))
        self.shadow += [(self.t0, 0.4, 0.4, IN), (self.t1, 1, 1)]
        self.squash += [(self.t1 - 0.1, 1, 1, OUT), (self.t1, 1.08, 0.92)]

    def fly(self):
        half = (self.t1 - self.t0) / 2
        self.move += [(self.t0, 0, 0, IN_OUT), (self.t0 + half * 0.5, 320, 240, IN_OUT), (self.t0 + half, 0, 340, IN_OUT),
                      (self.t0 + half * 1.5, -320, 240, IN_OUT), (self.t1, 0, 0)]
        self.turn += [(self.t0, 0, IN_OUT), (self.t0 + half * 0.5, 12, IN_OUT), (self.t0 + half * 1.5, -12, IN_OUT),
                      (self.t1, 0)]
        self.shadow += [(self.t0, 1, 1, IN_OUT), (self.t0 + half, 0.45, 0.45, IN_OUT), (self.t1, 1, 1)]

    def swing(self):
        n, p = self.cycles(1.0)
        for i in range(n):
            ta = self.t0 + i * p
            self.move += [(ta, 0, 0, IN_OUT), (ta + p * 0.25, 150, 60, IN_OUT), (ta + p * 0.5, 0, 0, IN_OUT),
                          (ta + p * 0.75, -150, 60, IN_OUT)]
            self.turn += [(ta, 0, IN_OUT), (ta + p * 0.25, 22, IN_OUT), (ta + p * 0.5, 0, IN_OUT),
                          (ta + p * 0.75, -22, IN_OUT)]
        self.move.append((self.t1, 0, 0))
        self.turn.append((self.t1, 0))

    def slide(self):
        half = (self.t1 - self.t0) / 2
        self.move += [(self.t0, 0, 0, IN_OUT), (self.t0 + half, 300, 0, IN_OUT), (self.t1, 0, 0)]
        self.turn += [(self.t0, 0, OUT), (self.t0 + 0.3, -15, IN_OUT), (self.t0 + half - 0.2, -15, OUT),
                      (self.t0 + half + 0.1, 15, IN_OUT), (self.t1 - 0.25, 15, OUT), (self.t1, 0)]
        self.squash += [(self.t0, 1, 1, OUT), (self.t0 + 0.3, 1.12, 0.9, IN_OUT), (self.t1 - 0.2, 1.12, 0.9, OUT),
                        (self.t1, 1, 1)]
        self.facing += [(self.t0 + half - 0.05, 1, 1, IN_OUT), (self.t0 + half + 0.1, -1, 1, "stepped"),
                        (self.t1 - 0.15, -1, 1, IN_OUT), (self.t1, 1, 1)]

    def dash(self):
        third = (self.t1 - self.t0) / 3
        # Off to the left, the way the pictures face, and back in from the right: "zoom".
        self.move += [(self.t0, 0, 0, IN_OUT), (self.t0 + third * 0.4, 60, 0, IN), (self.t0 + third * 1.2, -1300, 0, "stepped"),
                      (self.t0 + third * 1.7, 1300, 0, OUT), (self.t0 + third * 2.6, -30, 0, IN_OUT), (self.t1, 0, 0)]
        self.turn += [(self.t0, 0, IN_OUT), (self.t0 + third * 0.4, -8, IN), (self.t0 + third * 0.7, 6, OUT),
                      (self.t0 + third * 2.6, 4, IN_OUT), (self.t1, 0)]
        self.squash += [(self.t0, 1, 1, IN_OUT), (self.t0 + third * 0.4, 0.9, 1.06, IN), (self.t0 + third * 0.8, 1.25, 0.88),
                        (self.t0 + third * 2.4, 1.2, 0.9, OUT), (self.t0 + third * 2.8, 0.95, 1.05, IN_OUT), (self.t1, 1, 1)]

    def march(self):
        n, p = self.cycles(0.3)
        for i in range(n):
            ta = self.t0 + i * p
            frac = i / n
            x = 220 * math.sin(frac * 2 * math.pi)
            x_next = 220 * math.sin((i + 1) / n * 2 * math.pi)
            self.move += [(ta, x, 0, OUT), (ta + p * 0.5, (x + x_next) / 2, 28, IN)]
            self.turn += [(ta, 5 if i % 2 else -5, IN_OUT)]
        self.move.append((self.t1, 0, 0))
        self.turn.append((self.t1, 0))

    def splash(self):
        self.hop(height=200)
        n, p = self.cycles(0.75)
        word = self.scene.get("splash") == "picture"
        for i in range(n):
            last = word and i == n - 1
            # The word's own picture may be the splash; the last one then stays for the end.
            self.effect("Word" if word else "Splash", self.t0 + (i + 1) * p - 0.05,
                        0.6 if not last else self.t1 + SETTLE + HOLD - (self.t0 + (i + 1) * p - 0.05),
                        y=GROUND_Y - 20 if word else GROUND_Y + 20, grow=0.8 if word else 1.0, fade=not last)

    def spray(self):
        """Rears up and sprays: a fountain of water bursts up ahead of the picture (it faces left), three times."""
        n, p = self.cycles(1.0)
        for i in range(n):
            ta = self.t0 + i * p
            self.turn += [(ta, 0, IN_OUT), (ta + p * 0.3, -8, OUT), (ta + p * 0.45, 4, IN_OUT), (ta + p * 0.9, 0, IN_OUT)]
            self.squash += [(ta, 1, 1, IN_OUT), (ta + p * 0.3, 0.94, 1.08, OUT), (ta + p * 0.45, 1.08, 0.95, IN_OUT),
                            (ta + p * 0.9, 1, 1, IN_OUT)]
            self.effect("Splash", ta + p * 0.4, p * 0.6, x=-PICTURE_SIZE * 0.45, y=GROUND_Y + PICTURE_SIZE * 0.4,
                        grow=0.9, rise=90)
        self.turn.append((self.t1, 0))
        self.squash.append((self.t1, 1, 1))

    def rain(self):
        self.float_()
        for i in range(3):
            self.drop(i)

    def sleep(self):
        n, p = self.cycles(1.5)
        for i in range(n):
            ta = self.t0 + i * p
            self.squash += [(ta, 1, 1, IN_OUT), (ta + p * 0.5, 1.03, 1.07, IN_OUT)]
            self.turn += [(ta, 6, IN_OUT), (ta + p * 0.5, 9, IN_OUT)]
            self.effect("Heart", ta + 0.1, p * 0.9, x=180, y=GROUND_Y + PICTURE_SIZE * 0.8, rise=220)
        self.squash.append((self.t1, 1, 1))
        self.turn.append((self.t1, 0))

    def call(self):
        n, p = self.cycles(1.1)
        for i in range(n):
            ta = self.t0 + i * p
            self.turn += [(ta, 0, IN_OUT), (ta + p * 0.3, 6, OUT)]
            self.squash += [(ta, 1, 1, IN_OUT), (ta + p * 0.3, 0.92, 1.04, OUT), (ta + p * 0.45, 1.2, 1.12, IN_OUT)]
            # A little shake while the sound comes out.
            for k, a in enumerate((-4, 4, -3, 3)):
                self.turn.append((ta + p * (0.45 + 0.08 * k), a, IN_OUT))
            self.squash.append((ta + p * 0.85, 1, 1, IN_OUT))
            self.effect("Ring", ta + p * 0.45, 0.55, x=230, y=GROUND_Y + PICTURE_SIZE * 0.85, grow=2.2)
        self.turn.append((self.t1, 0))
        self.squash.append((self.t1, 1, 1))

    def shine(self):
        n, p = self.cycles(1.2)
        for i in range(n):
            ta = self.t0 + i * p
            self.squash += [(ta, 1, 1, IN_OUT), (ta + p * 0.5, 1.1, 1.1, IN_OUT)]
            self.turn += [(ta, 0, IN_OUT), (ta + p * 0.5, 4 if i % 2 else -4, IN_OUT)]
        self.squash.append((self.t1, 1, 1))
        self.turn.append((self.t1, 0))
        self.glow()

    def grow(self):
        mid = (self.t0 + self.t1) / 2
        self.squash += [(self.t0, 1, 1, IN_OUT), (mid - 0.3, 1.3, 1.3, IN_OUT), (mid - 0.15, 1.22, 1.34, IN_OUT),
                        (mid, 1.34, 1.22, IN_OUT), (mid + 0.15, 1.3, 1.3, IN_OUT), (self.t1, 1, 1)]
        self.effect("Heart", mid - 0.2, 1.0, x=0, y=GROUND_Y + PICTURE_SIZE + 40, rise=160)
        self.glow()

    def nod(self):
        n, p = self.cycles(0.9)
        for i in range(n):
            ta = self.t0 + i * p
            self.move += [(ta, 0, 0, IN_OUT), (ta + p * 0.4, 0, -30, IN_OUT)]
            self.turn += [(ta, 0, IN_OUT), (ta + p * 0.4, -10, IN_OUT)]
            self.squash += [(ta, 1, 1, IN_OUT), (ta + p * 0.4, 1.08, 0.92, OUT)]
        self.move.append((self.t1, 0, 0))
        self.turn.append((self.t1, 0))
        self.squash.append((self.t1, 1, 1))

    def drop(self, i=None):
        if i is not None:  # a raindrop: falls from above the picture again and again
            bone, slot = "drop_%d" % i, "Drop_%d" % i
            x = (-110, 10, 120)[i]
            # Drops fall from under the cloud to the ground, moving with it.
            self.s.bone(bone, "actor", x=x, y=PICTURE_SIZE * 0.3)
            self.s.slot(slot, bone, color="#7FC9FFff")
            self.s.attach(slot, "Drop", "Sprites/Effects/Particle_Circle", width=46, height=62)
            keys, show, t = [], [], self.t0 + 0.25 * i
            while t + 0.7 <= self.t1:
                keys += [(t, 0, 0, IN), (t + 0.7, 0, -PICTURE_SIZE * 0.3, "stepped")]
                show += [(t, "Drop"), (t + 0.7, None)]
                t += 0.8
            self.a.translate(bone, keys)
            self.a.attachment(slot, show)
            return
        # The picture drops from above and lands with a squash, twice.
        half = (self.t1 - self.t0) / 2
        for k in range(2):
            ta = self.t0 + k * half
            self.move += [(ta, 0, 0, OUT), (ta + half * 0.35, 0, 300, IN), (ta + half * 0.7, 0, 0)]
            self.squash += [(ta, 1, 1), (ta + half * 0.68, 1, 1, OUT), (ta + half * 0.75, 1.2, 0.8, IN_OUT),
                            (ta + half * 0.95, 1, 1)]
            self.shadow += [(ta, 1, 1, OUT), (ta + half * 0.35, 0.5, 0.5, IN), (ta + half * 0.7, 1, 1)]
        self.move.append((self.t1, 0, 0))

    def spin(self):
        half = (self.t1 - self.t0) / 2
        self.move += [(self.t0, 0, 0, OUT), (self.t0 + half * 0.5, 0, 160, IN_OUT), (self.t0 + half, 0, 0, OUT),
                      (self.t0 + half * 1.5, 0, 160, IN_OUT), (self.t1, 0, 0)]
        self.twirl += [(self.t0, 0, IN_OUT), (self.t0 + half, 360, IN_OUT), (self.t1, 720)]
        self.glow()

    def soar(self):
        """Takes off with a crouch, climbs in wide flapping swoops high above the ground, hovers, glides home."""
        span = self.t1 - self.t0
        lift, top = self.t0 + span * 0.12, self.t0 + span * 0.6
        self.move += [(self.t0, 0, 0, IN), (lift, 0, 20, OUT), (self.t0 + span * 0.3, -150, 240, IN_OUT),
                      (self.t0 + span * 0.45, 120, 400, IN_OUT), (top, -20, 520, IN_OUT),
                      (self.t0 + span * 0.75, 40, 500, IN_OUT), (self.t1, 0, 0)]
        self.turn += [(self.t0, 0, IN_OUT), (lift, 8, IN_OUT), (self.t0 + span * 0.3, 14, IN_OUT),
                      (self.t0 + span * 0.45, -10, IN_OUT), (top, 6, IN_OUT), (self.t0 + span * 0.78, -4, IN_OUT),
                      (self.t1, 0)]
        # Crouch to spring, then wing beats all the way up; the glide home is still.
        self.squash += [(self.t0, 1, 1, OUT), (self.t0 + span * 0.08, 1.12, 0.86, IN)]
        t, beat = lift, 0.22
        while t + beat <= self.t0 + span * 0.8:
            self.squash += [(t, 1.0, 1.0, IN_OUT), (t + beat / 2, 1.08, 0.9, IN_OUT)]
            t += beat
        self.squash += [(t, 1, 1)]
        self.shadow += [(self.t0, 1, 1, IN_OUT), (top, 0.3, 0.3, IN_OUT), (self.t0 + span * 0.78, 0.35, 0.35, IN_OUT),
                        (self.t1, 1, 1)]

    def wave(self):
        """Sways gently while a hand beside the picture waves hello, back and forth."""
        n, p = self.cycles(1.2)
        for i in range(n):
            ta = self.t0 + i * p
            self.turn += [(ta, 0, IN_OUT), (ta + p * 0.5, 5 if i % 2 else -5, IN_OUT)]
            self.squash += [(ta, 1, 1, IN_OUT), (ta + p * 0.5, 1.02, 1.03, IN_OUT)]
        self.turn.append((self.t1, 0))
        self.squash.append((self.t1, 1, 1))
        # The hand is raised at the picture's shoulder and swings about its wrist.
        self.s.bone("hand", "body", x=PICTURE_SIZE * 0.5, y=PICTURE_SIZE * 0.62)
        self.s.slot("Hand", "hand")
        self.s.attach("Hand", "Hand", "Sprites/Stories/Hand_Wave", width=230, height=230, y=95)
        self.a.attachment("Hand", [(0, None), (self.t0, "Hand"), (self.t1 + 0.2, None)])
        self.a.scale("hand", [(self.t0, 0.2, 0.2, BACK), (self.t0 + 0.3, 1, 1, IN_OUT), (self.t1, 1, 1, IN),
                              (self.t1 + 0.2, 0.2, 0.2)])
        keys, t, swing = [(self.t0, 0, IN_OUT)], self.t0 + 0.15, 0.32
        k = 0
        while t + swing <= self.t1:
            keys.append((t, -26 if k % 2 == 0 else 18, IN_OUT))
            t += swing
            k += 1
        keys.append((self.t1, 0))
        self.a.rotate("hand", keys)

    def hug(self):
        """Opens wide, then squeezes in tight and rocks, twice, with hearts rising from the hug; a big
        heart held tight in front shows what is being hugged."""
        self.s.bone("hugged", "body", y=PICTURE_SIZE * 0.22)
        self.s.slot("Hugged", "hugged")
        self.s.attach("Hugged", "Heart", "Sprites/Effects/Heart", width=210, height=210)
        self.a.attachment("Hugged", [(self.t0, "Heart"), (self.t1 + 0.3, None)])
        self.a.scale("hugged", [(self.t0, 0.2, 0.2, BACK), (self.t0 + 0.3, 1, 1, IN_OUT), (self.t1, 1, 1, IN),
                                (self.t1 + 0.3, 0.2, 0.2)])
        n, p = self.cycles(1.6)
        for i in range(n):
            ta = self.t0 + i * p
            self.squash += [(ta, 1, 1, OUT), (ta + p * 0.2, 1.14, 0.96, IN_OUT), (ta + p * 0.4, 0.84, 1.08, IN_OUT),
                            (ta + p * 0.8, 0.86, 1.07, IN_OUT)]
            self.turn += [(ta, 0, IN_OUT), (ta + p * 0.5, 6, IN_OUT), (ta + p * 0.7, -6, IN_OUT), (ta + p * 0.9, 0, IN_OUT)]
            self.effect("Heart", ta + p * 0.4, p * 0.6, x=-90 + 180 * (i % 2), y=GROUND_Y + PICTURE_SIZE * 0.95,
                        rise=200)
        self.squash.append((self.t1, 1, 1))
        self.turn.append((self.t1, 0))

    def stripes(self):
        """Struts one way, turns round to show its other striped side, struts back and poses, proud."""
        span = self.t1 - self.t0
        half = span / 2
        self.move += [(self.t0, 0, 0, IN_OUT), (self.t0 + half * 0.8, -220, 0, IN_OUT), (self.t0 + half * 1.7, 200, 0, IN_OUT),
                      (self.t1, 0, 0)]
        step, t, k = 0.3, self.t0, 0
        while t + step <= self.t0 + half * 1.7:
            self.turn.append((t, 4 if k % 2 else -4, IN_OUT))
            t += step
            k += 1
        self.turn.append((self.t1, 0))
        self.facing += [(self.t0 + half * 0.8, 1, 1, IN_OUT), (self.t0 + half * 0.95, -1, 1, IN_OUT),
                        (self.t0 + half * 1.7, -1, 1, IN_OUT), (self.t0 + half * 1.85, 1, 1)]
        # A proud stretch at each turn, with a twinkle to look at the stripes.
        for tt, x in ((self.t0 + half * 0.85, -220), (self.t0 + half * 1.8, 200)):
            self.squash += [(tt - 0.1, 1, 1, OUT), (tt + 0.1, 0.94, 1.1, IN_OUT), (tt + 0.35, 1, 1)]
            self.effect("Ring", tt, 0.5, x=x + 170, y=GROUND_Y + PICTURE_SIZE * 0.8, grow=1.8)

    def crunch(self):
        """Three crunchy bites: a quick squash and a shake each, with a pop beside the bite."""
        n, p = self.cycles(0.8)
        for i in range(n):
            ta = self.t0 + i * p
            self.squash += [(ta, 1, 1, IN), (ta + p * 0.15, 1.12, 0.86, OUT), (ta + p * 0.45, 1, 1, IN_OUT)]
            self.turn += [(ta, 0, IN_OUT), (ta + p * 0.15, -5, IN_OUT), (ta + p * 0.3, 4, IN_OUT), (ta + p * 0.45, 0, IN_OUT)]
            self.effect("Ring", ta + p * 0.15, 0.4, x=200, y=GROUND_Y + PICTURE_SIZE * 0.55, grow=1.5)
        self.squash.append((self.t1, 1, 1))
        self.turn.append((self.t1, 0))

    def snow(self):
        """Snowflakes drift down all round the picture, which gives a little shiver now and then."""
        n, p = self.cycles(1.4)
        for i in range(n):
            ta = self.t0 + i * p
            for k, a in enumerate((-3, 3, -2, 2, 0)):
                self.turn.append((ta + p * 0.5 + 0.06 * k, a, IN_OUT))
        self.turn.append((self.t1, 0))
        for i, x in enumerate((-340, -230, -110, 10, 130, 250, 350)):
            bone, slot = "flake_%d" % i, "Flake_%d" % i
            self.s.bone(bone, "root", x=x, y=GROUND_Y + PICTURE_SIZE + 120 + 40 * (i % 3))
            # A touch of blue keeps white flakes visible against a pale sky.
            self.s.slot(slot, bone, color="#D8EEFFff")
            self.s.attach(slot, "Flake", "Sprites/Effects/Particle_Sparkle", width=84, height=84)
            self.a.rotate(bone, [(0, 0), (self.t1 + SETTLE, 180 if i % 2 else -180)])
            keys, show, t = [], [], self.t0 + 0.21 * i
            fall = PICTURE_SIZE + 110
            while t + 1.4 <= self.t1 + SETTLE:
                keys += [(t, 0, 0), (t + 0.7, 30, -fall / 2), (t + 1.4, 0, -fall, "stepped")]
                show += [(t, "Flake"), (t + 1.4, None)]
                t += 1.5
            if keys:
                self.a.translate(bone, keys)
                self.a.attachment(slot, show)

    def hang(self):
        """Swings from the branch it holds, higher each time, then hangs still and happy."""
        n, p = self.cycles(1.1)
        keys = [(self.t0, 0, IN_OUT)]
        for i in range(n):
            ta = self.t0 + i * p
            amp = 16 + 14 * min(1.0, (i + 1) / max(1, n - 1))
            keys += [(ta + p * 0.25, amp, IN_OUT), (ta + p * 0.75, -amp, IN_OUT)]
            self.beats.append(ta + p * 0.1)
        keys.append((self.t1, 0, OUT))
        self.a.rotate("anchor", keys)
        self.squash += [(self.t1 - 0.2, 1, 1, OUT), (self.t1, 1.04, 0.96)]

    def hop_to(self):
        """Hops in from where the scene's "from" says (the ground beside a log, the foot of a hill) and
        lands at its place (on the log, on the hilltop) to stay."""
        fx, fy = self.scene.get("from", (-420, 0))
        n, p = self.cycles(0.8)
        for i in range(n):
            ta = self.t0 + i * p
            k0, k1 = i / float(n), (i + 1) / float(n)
            x0, y0 = fx * (1 - k0), fy * (1 - k0)
            x1, y1 = fx * (1 - k1), fy * (1 - k1)
            height = 150 if i < n - 1 else 230
            self.move += [(ta, x0, y0, OUT), (ta + p * 0.5, (x0 + x1) / 2, max(y0, y1) + height, IN), (ta + p, x1, y1)]
            self.squash += [(ta, 1.15, 0.85, OUT), (ta + p * 0.15, 0.9, 1.12, IN_OUT), (ta + p * 0.85, 1, 1, IN),
                            (ta + p, 1.15, 0.85)]
            self.beats.append(ta)
            # The shadow stays on what the picture lands on: the ground, then the log or the hilltop.
            self.ground += [(ta, x0, y0), (ta + p * 0.5, (x0 + x1) / 2, y0 if i < n - 1 else y1), (ta + p, x1, y1)]
        self.squash.append((self.t1, 1, 1))

    def over(self):
        """Flies up from one side in a high arc over the middle (the rainbow) and lands on the other."""
        fx, fy = self.scene.get("from", (-760, 0))
        top = self.scene.get("top", 560)
        span = self.t1 - self.t0
        self.move += [(self.t0, fx, fy, IN_OUT), (self.t0 + span * 0.2, fx * 0.75, fy + top * 0.55, IN_OUT),
                      (self.t0 + span * 0.5, fx * 0.5, top, IN_OUT), (self.t0 + span * 0.8, fx * 0.2, top * 0.55, IN_OUT),
                      (self.t1, 0, 0)]
        self.turn += [(self.t0, 0, IN_OUT), (self.t0 + span * 0.2, -12, IN_OUT), (self.t0 + span * 0.5, 0, IN_OUT),
                      (self.t0 + span * 0.8, 12, IN_OUT), (self.t1, 0)]
        # The pictures face left; this flight goes right, so it turns round first and back at the end.
        self.facing += [(self.t0, 1, 1, IN_OUT), (self.t0 + 0.15, -1, 1, "stepped"), (self.t1 - 0.1, -1, 1, IN_OUT),
                        (self.t1 + 0.2, 1, 1)]
        self.shadow += [(self.t0, 1, 1, IN_OUT), (self.t0 + span * 0.5, 0.35, 0.35, IN_OUT), (self.t1, 1, 1)]
        self.beats += [self.t0, self.t0 + span * 0.45]

    def yoyo(self):
        """Drops down on its string from the hand that holds it and climbs back up, again and again:
        the string between the hand and the yoyo's own loop grows and shrinks with the drop."""
        n, p = self.cycles(1.0)
        hx, hy = self.scene.get("at", (0, 0))
        drop = min(330, hy - 20)  # down to just above the ground
        top = GROUND_Y + hy + self.scene.get("size", PICTURE_SIZE) * 0.93  # the loop atop the yoyo's own string
        self.s.bone("string", "root", x=hx, y=top)
        self.s.slot("String", "string", "String", color="#8A5A2Eff")
        # A string of STRING units hanging from its bone, stretched by the bone's scale to the drop.
        self.s.attach("String", "String", "Sprites/Effects/Particle_Circle", width=10, height=STRING, y=-STRING / 2)
        keys = [(0, 1, 0.001)]
        for i in range(n):
            ta = self.t0 + i * p
            self.move += [(ta, 0, 0, IN), (ta + p * 0.45, 0, -drop, OUT), (ta + p, 0, 0)]
            keys += [(ta, 1, 0.001, IN), (ta + p * 0.45, 1, drop / float(STRING), OUT), (ta + p, 1, 0.001)]
            self.squash += [(ta + p * 0.4, 1, 1, OUT), (ta + p * 0.45, 1.08, 0.92, IN_OUT), (ta + p * 0.6, 1, 1)]
            self.beats.append(ta + p * 0.4)
        self.a.scale("string", keys)

    def feed(self):
        """Goes up to the mouth of the one who eats or drinks it ("to" in the scene), tips towards it for
        a bite or a sip, and back, again and again."""
        tx, ty = self.scene.get("to", (-300, 40))
        n, p = self.cycles(1.2)
        for i in range(n):
            ta = self.t0 + i * p
            self.move += [(ta, 0, 0, IN_OUT), (ta + p * 0.35, tx, ty, OUT), (ta + p * 0.65, tx, ty, IN_OUT), (ta + p, 0, 0)]
            self.turn += [(ta, 0, IN_OUT), (ta + p * 0.35, 18, OUT), (ta + p * 0.65, 18, IN_OUT), (ta + p, 0)]
            self.squash += [(ta + p * 0.4, 1, 1, OUT), (ta + p * 0.47, 0.92, 1.06, IN_OUT), (ta + p * 0.55, 1, 1)]
            self.beats.append(ta + p * 0.4)
        self.move.append((self.t1, 0, 0))
        self.turn.append((self.t1, 0))

    def howl(self):
        """Lifts its head to the sky and howls, long, three times, with rings rising to the moon."""
        n, p = self.cycles(1.4)
        for i in range(n):
            ta = self.t0 + i * p
            self.turn += [(ta, 0, IN_OUT), (ta + p * 0.3, -14, OUT), (ta + p * 0.8, -14, IN_OUT)]
            self.squash += [(ta, 1, 1, IN_OUT), (ta + p * 0.3, 0.96, 1.1, OUT), (ta + p * 0.8, 0.98, 1.08, IN_OUT)]
            self.effect("Ring", ta + p * 0.35, 0.9, x=-150, y=GROUND_Y + PICTURE_SIZE * 1.05, grow=2.0, rise=160)
        self.turn.append((self.t1, 0))
        self.squash.append((self.t1, 1, 1))

    def climb(self):
        self.hop(height=120, travel=400, rise=240)

    def glow(self):
        self.a.attachment("Glow", [(self.t0, "Glow")])
        self.a.scale("glow", [(self.t0, 0.3, 0.3, OUT), (self.t0 + 0.5, 1, 1, IN_OUT), (self.t1, 1.1, 1.1, IN_OUT),
                              (self.t1 + SETTLE, 0.9, 0.9)])
        self.a.rotate("glow", [(self.t0, 0), (self.t1 + SETTLE, 60)])
        # The glow belongs to the motion: it fades in with it and is gone before the story ends.
        self.a.color("Glow", [(self.t0, "#ffffff00", OUT), (self.t0 + 0.4, "#ffffffdd", IN_OUT),
                              (self.t1, "#ffffffdd", IN_OUT), (self.t1 + SETTLE * 0.8, "#ffffff00")])

    def effect(self, sprite, t, length, x=0, y=0, grow=1.0, rise=0.0, fade=True):
        """Shows a short effect (a splash, a ring, a heart) once, in its own slot, from t for length s."""
        index = sum(1 for b in self.s.bones if b["name"].startswith("fx_"))
        self.beats.append(t)
        hx, hy = self.scene.get("at", (0, 0))
        x, y = x + hx, y + hy
        bone, slot = "fx_%d" % index, "Effect_%d" % index
        size = {"Splash": (340, 260), "Ring": (160, 160), "Heart": (120, 120), "Word": (330, 330)}[sprite]
        path = {"Splash": "Sprites/Transition/Effect_Nuoc2", "Ring": "Sprites/Effects/Ring",
                "Heart": "Sprites/Effects/Heart", "Word": getattr(self, "picture", "")}[sprite]
        self.s.bone(bone, "root", x=x, y=y)
        self.s.slot(slot, bone)
        self.s.attach(slot, sprite, path, width=size[0], height=size[1],
                      y=size[1] / 2 if sprite in ("Splash", "Word") else 0)
        if not fade:  # stays to the end: grows in and holds still
            self.a.attachment(slot, [(t, sprite)])
            self.a.scale(bone, [(0, 0, 0), (t, 0.3, 0.3, BACK), (t + 0.4, grow, grow)])
            return
        self.a.attachment(slot, [(t, sprite), (t + length, None)])
        self.a.scale(bone, [(t, 0.3, 0.3, OUT), (t + length * 0.5, grow, grow, IN_OUT), (t + length, grow * 1.1, grow * 0.9)])
        self.a.color(slot, [(t, "#ffffffff", IN), (t + length, "#ffffff00")])
        if rise:
            self.a.translate(bone, [(t, 0, 0, OUT), (t + length, 0, rise)])

    def finish(self, duration):
        a = self.a

        def held(keys, rest):
            # The picture waits where its move begins (a leaf starts high up), and every move ends at rest.
            keys = sorted(keys, key=lambda k: k[0])
            return [(0,) + tuple(keys[0][1:len(rest) + 1])] + keys + [(self.t1,) + rest]

        if self.move:
            # Every leap, flight and fall keeps the picture's top under the ceiling: the moves that go up
            # are shrunk together, so a hop stays a hop, only lower.
            hy = self.scene.get("at", (0, 0))[1]
            room = CEILING - (GROUND_Y + hy + self.scene.get("size", PICTURE_SIZE))
            high = max(k[2] for k in self.move)
            if high > room > 0:
                f = room / float(high)
                self.move = [(k[0], k[1], k[2] * f if k[2] > 0 else k[2]) + tuple(k[3:]) for k in self.move]
            self.moves_held = held(self.move, (0, 0))
            a.translate("actor", self.moves_held)
        if self.turn:
            a.rotate("actor", held(self.turn, (0,)))
        if self.twirl:
            a.rotate("core", held(self.twirl, (0,)))
        if self.shadow:
            a.scale("shadow", held(self.shadow, (1, 1)))
        if self.ground:
            a.translate("shadow", held(self.ground, (0, 0)))
        elif self.move:
            # The shadow slides along under the picture but stays on the ground.
            a.translate("shadow", [(k[0], k[1], 0) + tuple(k[3:]) for k in held(self.move, (0, 0))])
        a.scale("facing", self.facing)
        # A happy squash to end on.
        a.scale("body", [(0, 1, 1)] + sorted(self.squash, key=lambda k: k[0])
                + [(self.t1, 1, 1, OUT), (self.t1 + 0.15, 1.1, 0.9, IN_OUT), (self.t1 + 0.35, 0.96, 1.04, IN_OUT),
                   (duration - HOLD, 1, 1)])


def build(word_entry, picture_path, voice_seconds, seed, things=None):
    """One story: where it happens (the mound, or the sea, a night sky, a mud or water puddle, ice), the
    word's picture and the second things its line names, each popping in (the beginning), the picture
    moving the way the line says with its own sound under the voice (the middle), and a last happy
    pose held still until the end panel (the end)."""
    word = word_entry["word"]
    scene = word_entry.get("scene", {})
    duration = duration_of(voice_seconds)
    motion = motion_of(word_entry)
    place = scene.get("place", "ground")
    home_x, home_y = scene.get("at", (0, 0))
    s = Skeleton()
    s.event("Sound", string="", volume=1)
    s.event("Text", string="")
    sound = scene.get("sound")
    if sound:
        s.event("AUDIO_" + sound, volume=1)
    s.bone("root")
    if place == "night":
        s.bone("sky", "root", y=GROUND_Y + 280)
        s.slot("Sky", "sky", "Sky")
        w, h = PLACE_SIZES["night"]
        s.attach("Sky", "Sky", "Sprites/Stories/Place_Night", width=w, height=h)
    s.bone("ground", "root", y=GROUND_Y - 10)
    if place == "sea":
        w, h = PLACE_SIZES["sea"]
        # The pool stands on the ground's line, its bottom clear of the caption on every screen shape.
        s.bone("sea", "ground", y=50)
        s.slot("Ground", "sea", "Ground")
        s.attach("Ground", "Ground", "Sprites/Stories/Place_Sea", width=w, height=h)
    else:
        s.slot("Ground", "ground", "Ground")
        s.attach("Ground", "Ground", "Sprites/Stories/Ground", width=680, height=197)
    if place in ("mud", "puddle", "ice"):
        w, h = PLACE_SIZES[place]
        s.bone("puddle", "ground", x=home_x, y=8)
        s.slot("Puddle", "puddle", "Puddle")
        s.attach("Puddle", "Puddle", "Sprites/Stories/Place_" + place.capitalize(), width=w, height=h)
    s.bone("shadow", "root", x=home_x, y=GROUND_Y + home_y)
    s.bone("glow", "root", x=home_x, y=GROUND_Y + home_y + PICTURE_SIZE / 2)
    hang = scene.get("hang")
    if hang:
        # Hangs from a branch: the anchor is where the hands hold on, and the picture swings under it.
        s.bone("anchor", "root", x=hang[0], y=GROUND_Y + hang[1])
        s.bone("actor", "anchor", y=-PICTURE_SIZE * 0.92)
    else:
        s.bone("anchor", "root", x=home_x, y=GROUND_Y + home_y)
        s.bone("actor", "anchor")
    s.bone("facing", "actor")
    s.bone("body", "facing")
    s.bone("core", "body", y=PICTURE_SIZE / 2)
    placed = [dict(t) for t in scene.get("with", [])]
    _things(s, [t for t in placed if not (t.get("front") or t.get("onPicture"))], "back")
    # A picture in the water, hanging from a branch or up in the air (the sun, a yoyo) casts none.
    if place not in ("sea",) and not hang and scene.get("shadow", True):
        s.slot("Shadow", "shadow", "Shadow", color="#2E6B2080")
        s.attach("Shadow", "Shadow", "Sprites/Egg/Egg_Shadow", width=400, height=80)
    s.slot("Glow", "glow")
    s.attach("Glow", "Glow", "Sprites/Effects/Halo", width=640, height=640)
    size = scene.get("size", PICTURE_SIZE)
    s.slot("Picture", "core", "Picture")
    # The body bone sits on the picture's feet, so squashes keep it on the ground; the core is its middle.
    # A story told by someone else ("I splash in the water") has that someone move, and the word's
    # picture shows in what they do.
    actor_sprite = "Sprites/Stories/Thing_" + scene["actor"] if scene.get("actor") else picture_path
    s.attach("Picture", "Picture", actor_sprite, width=size, height=size, y=(size - PICTURE_SIZE) / 2)
    _things(s, [t for t in placed if t.get("front") or t.get("onPicture")], "front")
    a = s.animation("Story", duration)
    a.fire(SOUND_AT, "Sound", string="Story-" + word)
    a.fire(TEXT_AT, "Text", string=word_entry["story"])
    t0, t1 = ENTER_END + 0.55, duration - HOLD - SETTLE
    st = Story(s, a, t0, t1, seed)
    st.scene = scene
    st.picture = picture_path
    # The beginning: the place is there, its things pop in one after another, then the picture.
    _enter_things(a, placed)
    st.facing = [(0, 0, 0), (0.45, 0, 0, BACK), (ENTER_END + 0.45, 1, 1)]
    getattr(st, "float_" if motion == "float" else motion)()
    st.finish(duration)
    _idle_things(s, a, placed, st, duration)
    if scene.get("rain"):
        _rain(s, a, t0 - 0.4, duration - HOLD, scene.get("dry", 0))
    if sound:
        beats = sorted(set(round(b, 2) for b in (st.beats or [t0, (t0 + t1) / 2]) if t0 - 0.5 <= b < duration - HOLD))
        for b in beats[:8]:
            a.fire(b, "AUDIO_" + sound, volume=scene.get("volume", 0.8))
    # Sparkles twinkle around the picture, and rest with everything else for the last pose.
    _twinkle(s, a, duration - HOLD, random.Random(seed))
    return s, {"duration": duration, "motion": motion, "sound": sound, "place": place,
               "things": sorted({t["thing"] for t in placed})}


STRING = 200
# The highest a story may draw, in story units: on the widest screens the lesson shows about 1150 units
# of height, and the top buttons begin a little over 400 units above the story's middle.
CEILING = 450
HOLD = 0.9  # the last pose stands still this long before the story ends and the end panel comes


def _things(s, things, layer):
    for t in things:
        i = len([b for b in s.bones if b["name"].startswith("thing_")])
        t["bone"], t["slot"] = "thing_%d" % i, "Thing_%d" % i
        # A thing on the picture (a head on the bed's pillow) moves with it, placed from its middle.
        on = t.get("onPicture")
        s.bone(t["bone"], "core" if on else "root", x=t.get("x", 0), y=t.get("y", 0) + (0 if on else GROUND_Y),
               rotation=t.get("rotate", 0), sx=-1 if t.get("flip") else 1)
        s.slot(t["slot"], t["bone"], "Thing")
        size = t.get("size", 300)
        s.attach(t["slot"], "Thing", "Sprites/Stories/Thing_" + t["thing"], width=size, height=size,
                 y=0 if on else size * 0.46)


def _enter_things(a, things):
    """Each thing grows in from its foot with a little bounce, one after another."""
    for i, t in enumerate(things):
        at = t.get("enterAt", 0.05 + 0.12 * i)
        a.scale(t["bone"], [(0, 0, 0), (at, 0, 0, BACK), (at + 0.4, 1, 1)])


def _idle_things(s, a, things, st, duration):
    end = duration - HOLD
    for t in things:
        idle = t.get("idle")
        bone = t["bone"]
        if idle == "sway":  # a tree or a flower in the breeze
            keys, tt, k = [(0.5, 0)], 0.5, 0
            while tt + 1.0 <= end:
                tt += 1.0
                keys.append((tt - 0.5, 3 if k % 2 == 0 else -3, IN_OUT))
                k += 1
            keys.append((end, 0))
            a.rotate(bone, keys)
        elif idle == "bob":  # floats on the water or in the sky
            keys, tt = [(0.5, 0, 0, IN_OUT)], 0.5
            while tt + 1.4 <= end:
                keys += [(tt + 0.7, 0, 18, IN_OUT), (tt + 1.4, 0, 0, IN_OUT)]
                tt += 1.4
            a.translate(bone, keys)
        elif idle == "follow":  # runs after the picture, a beat behind it (the kitten after the yarn)
            lag = t.get("lag", 0.35)
            keys = [(k[0] + lag, k[1], 0) + tuple(k[3:]) for k in st.moves_held]
            a.translate(bone, [(0, keys[0][1], 0)] + [k for k in keys if k[0] <= end] + [(end, 0, 0)])
        elif idle == "glow":  # the moon and the sun: a slow breath of light
            keys, tt = [], 0.7
            while tt + 1.6 <= end:
                keys += [(tt, 1, 1, IN_OUT), (tt + 0.8, 1.07, 1.07, IN_OUT)]
                tt += 1.6
            keys.append((end, 1, 1))
            # It has grown in by then (the beginning keys its scale up to 1 first).
            a.scale(bone, [k for k in keys if k[0] > 0.6])
        elif idle == "dip":  # dips down into the picture and out again (a pen into the inkpot)
            keys, tt = [(st.t0, 0, 0, IN_OUT)], st.t0
            while tt + 1.0 <= st.t1:
                keys += [(tt + 0.45, -40, -110, IN_OUT), (tt + 0.65, -40, -110, IN_OUT), (tt + 1.0, 0, 0, IN_OUT)]
                st.beats.append(tt + 0.45)
                tt += 1.0
            a.translate(bone, keys)
        elif idle == "drop":  # drops from high above onto the picture (a hat onto a head)
            top = t.get("from", 420)
            tt = st.t0
            a.translate(bone, [(0, 0, top), (tt, 0, top, IN), (tt + 0.55, 0, 0, OUT), (tt + 0.7, 0, 12, IN),
                               (tt + 0.85, 0, 0)])
            st.beats.append(tt + 0.55)


def _rain(s, a, start, end, dry=0):
    """Rain falling over the whole story: drops from a row across the top, each on its own beat; none
    where an umbrella keeps things dry."""
    for i, x in enumerate(x for x in (-430, -300, -170, -40, 90, 220, 350, 450) if abs(x) > dry):
        bone, slot = "rain_%d" % i, "Rain_%d" % i
        s.bone(bone, "root", x=x, y=GROUND_Y + 820 - 40 * (i % 3))
        s.slot(slot, bone, color="#5FB6FFff")
        s.attach(slot, "Drop", "Sprites/Effects/Particle_Circle", width=36, height=58)
        keys, show, t = [], [], start + 0.13 * i
        while t + 0.8 <= end:
            keys += [(t, 0, 0, IN), (t + 0.8, -30, -720, "stepped")]
            show += [(t, "Drop"), (t + 0.8, None)]
            t += 0.9
        if keys:
            a.translate(bone, keys)
            a.attachment(slot, show)


SPARKLE_SPOTS = [(-330, 90, "Sparkle_Gold"), (320, 220, "Sparkle"), (-250, 430, "Star"), (290, -60, "Sparkle_Gold"),
                 (40, 560, "Sparkle")]


def _twinkle(s, a, duration, rnd):
    for i, (x, y, sprite) in enumerate(SPARKLE_SPOTS):
        bone, slot = "sparkle_%d" % i, "Sparkle_%d" % i
        s.bone(bone, "root", x=x, y=y + GROUND_Y)
        s.slot(slot, bone, "Sparkle")
        size = 90 if sprite == "Star" else 120
        s.attach(slot, "Sparkle", "Sprites/Effects/" + sprite, width=size, height=size)
        keys = [(0, 0, 0)]
        t = 0.3 + 0.25 * i + rnd.uniform(0, 0.2)
        while t + 0.9 <= duration:
            keys += [(t, 0, 0, OUT), (t + 0.35, 1, 1, IN_OUT), (t + 0.9, 0, 0)]
            t += 0.9 + rnd.uniform(0.2, 0.6)
        a.scale(bone, keys)
        a.rotate(bone, [(0, 0), (duration, 120 if i % 2 else -120)])
