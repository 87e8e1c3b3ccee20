# The overlay panels of the menu and the lesson: one canvas carrying UIControllerABC and the dialog
# registry, with the panels it switches (menu, in-game, end of lesson, intro, the promotion slot),
# the grown-ups' gate, the notice, the message dialog, the lock and the grown-ups' corner. Every button is at least
# BUTTON units square: 2.3 cm on a 10-inch 16:10 tablet, 2.6 cm on a 4:3 one.
import grown_ups_corner
from scenekit import Obj, clip, component, ref, sprite

UI = "Sprites/UI/"
BUTTON = 260
MARGIN = 40
GAP = 24
INK = [0.2275, 0.1804, 0.4196, 1.0]
DIM = [0.08, 0.06, 0.2, 0.55]
# Drawn under the transition cover (order 1000) and over the world.
CANVAS_ORDER = 10
# The gate's answers: two rows of three. More answers make a random tap less likely to be right.
ANSWERS = 6
# Right answers in a row the gate asks for, each shown by a mark that fills.
RIGHT_IN_A_ROW = 4
MARK = 56
MARK_STEP = 90
MARK_IDLE = [0.85, 0.85, 0.85, 1.0]
# Clips the panels' dialogs play through the audio manager.
# The banner plays "Stop-engine-Wav" when tapped.
UI_CLIPS = ["Wrong", "Get-Item-1", "Pop", "Button-Game-Notification-Particle-Ping", "Stop-engine-Wav"]

TOP_LEFT, TOP_RIGHT, BOTTOM_RIGHT, CENTRE, TOP, BOTTOM = (0, 1), (1, 1), (1, 0), (0.5, 0.5), (0.5, 1), (0.5, 0)


def rect(pos=(0, 0), size=(100, 100), anchor=CENTRE, pivot=(0.5, 0.5)):
    return component("RectTransform", m_AnchorMin=list(anchor), m_AnchorMax=list(anchor), m_Pivot=list(pivot),
                     m_AnchoredPosition=list(pos), m_SizeDelta=list(size))


def stretch():
    return component("RectTransform", m_AnchorMin=[0, 0], m_AnchorMax=[1, 1], m_Pivot=[0.5, 0.5],
                     m_AnchoredPosition=[0, 0], m_SizeDelta=[0, 0])


def image(path, keep_aspect=True, **fields):
    return component("Image", m_Sprite=sprite(UI + path), m_PreserveAspect=keep_aspect, **fields)


def text(value, size, **fields):
    return component("Text", m_Text=value, m_FontSize=size, m_Alignment="MiddleCenter", m_Color=INK,
                     m_RaycastTarget=False, **fields)


def button(name, picture, method, pos, anchor=CENTRE, size=BUTTON, active=True, children=()):
    """A round picture button that calls `method` on the nearest component above it that has it."""
    # Corner buttons sit MARGIN inside their corner: the pivot is the corner of the button itself.
    pivot = (0.5, 0.5) if anchor in (CENTRE, TOP, BOTTOM) else anchor
    return Obj(name, rect(pos, (size, size), anchor, pivot), image(picture),
               component("Button", m_Transition="ColorTint", m_PressedColor=[0.8, 0.8, 0.8, 1]),
               component("UIButtonCall", p_Method=method), active=active, children=list(children))


def corner(anchor, index):
    """The place of the index-th button from a corner, going along the top or bottom edge."""
    sx = 1 if anchor[0] == 0 else -1
    sy = 1 if anchor[1] == 0 else -1
    return (sx * (MARGIN + index * (BUTTON + GAP)), sy * MARGIN)


def dim(name="Dim"):
    """A full-screen veil that also takes the taps meant for what is behind a dialog."""
    return Obj(name, stretch(), component("Image", m_Sprite=sprite(UI + "Dim"), m_Color=DIM))


def home_button(anchor, index):
    return button("Home", "Button_Home_1", "ClickHome", corner(anchor, index), anchor)


def exit_button(anchor, index):
    """The lock: behind the gate, the grown-ups' corner, whose Leave the game ends the run. On screen
    whatever panel shows."""
    return button("ParentExit", "Button_Gate", "ClickGrownUps", corner(anchor, index), anchor)


