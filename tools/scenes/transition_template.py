# Generates the packaged scene-transition template and its four cover animations.
import json, math, os
# The assets folder beside tools/, wherever the repository lives.
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'Resources')

def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "m_AnchorMin": list(amin), "m_AnchorMax": list(amax or amin),
            "m_Pivot": list(pivot), "m_AnchoredPosition": list(pos), "m_SizeDelta": list(size)}
STRETCH = dict(amin=(0, 0), amax=(1, 1), size=(0, 0))
def image(color=None, sprite=None):
    c = {"type": "Image", "m_RaycastTarget": False}
    if color is not None: c["m_Color"] = color
    if sprite: c["m_Sprite"] = {"sprite": sprite}
    return c
def node(name, comps, children=None, active=True, scale=None, rot=None):
    n = {"name": name, "components": comps}
    if not active: n["active"] = False
    if scale is not None or rot is not None:
        n["transform"] = {}
        if scale is not None: n["transform"]["scale"] = scale
        if rot is not None: n["transform"]["rotation"] = rot
    if children: n["children"] = children
    return n
def hexc(h, a=1.0):
    h = h.lstrip('#'); return [round(int(h[i:i+2], 16) / 255, 4) for i in (0, 2, 4)] + [a]

# ---------------- animations ----------------
def curve(path, prop, keys, interp=None):
    c = {"path": path, "property": prop, "keys": keys}
    if interp: c["interpolation"] = interp
    return c
def state(name, length, curves, events=(), loop=False, nxt=None):
    s = {"name": name, "length": length}
    if loop: s["loop"] = True
    if nxt: s["next"] = nxt
    s["curves"] = curves
    if events: s["events"] = [{"time": t, "name": n} for t, n in events]
    return s
# Once a cover has closed, the loading state (the boat chased by a threat, which takes fright half a
# second in) holds the change back this long, so the chase and the fright are seen on every change,
# and no longer: the next scene loads as it ends.
LOADING_SECONDS = 1.2
CLOSE_LEN = 0.5
def expand_events(closed_at, flash=False):
    ev = [(0, "OnDisableUserInput")]
    if flash: ev.append((0, "RandomFlashTransitionColor"))
    ev += [(closed_at, "OnShowCharAnim"), (closed_at, "OnShowThreat"),
           (round(closed_at + LOADING_SECONDS, 3), "OnCompleteTransition")]
    return ev
CLOSE_EVENTS = [(0.05, "OnHideThreat"), (0.05, "OnHideCharAnim"), (CLOSE_LEN, "OnEnableUserInput")]
# `closed_at`: the moment the expand animation has covered the whole screen.
def controller_file(kind, idle, expand, loop, close, closed_at, flash=False):
    return {"defaultState": "Idle", "states": [
        state("Idle", 1.0, idle, loop=True),
        state("Expand", round(closed_at + LOADING_SECONDS, 3), expand, expand_events(closed_at, flash)),
        state("Loop", 1.0, loop, loop=True),
        state("Close", CLOSE_LEN, close, CLOSE_EVENTS, nxt="Idle")]}
def hold(path, prop, v): return curve(path, prop, [[0, v]])

# Fade: a soft wash built up from translucent veils, then lifted veil by veil.
FADE_VEILS = [("#bfe3ff", 0.35), ("#d9c9ff", 0.35), ("#ffd6ec", 0.35), ("#c8f1ff", 0.4), ("#e3d9ff", 0.5), ("#b9e2ff", 1.0)]
def fade():
    names = [f"Veil{i+1}" for i in range(len(FADE_VEILS))]
    bubbles = ["Bubble1", "Bubble2", "Bubble3"]
    idle = [hold(n, "active", False) for n in names + bubbles]
    loop = [hold(n, "active", True) for n in names + bubbles]
    expand = [curve(n, "active", [[0, False], [round(0.05 + i * 0.08, 3), True]]) for i, n in enumerate(names)]
    expand += [curve(b, "active", [[0, False], [0.45, True]]) for b in bubbles]
    expand += [curve(b, "scale.x", [[0.45, 0.2], [0.6, 1]]) for b in bubbles]
    expand += [curve(b, "scale.y", [[0.45, 0.2], [0.6, 1]]) for b in bubbles]
    close = [curve(n, "active", [[0, True], [round(0.05 + (len(names) - 1 - i) * 0.07, 3), False]])
             for i, n in enumerate(names)]
    close += [curve(b, "active", [[0, True], [0.05, False]]) for b in bubbles]
    close += [hold(b, "scale.x", 1) for b in bubbles] + [hold(b, "scale.y", 1) for b in bubbles]
    idle += [hold(b, "scale.x", 1) for b in bubbles] + [hold(b, "scale.y", 1) for b in bubbles]
    loop += [hold(b, "scale.x", 1) for b in bubbles] + [hold(b, "scale.y", 1) for b in bubbles]
    layers = [node(n, [rect(**STRETCH), image(hexc(c, a))], active=False) for n, (c, a) in zip(names, FADE_VEILS)]
    spots = [(-620, 330, 260), (700, 420, 180), (420, -40, 120)]
    layers += [node(b, [rect(pos=(x, y), size=(s, s)), image(hexc("#ffffff", 0.45), "Sprites/Transition/Circle_Fade")],
                    active=False) for b, (x, y, s) in zip(bubbles, spots)]
    # The last, opaque veil is up at 0.45 s.
    return controller_file("Fade", idle, expand, loop, close, 0.45), layers

