# The grown-ups' corner of the overlay, behind the lock and the gate: a calm board with Progress,
# Settings and Leave the game, the progress grid of the 26 letters, the settings' sliders and
# choices, and the question Forget progress asks once more. It is laid out inside the 4:3 reference
# screen, so it is whole on every shape the canvas expands to.
from scenekit import Obj, component, ref, sprite

UI = "Sprites/UI/"
INK = [0.16, 0.19, 0.28, 1.0]
SOFT_INK = [0.36, 0.4, 0.5, 1.0]
BOARD = (1760, 1360)
# Tints of the plain shapes (near-white pictures, so a tint is the colour seen).
BUTTON_TINT = [0.9, 0.95, 1.0, 1.0]
BACK_TINT = [0.86, 0.96, 0.86, 1.0]
DANGER_TINT = [1.0, 0.86, 0.82, 1.0]
# Letters already played rest in white; those never played stand out in a warm yellow.
CELL_PLAYED = [1.0, 1.0, 1.0, 1.0]
CELL_NEVER = [1.0, 0.87, 0.45, 1.0]
DOT_SEEN = [0.3, 0.7, 0.4, 1.0]
DOT_NOT = [0.82, 0.82, 0.82, 1.0]
STEP_ON = [0.36, 0.6, 0.86, 1.0]
STEP_OFF = [0.85, 0.86, 0.88, 1.0]
CHOICE_ON = [0.36, 0.6, 0.86, 1.0]
CHOICE_OFF = [1.0, 1.0, 1.0, 1.0]
COLUMNS = 7
CELL = 190
CELL_STEP = 205
LIMITS = [0, 10, 15, 20, 30, 45, 60]
SLIDER_STEPS = 11  # 0, 10, ... 100 percent
# What the sliders play as they move: the menu's music at the volume the menu plays it, and a voice.
MUSIC_SAMPLE = "Menu-Music"
MUSIC_SAMPLE_VOLUME = 0.45
VOICE_SAMPLE = "Letter-A"


def sample_clips(manifest):
    """The clips the corner plays, for the overlay's clip list."""
    return [manifest["music"][MUSIC_SAMPLE]["path"], manifest["letters"][0]["letterName"]["path"]]



def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5)):
    return component("RectTransform", m_AnchorMin=list(anchor), m_AnchorMax=list(anchor), m_Pivot=[0.5, 0.5],
                     m_AnchoredPosition=list(pos), m_SizeDelta=list(size))


def stretch():
    return component("RectTransform", m_AnchorMin=[0, 0], m_AnchorMax=[1, 1], m_Pivot=[0.5, 0.5],
                     m_AnchoredPosition=[0, 0], m_SizeDelta=[0, 0])


def text(value, size, align="MiddleCenter", colour=INK):
    return component("Text", m_Text=value, m_FontSize=size, m_Alignment=align, m_Color=colour, m_RaycastTarget=False)


def image(path, colour=(1, 1, 1, 1), raycast=True, keep_aspect=False):
    return component("Image", m_Sprite=sprite(UI + path), m_PreserveAspect=keep_aspect, m_Color=list(colour),
                     m_RaycastTarget=raycast)


def tappable(method):
    return [component("Button", m_Transition="ColorTint", m_PressedColor=[0.8, 0.8, 0.8, 1]),
            component("UIButtonCall", p_Method=method)]


def label(name, value, pos, size, font, align="MiddleCenter", colour=INK):
    return Obj(name, rect(pos, size), text(value, font, align, colour))


def wide_button(name, caption, icon, method, pos, tint=BUTTON_TINT, active=True):
    """A long button a grown-up reads: a round picture at its left and its words beside it."""
    children = [Obj("Label", rect((70 if icon else 0, 0), (820, 160)), text(caption, 76))]
    if icon:
        children.insert(0, Obj("Icon", rect((-440, 0), (170, 170)), image("Button_" + icon, raycast=False,
                                                                            keep_aspect=True)))
    return Obj(name, rect(pos, (1100, 200)), image("Shape_Wide", tint), *tappable(method), active=active,
               children=children)