def gate_panel():
    """The grown-ups' question: "a + b = ?" or "a x b = ?" with six numbered answers, a line telling the
    grown-up what to do, and one mark for each right answer the gate wants in a row."""
    answers = []
    for i in range(ANSWERS):
        row, col = divmod(i, 3)
        label = Obj("Label", stretch(), text("", 120))
        answers.append(Obj("Answer_%d" % i, rect(((col - 1) * 330, -95 - row * 290), (BUTTON, BUTTON)),
                           image("Button_Answer"),
                           component("Button", m_Transition="ColorTint", m_PressedColor=[0.8, 0.8, 0.8, 1]),
                           children=[label]))
    question = Obj("Question", rect((0, 250), (1200, 160)), text("", 130))
    hint = Obj("Hint", rect((0, 130), (1200, 70)), text("", 54))
    marks = [Obj("Mark_%d" % i, rect(((i - (RIGHT_IN_A_ROW - 1) / 2) * MARK_STEP, 55), (MARK, MARK)),
                 image("Button_Answer", m_Color=MARK_IDLE, m_RaycastTarget=False))
             for i in range(RIGHT_IN_A_ROW)]
    close = button("Close", "Button_Close", "ClickExitVS", (640, 580), size=BUTTON)
    dialog = Obj("Dialog", rect((0, 0), (1400, 1280)), image("Panel_Gate", keep_aspect=False),
                 children=[question, hint, *marks, *answers, close])
    verify = component("UIDialogVerify", p_QuestionTM=ref(question), p_HintTM=ref(hint),
                       p_AnswerTMList=[ref(a.children[0]) for a in answers], p_AnswerBtnList=[ref(a) for a in answers],
                       p_AnswerBtnImgList=[ref(a) for a in answers], p_ProgressImgList=[ref(m) for m in marks],
                       p_DialogPanel=ref(dialog), namePanel="DIALOG_VERIFY")
    return Obj("ParentGate", stretch(), verify, active=False, children=[dim(), dialog])


def notice_panel():
    """A message for a grown-up that stops the game until it is closed."""
    message = Obj("Text", rect((0, 150), (940, 300)), text("", 80))
    ok = button("Continue", "Button_Play", "ClickExitNotice", (0, -200))
    panel = Obj("Panel", rect((0, 0), (1100, 760)), image("Panel_Notice", keep_aspect=False),
                children=[message, ok])
    return Obj("UINotice", stretch(), active=False, children=[dim(), panel]), message


def message_dialog():
    """The registry's message dialog: a text and one button."""
    # Its place is also given as the object's position: the dialog remembers it before the first layout.
    message = Obj("Text", rect((0, 150), (940, 300)), text("", 80), pos=(0, 150))
    ok = Obj("Button", rect((0, -200), (BUTTON, BUTTON)), image("Button_Play"),
             component("Button", m_Transition="ColorTint", m_PressedColor=[0.8, 0.8, 0.8, 1]))
    panel = Obj("Panel", rect((0, 0), (1100, 760)), image("Panel_Notice", keep_aspect=False),
                children=[message, ok])
    return Obj("UIDialogMessage", stretch(),
               component("UIDialogNotification", namePanel="DIALOG_MESSAGE", p_txt=ref(message), p_button=ref(ok),
                         p_hideOnStart=True),
               children=[dim(), panel])


def promotion_slot(anchor, banner=None):
    """Where the banner goes, along the middle of the top or bottom edge: `banner`, the banner's own
    object, is laid out inside this rectangle."""
    y = -30 if anchor[1] == 1 else 30
    return Obj("UIGamePromote", rect((0, y), (580, 220), anchor, anchor), children=[banner] if banner else [])


def banner():
    """The promotion banner: hidden until its picture has arrived whole from the server that the
    configuration names (none as shipped, so it stays hidden and nothing is fetched). Its picture is
    resized to half the picture's pixels when it arrives."""
    picture = Obj("Img", rect((0, 0), (580, 220)), component("Image", m_PreserveAspect=True),
                  component("Button", m_Transition="ColorTint", m_PressedColor=[0.8, 0.8, 0.8, 1]))
    canvas = Obj("CanvasPromote", stretch(), active=False, children=[picture])
    return Obj("AppPromote", stretch(), component("AppPromote", CanvasPromote=ref(canvas), Img=ref(picture),
                                                  LoadConfigFromServer=True, AutoShowAppPromote=True),
               children=[canvas])