# Windscreen: a wiper sweeps wiped glass over the screen from right to left; the close sweeps on and a
# second wiper wipes the glass away, right to left.
def windscreen():
    # The cover's last edge as it lifts is the Behind blade's, so a second wiper rides it then.
    # At rest the blades lie just below the screen's bottom edge, and a wiper there would poke its upper
    # half into the picture: the wipers show only while the cover moves or stands.
    idle = [hold("Sweep", "rotation.z", 0), hold("Behind", "rotation.z", 0), hold("Hub", "active", False),
            hold("Behind/Wiper", "active", False), hold("Sweep/Wiper", "active", False)]
    loop = [hold("Sweep", "rotation.z", 180), hold("Behind", "rotation.z", 90), hold("Hub", "active", True),
            hold("Behind/Wiper", "active", False), hold("Sweep/Wiper", "active", True)]
    expand = [curve("Sweep", "rotation.z", [[0, 0], [0.5, 180]]),
              curve("Behind", "rotation.z", [[0, 0], [0.25, 90]], "stepped"), hold("Hub", "active", True),
              hold("Behind/Wiper", "active", False), hold("Sweep/Wiper", "active", True)]
    # Both blades turn on a half turn, so the lifting edge wipes all the way across and nothing is left
    # to vanish at once when the cover returns to idle.
    close = [curve("Sweep", "rotation.z", [[0, 180], [0.45, 360]]),
             curve("Behind", "rotation.z", [[0, 90], [0.45, 270]]),
             curve("Hub", "active", [[0, True], [0.45, False]]),
             curve("Behind/Wiper", "active", [[0, True], [0.45, False]]),
             curve("Sweep/Wiper", "active", [[0, True], [0.45, False]])]
    L = 3600
    # Each blade covers the quarter turn clockwise behind its top edge, pivoting at the screen's bottom centre.
    # The glass is drawn round that corner, so it holds still as the blades turn; the wiper lies along
    # the sweeping blade's top edge, from the hub out past the screen's corners.
    # The sweeping blade leads with its top edge; the Behind blade's last edge, as the cover lifts, is
    # its left one (the top edge turned a quarter clockwise), so its wiper lies there.
    def blade(name, wiper_shown, edge_turn):
        kids = [node("Wiper", [rect(amin=(0, 1), pivot=(0, 0.5), size=(1900, 90)),
                               image(sprite="Sprites/Transition/Windscreen_Wiper")], active=wiper_shown,
                     rot=edge_turn)]
        return node(name, [rect(amin=(0.5, 0), pivot=(0, 1), size=(L, L)),
                           image(sprite="Sprites/Transition/Windscreen_Glass")], kids)
    layers = [blade("Behind", False, -90), blade("Sweep", True, None),
              node("Hub", [rect(amin=(0.5, 0), size=(150, 150)), image(sprite="Sprites/Transition/Windscreen_Hub")],
                   active=False)]
    return controller_file("Windscreen", idle, expand, loop, close, 0.5), layers