def small_button(name, caption, method, pos, width=420, tint=BACK_TINT):
    return Obj(name, rect(pos, (width, 140)), image("Shape_Chip", tint), *tappable(method),
               children=[Obj("Label", stretch(), text(caption, 64))])


def title(value):
    return label("Title", value, (0, 570), (1500, 120), 96)


def home_page():
    return Obj("Home", stretch(), children=[
        title("For grown-ups"),
        wide_button("Progress", "Progress", "Progress", "CornerProgress", (0, 370)),
        wide_button("Settings", "Settings", "Settings", "CornerSettings", (0, 160)),
        wide_button("Leave", "Leave the game", "Leave", "CornerLeave", (0, -50)),
        # Only once the daily time is up, where the corner can give the child more time.
        wide_button("AllowMore", "Allow 15 more minutes", "Again", "CornerAllowMore", (0, -260), BACK_TINT,
                    active=False),
        wide_button("Close", "Back to the game", "Play", "CornerClose", (0, -470), BACK_TINT),
    ])


def letter_cell(letter, index):
    row, col = divmod(index, COLUMNS)
    in_row = min(COLUMNS, 26 - row * COLUMNS)
    x = (col - (in_row - 1) / 2) * CELL_STEP
    y = 395 - row * CELL_STEP
    dots = [Obj("Word_%d" % w, rect(((w - 0.5) * 44, -33), (30, 30)), image("Shape_Cell", DOT_NOT, raycast=False))
            for w in range(2)]
    return Obj("Letter_" + letter, rect((x, y), (CELL, CELL)), image("Shape_Cell", CELL_NEVER, raycast=False),
               children=[label("Name", letter, (0, 52), (CELL, 76), 68),
                         label("Lessons", "", (0, 2), (CELL, 34), 29),
                         *dots,
                         label("When", "", (0, -62), (CELL, 32), 27, colour=SOFT_INK)])


def progress_page():
    cells = [letter_cell(chr(ord("A") + i), i) for i in range(26)]
    grid = Obj("Grid", stretch(), children=cells)
    key = label("Key", "Green dots: the letter's two words seen.   Yellow: not played yet.", (0, -372),
                (1600, 50), 36, colour=SOFT_INK)
    today = label("Today", "", (-520, -445), (520, 70), 46)
    week = label("Week", "", (0, -445), (480, 70), 46)
    played = label("Played", "", (520, -445), (520, 70), 46)
    shows = component("UICornerProgress", p_LetterCells=[ref(c) for c in cells],
                      p_LetterLessons=[ref(c.children[1]) for c in cells],
                      p_LetterWhen=[ref(c.children[4]) for c in cells],
                      p_WordDots=[ref(d) for c in cells for d in c.children[2:4]],
                      p_TodayText=ref(today), p_WeekText=ref(week), p_PlayedText=ref(played),
                      p_PlayedColor=CELL_PLAYED, p_NeverColor=CELL_NEVER, p_SeenColor=DOT_SEEN, p_NotSeenColor=DOT_NOT)
    return Obj("Progress", stretch(), shows, active=False, children=[
        title("Progress"), grid, key, today, week, played,
        small_button("Back", "Back", "CornerBack", (-500, -560)),
        small_button("Forget", "Forget progress", "CornerForget", (400, -560), width=620, tint=DANGER_TINT),
    ])


def confirm_page():
    return Obj("ConfirmForget", stretch(), active=False, children=[
        title("Forget all progress?"),
        label("Text", "Every letter's lessons and words, and the lessons of today and this week, are cleared. "
              "Today's time played stays, and so does the daily limit. This cannot be undone.",
              (0, 310), (1400, 340), 56),
        wide_button("Keep", "Keep the progress", None, "CornerForgetNo", (0, -60), BACK_TINT),
        wide_button("Forget", "Forget progress", None, "CornerForgetYes", (0, -330), DANGER_TINT),
    ])


def row_label(value, y):
    return label("Label", value, (-590, y), (420, 150), 52, align="MiddleLeft")