def overlay(manifest, panels, *, home, promote, show_promote, exit_at, extra_home=(),
            store_buttons=(None, None)):
    """The canvas with the controller and the registry; the gate, notice and message dialogs, the lock
    and the grown-ups' corner come with every overlay (the gate over the corner)."""
    gate = gate_panel()
    grown_ups = grown_ups_corner.corner()
    notice, notice_text = notice_panel()
    message = message_dialog()
    fields = dict(panels)
    # A screen without a home button or a banner's slot (the intro) leaves their fields out.
    refs = {k: ref(v) for k, v in fields.items()}
    if promote is not None:
        refs["m_gUIGamePromote"] = ref(promote)
    refs["m_gUIVS"] = ref(gate)
    if home is not None:
        refs["m_gHome"] = ref(home)
    controller = component(
        "UIControllerABC", **refs, m_gNotice=ref(notice), m_noticeText=ref(notice_text),
        m_sprHome_1=sprite(UI + "Button_Home_1"), m_sprHome_2=sprite(UI + "Button_Home_2"), ShowPromote=show_promote,
        p_ExtraHomeButtons=[ref(h) for h in extra_home], p_GrownUpsCorner=ref(grown_ups))
    if store_buttons[0] is not None:
        controller["p_StoreApp1Button"] = ref(store_buttons[0])
    if store_buttons[1] is not None:
        controller["p_StoreApp2Button"] = ref(store_buttons[1])
    registry = component("UI_ABC_Manager", panelList=[ref(gate), ref(message)])
    slot = [promote] if promote is not None else []
    return Obj("UIControllerABC", stretch(), component("Canvas", m_SortingOrder=CANVAS_ORDER), controller, registry,
               clips(manifest), children=[*fields.values(), *slot, exit_button(*exit_at), notice, message, grown_ups, gate])


def clips(manifest):
    effects = manifest["effects"]
    return component("AudioClipGetter", p_AudioClipList=[clip(effects[n]) for n in UI_CLIPS]
                     + [clip(path) for path in grown_ups_corner.sample_clips(manifest)])


def intro_ui(manifest):
    """The intro's overlay: the parents' exit alone, in the top-right corner as in the menu, clear of the
    title and the play button on every screen shape. It is drawn over the intro and takes its taps
    first, so a tap on it (or on the gate it opens) never counts as the intro's press anywhere."""
    return overlay(manifest, [], home=None, promote=None, show_promote=False, exit_at=(TOP_RIGHT, 0))


def menu_ui(manifest):
    """The menu scene's overlay: home (back to the intro) in the menu panel's corner, the parents' exit
    in the other top corner with the two store-page buttons beside it (hidden while their addresses
    are empty), and the banner's slot at the top."""
    home = home_button(TOP_LEFT, 0)
    apps = button("StoreApp1", "Button_Apps", "ClickOpenStoreApp1", corner(TOP_RIGHT, 1), TOP_RIGHT, active=False)
    more = button("StoreApp2", "Button_More", "ClickOpenStoreApp2", corner(TOP_RIGHT, 2), TOP_RIGHT, active=False)
    menu = Obj("UIMenu", stretch(), active=False, children=[home, apps, more])
    intro = Obj("UIIntro", stretch(), active=False)
    promote = promotion_slot(TOP, banner())
    return overlay(manifest, [("m_gUIIntro", intro), ("m_gUIMenu", menu)], home=home, promote=promote,
                   show_promote=True, exit_at=(TOP_RIGHT, 0), store_buttons=(apps, more))


def gameplay_ui(manifest):
    """The lesson's overlay: while it runs, home and menu in the top-left corner and previous, again
    and next in the top-right; at its end a panel with again, previous, next, menu and home. The
    parents' exit sits in the bottom-right corner."""
    home = home_button(TOP_LEFT, 0)
    in_game = Obj("UIInGame", stretch(), active=False, children=[
        home,
        button("Menu", "Button_Menu", "ClickMenu", corner(TOP_LEFT, 1), TOP_LEFT),
        button("Next", "Button_Next", "ClickNext", corner(TOP_RIGHT, 0), TOP_RIGHT),
        button("Again", "Button_Again", "ClickAgain", corner(TOP_RIGHT, 1), TOP_RIGHT),
        button("Previous", "Button_Previous", "ClickPrevious", corner(TOP_RIGHT, 2), TOP_RIGHT),
    ])
    end_home = button("Home", "Button_Home_1", "ClickHome", (180, -240))
    board = Obj("Board", rect((0, -40), (1480, 880)), image("Panel_EndGame", keep_aspect=False), children=[
        button("Previous", "Button_Previous", "ClickPrevious", (-330, 70)),
        button("Again", "Button_Again", "ClickAgain", (0, 70)),
        button("Next", "Button_Next", "ClickNext", (330, 70)),
        button("Menu", "Button_Menu", "ClickMenu", (-180, -240)),
        end_home,
    ])
    end_game = Obj("UIEndGame", stretch(), active=False, children=[dim(), board])
    intro = Obj("UIIntro", stretch(), active=False)
    # The top edge holds the lesson's buttons; a banner, when one is wanted there, goes below.
    promote = promotion_slot(BOTTOM, banner())
    return overlay(manifest, [("m_gUIIntro", intro), ("m_gUIInGame", in_game), ("m_gUIEndGame", end_game)],
                   home=home, promote=promote, show_promote=False, exit_at=(BOTTOM_RIGHT, 0), extra_home=[end_home])