# Flash: a coloured burst at the centre, followed by rings that grow until one full circle covers all.
def flash():
    parts = {  # name: (path under Layers, sprite, colour alpha, size)
        "Circle Start": ("Burst/Circle Start", "Sprites/Transition/Circle", 1.0, 300),
        "Circle Fade": ("Burst/Circle Fade", "Sprites/Transition/Circle_Fade", 0.8, 520),
        "Circle Follower Fade": ("Circle Follower Fade", "Sprites/Transition/Circle_Fade", 0.55, 512),
        "Circle Follower": ("Circle Follower", "Sprites/Transition/Circle", 0.6, 512),
        "Full Circle": ("Full Circle", "Sprites/Transition/Circle", 1.0, 512),
    }
    def scale(path, keys): return [curve(path, "scale.x", keys), curve(path, "scale.y", keys)]
    expand_keys = {"Circle Start": [[0, 0], [0.15, 1.1], [0.25, 0.9]], "Circle Fade": [[0, 0], [0.2, 1.4]],
                   "Circle Follower Fade": [[0.05, 0], [0.4, 6.5]], "Circle Follower": [[0.1, 0], [0.45, 5.5]],
                   "Full Circle": [[0.25, 0], [0.55, 7.5]]}
    idle, loop, expand, close = [], [], [], []
    for name, (path, _, _, _) in parts.items():
        idle += [hold(path, "active", False)] + scale(path, [[0, 0]])
        full = name == "Full Circle"
        loop += [hold(path, "active", full)] + scale(path, [[0, 7.5 if full else 0]])
        expand += [hold(path, "active", True)] + scale(path, expand_keys[name])
        if full:
            close += [hold(path, "active", True)] + scale(path, [[0, 7.5], [0.45, 0]])
        else:
            close += [hold(path, "active", False)] + scale(path, [[0, 0]])
    def circle(name):
        path, sprite, alpha, size = parts[name]
        return node(name, [rect(size=(size, size)), image([1, 1, 1, alpha], sprite)], active=False)
    layers = [circle("Circle Follower Fade"), circle("Circle Follower"),
              node("Burst", [rect(size=(10, 10))], [circle("Circle Fade"), circle("Circle Start")]),
              circle("Full Circle")]
    return controller_file("Flash", idle, expand, loop, close, 0.55, flash=True), layers

# Rainbow: a tilted band of soft rainbow stripes slides in from the left and out to the right.
RAINBOW = ["#ff8a8a", "#ffb36b", "#ffe27a", "#8fe08a", "#7cc8ff", "#9aa4ff", "#d29cff"]
def rainbow():
    W, N = 800, len(RAINBOW)
    width = W * N
    # Far enough out that the tilted band clears the canvas of a 2.2:1 screen (about 1700 units each
    # side of the centre) while it waits: its corners reach past its straight edge.
    off = width / 2 + 2400
    idle = [hold("Band", "position.x", -off)]
    loop = [hold("Band", "position.x", 0)]
    expand = [curve("Band", "position.x", [[0, -off], [0.5, 0]])]
    close = [curve("Band", "position.x", [[0, 0], [0.45, off]])]
    stripes = [node(f"Stripe{i+1}", [rect(amin=(0, 0.5), pivot=(0, 0.5), pos=(i * W, 0), size=(W + 2, 5200)), image(hexc(c))])
               for i, c in enumerate(RAINBOW)]
    layers = [node("Band", [rect(pos=(-off, 0), size=(width, 5200))], stripes, rot=-18)]
    return controller_file("Rainbow", idle, expand, loop, close, 0.5), layers

# ---------------- the loading state ----------------
def path_points(points):
    return node("Path", [rect(pivot=(0, 0), size=(10, 10)),
                         {"type": "UILineRenderer", "m_Color": [1, 1, 1, 0], "m_RaycastTarget": False,
                          "m_LineThickness": 6, "m_Points": [list(map(float, p)) for p in points]}])
def threat(name, kind, move, skel, start, points, speed, offsetY, body_scale, chunk_pos, chunk_size):
    chunk = node("WaterChunk", [rect(pos=chunk_pos, size=chunk_size), image([1, 1, 1, 1], "Sprites/Transition/WaterChunk"),
                                {"type": "CanvasRenderer"}],
                 [node("WaterCover", [rect(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(chunk_size[0], chunk_size[1] * 0.55)),
                                      image([1, 1, 1, 0.9], "Sprites/Transition/WaterCover")])])
    body = node("Body", [rect(size=(10, 10)),
                         {"type": "SkeletonGraphic", "skeletonDataAsset": {"skeleton": skel}, "animationName": "Idle",
                          "loop": True}], scale=[body_scale, body_scale, 1])
    ctrl = node("Controller", [rect(pos=start, size=(300, 200)),
                               {"type": "CLoadingThreatController", "m_ThreatType": kind, "m_MovementType": move,
                                "m_MovementSpeed": speed, "m_MovementOffsetY": offsetY}], [body, chunk])
    return node(name, [rect(**STRETCH)], [ctrl, path_points(points)])

