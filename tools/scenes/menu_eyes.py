# Writes the state machine of the menu characters' eyes: they rest open, blink now and then, glance
# left and right, and open wide when tapped. The eyes object has two children, "Open" and "Closed".
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources")


def toggle(times_closed, length):
    """Curves that show "Closed" instead of "Open" during each (start, end) span."""
    open_keys, closed_keys = [[0, True]], [[0, False]]
    for start, end in times_closed:
        open_keys += [[start, False], [end, True]]
        closed_keys += [[start, True], [end, False]]
    return [
        {"path": "Open", "property": "active", "keys": open_keys},
        {"path": "Closed", "property": "active", "keys": closed_keys},
    ]


def glance(dx, length):
    keys = [[0, 0], [length * 0.3, dx], [length * 0.7, dx], [length, 0]]
    return [{"path": "Open", "property": "position.x", "keys": keys},
            {"path": "Closed", "property": "position.x", "keys": keys}]


controller = {
    "defaultState": "Idle",
    "states": [
        {"name": "Idle", "length": 3.4, "loop": True, "curves": toggle([(2.9, 3.05)], 3.4)},
        {"name": "Blink", "length": 0.16, "next": "Idle", "curves": toggle([(0.0, 0.14)], 0.16)},
        {"name": "LookLeft", "length": 0.9, "next": "Idle", "curves": toggle([], 0.9) + glance(-10, 0.9)},
        {"name": "LookRight", "length": 0.9, "next": "Idle", "curves": toggle([], 0.9) + glance(10, 0.9)},
        {"name": "Surprised", "length": 0.6, "next": "Blink", "curves": toggle([], 0.6) + [
            {"path": "", "property": "scale.x", "keys": [[0, 1], [0.15, 1.3], [0.45, 1.3], [0.6, 1]]},
            {"path": "", "property": "scale.y", "keys": [[0, 1], [0.15, 1.3], [0.45, 1.3], [0.6, 1]]}]},
    ],
}

if __name__ == "__main__":
    path = os.path.join(ROOT, "Animations", "Menu", "Eyes.anim.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(controller, indent=1) + "\n"
    if not os.path.exists(path) or open(path).read() != text:
        with open(path, "w") as f:
            f.write(text)