def slider(name, y):
    """A row of steps from 0 to 100 percent, rising like a volume bar: tap one or drag along them."""
    steps = []
    for i in range(SLIDER_STEPS):
        h = 50 + i * 7
        steps.append(Obj("Step_%d" % i, rect(((i - (SLIDER_STEPS - 1) / 2) * 90, 0), (74, h)),
                         image("Shape_Cell", STEP_OFF, False)))
    value = label("Value", "", (505, 0), (170, 100), 52)
    # An invisible image over the whole row takes the presses and drags meant for any step.
    bar = Obj("Steps", rect((-85, 0), (1020, 150)), component("Image", m_Color=[1, 1, 1, 0.0]), children=steps)
    bar.components.append(component("UIStepSlider", p_Steps=[ref(s) for s in steps], p_Value=ref(value),
                                     p_OnColor=STEP_ON, p_OffColor=STEP_OFF, p_StepPercent=100 // (SLIDER_STEPS - 1)))
    return Obj(name, rect((215, y), (1190, 150)), children=[bar, value]), bar


def choices(name, y, captions, width):
    step = width + 12
    options = [Obj("Option_%d" % i, rect((-595 + width / 2 + i * step, 0), (width, 140)),
                   image("Shape_Chip", CHOICE_OFF), component("Button", m_Transition="ColorTint",
                                                              m_PressedColor=[0.8, 0.8, 0.8, 1]),
                   children=[Obj("Label", stretch(), text(c, 50))])
               for i, c in enumerate(captions)]
    row = Obj(name, rect((215, y), (1190, 140)), component(
        "UIChoiceRow", p_Options=[ref(o) for o in options], p_Labels=[ref(o.children[0]) for o in options],
        p_OnColor=CHOICE_ON, p_OffColor=CHOICE_OFF), children=options)
    return row, row


def settings_page():
    rows, fields = [], {}

    def add(field, label_text, y, made):
        row, control = made
        rows.append(Obj(field[2:] + "Row", stretch(), children=[row_label(label_text, y), row]))
        fields[field] = ref(control)

    add("p_MusicVolume", "Music volume", 400, slider("Slider", 400))
    add("p_MusicOn", "Music", 240, choices("Choices", 240, ["On", "Off"], 260))
    add("p_VoiceVolume", "Voice and effects", 80, slider("Slider", 80))
    add("p_LetterSay", "Letters say", -80, choices("Choices", -80, ["Their names", "Their sounds"], 420))
    add("p_LettersShown", "Letters shown", -240, choices("Choices", -240, ["Capital", "Small", "Both"], 320))
    add("p_DailyLimit", "Daily time\n(minutes)", -400,
        choices("Choices", -400, ["Off"] + ["%d" % m for m in LIMITS[1:]], 150))
    samples = dict(p_MusicSample=MUSIC_SAMPLE, p_MusicSampleVolume=MUSIC_SAMPLE_VOLUME, p_VoiceSample=VOICE_SAMPLE)
    return Obj("Settings", stretch(), component("UICornerSettings", **fields, **samples, p_LimitChoices=LIMITS),
               active=False,
               children=[title("Settings"), *rows, small_button("Back", "Back", "CornerBack", (0, -570))])


def corner():
    """The corner's object (always active, so it sees the gate go) with its veil and board."""
    home = home_page()
    progress = progress_page()
    settings = settings_page()
    confirm = confirm_page()
    panel = Obj("Panel", rect((0, 0), BOARD), image("Panel_Corner"), children=[home, progress, settings, confirm])
    veil = Obj("Dim", stretch(), component("Image", m_Sprite=sprite(UI + "Dim"), m_Color=[0.08, 0.06, 0.2, 0.7]))
    board = Obj("Board", stretch(), active=False, children=[veil, panel])
    allow = home.children[4]
    return Obj("GrownUpsCorner", stretch(), component(
        "UIGrownUpsCorner", p_Board=ref(board), p_HomePage=ref(home), p_ProgressPage=ref(progress),
        p_SettingsPage=ref(settings), p_ConfirmForgetPage=ref(confirm), p_AllowMoreButton=ref(allow)),
        children=[board])