WATER_Y = -420
def ellipse(cx, cy, rx, ry, n):
    return [(round(cx + rx * math.cos(-2 * math.pi * i / n)), round(cy + ry * math.sin(-2 * math.pi * i / n))) for i in range(n)]
fin_path = [(-820, WATER_Y - 60), (-420, WATER_Y - 40), (0, WATER_Y - 60), (420, WATER_Y - 40), (820, WATER_Y - 60)]
fin_start = (fin_path[0][0], fin_path[0][1] - 110)
shark_path = ellipse(0, WATER_Y + 50, 820, 45, 10)
threats = node("Threats", [rect(**STRETCH)], [
    # Starts under water at each cover, rises, then patrols behind the boat.
    threat("DorsalFin", "Dorsal_Fin", "Yoyo", "Animations/Threat_DorsalFin", fin_start, fin_path, 480, 110, 0.8,
           (0, 10), (360, 130)),
    # Circles the boat and carries on where it stopped at the last cover.
    threat("HungryShark", "Hungry_Shark", "Continuous", "Animations/Threat_HungryShark", shark_path[0], shark_path,
           420, 0, 0.65, (0, -120), (420, 140)),
    # Reaches up out of the sea once and stays.
    threat("Tentacle", "Tentacle", "Once", "Animations/Threat_Tentacle", (560, -1100),
           [(560, -1100), (560, WATER_Y - 40), (575, WATER_Y - 20)], 700, 0, 0.8, (0, 0), (300, 120)),
])
main_char = node("MainChar", [rect(pos=(-120, WATER_Y + 20), size=(10, 10)), {"type": "CLoadingCharController"}], [
    node("PirateBot", [rect(size=(10, 10)), {"type": "CanvasRenderer"},
                       {"type": "SkeletonGraphic", "skeletonDataAsset": {"skeleton": "Animations/Loading_Zintaro"},
                        "initialSkinName": "Boat_1", "animationName": "Bot_Swim", "loop": True}],
         [node("Waves", [rect(pos=(120, -110), size=(6000, 260)), image([1, 1, 1, 1], "Sprites/Transition/Sea_Waves"),
                         {"type": "CanvasRenderer"}],
               [node("Deep", [rect(amin=(0.5, 0), pivot=(0.5, 1), pos=(0, 2), size=(6000, 1200)), image(hexc("#2e91e1")),
                              {"type": "CanvasRenderer"}])])])], scale=[0.8, 0.8, 1])

covers = []
for kind, make, ctype in [("Fade", fade, "CSceneTransitionController"), ("Windscreen", windscreen, "CSceneTransitionController"),
                          ("Flash", flash, "CSceneTransitionFlash"), ("Rainbow", rainbow, "CSceneTransitionController")]:
    anim, layers = make()
    with open(f"{ROOT}/Animations/Transition/{kind}.anim.json", "w") as f:
        json.dump(anim, f, indent=1)
        f.write("\n")
    covers.append(node(kind, [rect(**STRETCH), {"type": ctype, "m_TransitionType": kind}], [
        node("Layers", [rect(**STRETCH), {"type": "Animator", "m_Controller": {"animator": f"Animations/Transition/{kind}"},
                                          "m_DefaultState": "Idle"}, {"type": "CSceneTransitionEvent"}], layers)]))

COLOURS = ["#ff8fb1", "#ffb45e", "#ffd84d", "#7ed67a", "#5ec8ff", "#a98bff"]
template = node("SceneTransitionManager", [
    rect(**STRETCH), {"type": "Canvas", "m_SortingOrder": 1000},
    {"type": "CSceneTransitionManager", "m_TransitionColorArr": [hexc(c) for c in COLOURS]}],
    covers + [node("LoadingState", [rect(**STRETCH)], [threats, main_char])])
with open(f"{ROOT}/Prefabs/SceneTransition/SceneTransitionManager.prefab.json", "w") as f:
    json.dump(template, f, indent=1)
    f.write("\n")
print("ok")
