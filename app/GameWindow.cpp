// Full screen, the bare-X fallback, the smallest size, noticing the window's loss, and the window
// icon. Xlib is reached through the copy SDL already loaded, so the game links no X library of its
// own and runs the same under Wayland.
#include "app/GameWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace quibo {

namespace {

struct Xlib {
    using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                                   unsigned*);
    using QueryTree = Status (*)(Display*, Window, Window*, Window*, Window**, unsigned*);
    using MoveResize = int (*)(Display*, Window, int, int, unsigned, unsigned);
    using OneWindow = int (*)(Display*, Window);
    using Free = int (*)(void*);
    using Flush = int (*)(Display*);
    using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using SendEvent = Status (*)(Display*, Window, Bool, long, XEvent*);
    using GetInputFocus = int (*)(Display*, Window*, int*);
    using SetInputFocus = int (*)(Display*, Window, int, Time);
    using GrabKeyboard = int (*)(Display*, Window, Bool, int, int, Time);
    using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
    using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
    using Sync = int (*)(Display*, Bool);
    GetGeometry getGeometry = nullptr;
    QueryTree queryTree = nullptr;
    MoveResize moveResize = nullptr;
    OneWindow raise = nullptr;
    OneWindow mapRaised = nullptr;
    Free free = nullptr;
    Flush flush = nullptr;
    GetAttributes getAttributes = nullptr;
    GetProperty getProperty = nullptr;
    ChangeProperty changeProperty = nullptr;
    InternAtom internAtom = nullptr;
    SendEvent sendEvent = nullptr;
    GetInputFocus getInputFocus = nullptr;
    SetInputFocus setInputFocus = nullptr;
    GrabKeyboard grabKeyboard = nullptr;
    SetErrorHandler setErrorHandler = nullptr;
    SetIOErrorHandler setIOErrorHandler = nullptr;
    Sync sync = nullptr;

    // Null unless the X11 library is already loaded (by SDL's X11 driver) and has every function.
    static const Xlib* Get() {
        static const Xlib lib = [] {
            Xlib x;
            void* so = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
            if (!so) return x;
            auto find = [so](auto& fn, const char* name) {
                fn = reinterpret_cast<decltype(+fn)>(dlsym(so, name));
            };
            find(x.getGeometry, "XGetGeometry");
            find(x.queryTree, "XQueryTree");
            find(x.moveResize, "XMoveResizeWindow");
            find(x.raise, "XRaiseWindow");
            find(x.mapRaised, "XMapRaised");
            find(x.free, "XFree");
            find(x.flush, "XFlush");
            find(x.getAttributes, "XGetWindowAttributes");
            find(x.getProperty, "XGetWindowProperty");
            find(x.changeProperty, "XChangeProperty");
            find(x.internAtom, "XInternAtom");
            find(x.sendEvent, "XSendEvent");
            find(x.getInputFocus, "XGetInputFocus");
            find(x.setInputFocus, "XSetInputFocus");
            find(x.grabKeyboard, "XGrabKeyboard");
            find(x.setErrorHandler, "XSetErrorHandler");
            find(x.setIOErrorHandler, "XSetIOErrorHandler");
            find(x.sync, "XSync");
            return x;
        }();
        bool complete = lib.getGeometry && lib.queryTree && lib.moveResize && lib.raise && lib.mapRaised &&
                        lib.free && lib.flush && lib.getAttributes && lib.getProperty && lib.changeProperty &&
                        lib.internAtom && lib.sendEvent && lib.getInputFocus && lib.setInputFocus &&
                        lib.grabKeyboard && lib.setErrorHandler && lib.setIOErrorHandler && lib.sync;
        return complete ? &lib : nullptr;
    }
};

struct XWindow {
    Display* display = nullptr;
    Window window = 0;
};

bool X11Window(SDL_Window* w, XWindow& out) {
    SDL_SysWMinfo info;
    // SDL reads this version to know which layout of the struct the caller was built with, so it
    // must be set before the query.
    SDL_VERSION(&info.version);
    // The subsystem is tested before the x11 member is read, because that member shares a union
    // with those of other drivers.
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    out = {info.info.x11.display, info.info.x11.window};
    return out.display != nullptr;
}

// A window manager that decorates windows takes them as its children; a window still on the root
// has no such manager to carry out a full-screen request.
bool OnTheRootWindow(const Xlib& x, const XWindow& w) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!x.queryTree(w.display, w.window, &root, &parent, &children, &count)) return false;
    // Xlib allocates the list of children, which the caller must free even though only the parent
    // is of interest.
    if (children) x.free(children);
    return parent == root;
}

// An X request about a window that vanishes or is unmapped meanwhile fails with an error, and Xlib's
// default answer to an error ends the program. The kiosk's requests run with errors ignored instead.
class IgnoreXErrors {
  public:
    IgnoreXErrors(const Xlib& x, Display* display) : x_(x), display_(display) {
        previous_ = x_.setErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~IgnoreXErrors() {
        x_.sync(display_, False);  // every error of these requests arrives while they are ignored
        x_.setErrorHandler(previous_);
    }
    IgnoreXErrors(const IgnoreXErrors&) = delete;
    IgnoreXErrors& operator=(const IgnoreXErrors&) = delete;

  private:
    const Xlib& x_;
    Display* display_;
    XErrorHandler previous_ = nullptr;
};

Atom AtomNamed(const Xlib& x, Display* d, const char* name) {
    return x.internAtom(d, name, False);
}

// The 32-bit items of a window's property (Xlib hands them over as longs); empty when it has none.
std::vector<unsigned long> Property(const Xlib& x, Display* d, Window w, Atom name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (x.getProperty(d, w, name, 0, 64, False, type, &actualType, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
        auto* values = reinterpret_cast<unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) x.free(data);
    return items;
}

Window RootOf(const Xlib& x, const XWindow& w) {
    XWindowAttributes a{};
    return x.getAttributes(w.display, w.window, &a) ? a.root : 0;
}

// A window manager that follows the desktop conventions names a window of its own on the root window,
// and that window names itself: a name left behind by a window manager that has gone names a window
// that no longer exists, or one that does not name itself. Call with X errors ignored.
bool HasWindowManager(const Xlib& x, const XWindow& w, Window root) {
    const Atom check = AtomNamed(x, w.display, "_NET_SUPPORTING_WM_CHECK");
    auto named = Property(x, w.display, root, check, XA_WINDOW);
    if (named.empty()) return false;
    auto itself = Property(x, w.display, static_cast<Window>(named[0]), check, XA_WINDOW);
    return !itself.empty() && itself[0] == named[0];
}

// A request to the window manager about our window, sent to the root window as the conventions ask.
void AskWindowManager(const Xlib& x, const XWindow& w, Window root, const char* message,
                      std::array<long, 4> data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w.window;
    e.xclient.message_type = AtomNamed(x, w.display, message);
    e.xclient.format = 32;
    for (size_t i = 0; i < data.size(); ++i) e.xclient.data.l[i] = data[i];
    x.sendEvent(w.display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
}

// The window's own top-level window: the frame a window manager put it in, or itself.
Window TopLevel(const Xlib& x, const XWindow& w) {
    Window at = w.window;
    for (int depth = 0; depth < 8; ++depth) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!x.queryTree(w.display, at, &root, &parent, &children, &count)) return w.window;
        if (children) x.free(children);
        if (parent == root || parent == 0) return at;
        at = parent;
    }
    return at;
}

// Whether another program's shown window is stacked over the window's top-level window and overlaps it.
// Menus, tooltips and the like (override-redirect windows, which no request can go above) do not count.
bool AnotherWindowOver(const Xlib& x, const XWindow& w, Window root) {
    const Window ours = TopLevel(x, w);
    XWindowAttributes mine{};
    if (!x.getAttributes(w.display, ours, &mine)) return false;
    Window rootAgain = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!x.queryTree(w.display, root, &rootAgain, &parent, &children, &count) || !children) return false;
    bool over = false;
    // Children come bottom first: what follows ours is above it.
    bool above = false;
    for (unsigned i = 0; i < count && !over; ++i) {
        if (children[i] == ours) {
            above = true;
            continue;
        }
        XWindowAttributes a{};
        if (above && x.getAttributes(w.display, children[i], &a))
            over = a.map_state == IsViewable && !a.override_redirect && a.x < mine.x + mine.width &&
                   mine.x < a.x + a.width && a.y < mine.y + mine.height && mine.y < a.y + a.height;
    }
    x.free(children);
    return over;
}

// The watched window, for X's handlers, which Xlib calls with no room for a pointer of ours. Only the
// main thread talks to X (SDL's audio thread never does), so plain variables do.
struct LossWatch {
    Display* display = nullptr;
    Window window = 0;
    WindowLoss loss = WindowLoss::Intact;
    void (*lastWords)() = nullptr;
    int exitCode = 1;
    std::vector<std::pair<int, int>> reported;  // (error, request) pairs already logged
};
LossWatch g_watch;

// Called inside Xlib, which must not be asked anything here: no request, no event read.
int OnXError(Display* display, XErrorEvent* e) {
    if (display != g_watch.display || g_watch.loss != WindowLoss::Intact)
        return 0;  // gone: what follows is about it
    if (XErrorLosesWindow(e->error_code, e->resourceid, g_watch.window)) {
        g_watch.loss = WindowLoss::Destroyed;
        return 0;
    }
    const std::pair<int, int> which{e->error_code, e->request_code};
    for (const auto& seen : g_watch.reported)
        if (seen == which) return 0;
    g_watch.reported.push_back(which);
    qe::Log::Warning("X error " + std::to_string(e->error_code) + " on request " +
                     std::to_string(e->request_code) + " ignored; the window goes on");
    return 0;
}

// The connection is broken and Xlib ends the program if this returns, so it never does. What runs here
// talks to no X server: `lastWords` saves the preferences (a file of our own) and writes the line,
// then _exit ends the process without the exit handlers and static destructors that exit() would run,
// which could reach Xlib or SDL again through the dead connection.
int OnXIOError(Display*) {
    if (g_watch.lastWords) g_watch.lastWords();
    std::fflush(nullptr);
    _exit(g_watch.exitCode);
}

// SDL tells of every X event it reads while system events are on: the end of our window among them.
int WatchForDestroy(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT || !event->syswm.msg || event->syswm.msg->subsystem != SDL_SYSWM_X11)
        return 1;
    const XEvent& x = event->syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == g_watch.window && g_watch.window != 0)
        g_watch.loss = WindowLoss::Destroyed;
    return 1;
}

constexpr long kNetWmStateAdd = 1;
constexpr long kAllDesktops = 0xFFFFFFFF;
// Who asks. An application's own request to be activated meets the window manager's guard against
// windows stealing the focus, which refuses a window that was not just used or is on another desktop;
// a kiosk is the one program its session is for, so it asks as the session's pager or task bar would.
constexpr long kSourcePager = 2;

}  // namespace

bool GameWindow::fullscreen() const {
    // The desktop flag is made of more than one bit and includes the plain full-screen bit, so the
    // whole mask is compared; a non-zero test would also accept exclusive full screen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void GameWindow::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (on) {
        CoverTheScreenIfNobodyDid();
        return;
    }
    const Xlib* x = Xlib::Get();
    XWindow w;
    if (stretched_ && x && X11Window(window_, w)) {
        x->moveResize(w.display, w.window, savedX_, savedY_, static_cast<unsigned>(savedW_),
                      static_cast<unsigned>(savedH_));
        x->flush(w.display);
    }
    // Cleared even when nothing could be moved back, so the next stretch saves fresh geometry.
    stretched_ = false;
}

// Can be called after any window event: once the X window matches the display's bounds it returns
// without sending a request.
void GameWindow::CoverTheScreenIfNobodyDid() {
    if (!fullscreen()) return;
    const Xlib* x = Xlib::Get();
    XWindow w;
    if (!x || !X11Window(window_, w) || !OnTheRootWindow(*x, w)) return;
    Window root = 0;
    int gx = 0, gy = 0;
    unsigned gw = 0, gh = 0, border = 0, depth = 0;
    if (!x->getGeometry(w.display, w.window, &root, &gx, &gy, &gw, &gh, &border, &depth)) return;
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) return;
    if (gx == screen.x && gy == screen.y && static_cast<int>(gw) == screen.w &&
        static_cast<int>(gh) == screen.h)
        return;
    // Saved only on the first stretch. If a 1024x768 window was stretched to 1920x1080 and the
    // display then changes size, a second save would record 1920x1080 as the size to return to.
    if (!stretched_) {
        savedX_ = gx, savedY_ = gy, savedW_ = static_cast<int>(gw), savedH_ = static_cast<int>(gh);
        stretched_ = true;
    }
    x->moveResize(w.display, w.window, screen.x, screen.y, static_cast<unsigned>(screen.w),
                  static_cast<unsigned>(screen.h));
    x->raise(w.display, w.window);
    // Xlib queues requests on the client side; the flush sends them now.
    x->flush(w.display);
}

void GameWindow::SetMinimumSize(int w, int h) {
    minW_ = w, minH_ = h;
    SDL_SetWindowMinimumSize(window_, w, h);
}

void GameWindow::KeepMinimumSize() {
    if (fullscreen()) return;  // the screen's size, whatever it is
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w < minW_ || h < minH_) SDL_SetWindowSize(window_, std::max(w, minW_), std::max(h, minH_));
}

void GameWindow::WatchForLoss(void (*lastWords)(), int exitCode) {
    const Xlib* x = Xlib::Get();
    XWindow w;
    if (!x || !X11Window(window_, w)) return;  // elsewhere SDL reports what it can
    g_watch.display = w.display;
    g_watch.window = w.window;
    g_watch.lastWords = lastWords;
    g_watch.exitCode = exitCode;
    // In place of SDL's, which only passes errors on to Xlib's default: end the program. (SDL's also
    // puts back a changed video mode; the game only ever uses the desktop's.)
    x->setErrorHandler(OnXError);
    x->setIOErrorHandler(OnXIOError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(WatchForDestroy, nullptr);
}

WindowLoss GameWindow::Loss() const {
    return g_watch.loss;
}

WindowView GameWindow::View() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    WindowView v;
    const Xlib* x = Xlib::Get();
    XWindow w;
    if (!x || !X11Window(window_, w)) {
        // Elsewhere SDL's flags are all there is.
        v.shown = (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
        v.fullscreen = fullscreen();
        v.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
        return v;
    }
    IgnoreXErrors quiet(*x, w.display);
    XWindowAttributes a{};
    if (!x->getAttributes(w.display, w.window, &a)) return v;
    v.shown = a.map_state == IsViewable;
    Window focus = 0;
    int revert = 0;
    x->getInputFocus(w.display, &focus, &revert);
    v.focused = focus == w.window;
    v.onTop = !AnotherWindowOver(*x, w, a.root);
    if (HasWindowManager(*x, w, a.root)) {
        const Atom want = AtomNamed(*x, w.display, "_NET_WM_STATE_FULLSCREEN");
        v.fullscreen = false;
        for (unsigned long atom :
             Property(*x, w.display, w.window, AtomNamed(*x, w.display, "_NET_WM_STATE"), XA_ATOM))
            v.fullscreen = v.fullscreen || atom == want;
        // A window manager without desktops sets no desktop on the window.
        auto desktop =
            Property(*x, w.display, w.window, AtomNamed(*x, w.display, "_NET_WM_DESKTOP"), XA_CARDINAL);
        v.everyDesktop =
            desktop.empty() || (desktop[0] & 0xFFFFFFFFul) == static_cast<unsigned long>(kAllDesktops);
    } else {
        SDL_Rect screen;
        v.fullscreen = fullscreen() &&
                       SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0 &&
                       a.x == screen.x && a.y == screen.y && a.width == screen.w && a.height == screen.h;
    }
    return v;
}

void GameWindow::Show() {
    const Xlib* x = Xlib::Get();
    XWindow w;
    if (!x || !X11Window(window_, w)) {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
        return;
    }
    IgnoreXErrors quiet(*x, w.display);
    const Window root = RootOf(*x, w);
    if (!root) return;
    const Atom wmState = AtomNamed(*x, w.display, "WM_STATE");
    auto state = Property(*x, w.display, w.window, wmState, wmState);
    constexpr unsigned long kWithdrawn = 0;
    if (HasWindowManager(*x, w, root) && !state.empty() && state[0] != kWithdrawn) {
        // Minimised, or hidden with another desktop: the window manager shows it again.
        AskWindowManager(*x, w, root, "_NET_ACTIVE_WINDOW", {kSourcePager, CurrentTime, 0, 0});
        return;
    }
    // Withdrawn (or no window manager): a window manager reads these as it manages the window anew.
    const long fullscreenAtom = static_cast<long>(AtomNamed(*x, w.display, "_NET_WM_STATE_FULLSCREEN"));
    const long everyDesktop = kAllDesktops;
    x->changeProperty(w.display, w.window, AtomNamed(*x, w.display, "_NET_WM_STATE"), XA_ATOM, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(&fullscreenAtom), 1);
    x->changeProperty(w.display, w.window, AtomNamed(*x, w.display, "_NET_WM_DESKTOP"), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(&everyDesktop), 1);
    x->mapRaised(w.display, w.window);
}

void GameWindow::ShowOnEveryDesktop() {
    const Xlib* x = Xlib::Get();
    XWindow w;
    if (!x || !X11Window(window_, w)) return;
    IgnoreXErrors quiet(*x, w.display);
    const Window root = RootOf(*x, w);
    if (root && HasWindowManager(*x, w, root))
        AskWindowManager(*x, w, root, "_NET_WM_DESKTOP", {kAllDesktops, kSourcePager, 0, 0});
}

void GameWindow::RequestFullscreen() {
    const Xlib* x = Xlib::Get();
    XWindow w;
    if (!fullscreen() || !x || !X11Window(window_, w)) {
        SetFullscreen(true);
        return;
    }
    bool manager = false;
    {
        IgnoreXErrors quiet(*x, w.display);
        const Window root = RootOf(*x, w);
        manager = root && HasWindowManager(*x, w, root);
        // SDL believes the window is still full screen and would not ask again.
        const long fullscreenAtom = static_cast<long>(AtomNamed(*x, w.display, "_NET_WM_STATE_FULLSCREEN"));
        if (manager)
            AskWindowManager(*x, w, root, "_NET_WM_STATE", {kNetWmStateAdd, fullscreenAtom, 0, kSourcePager});
    }
    if (!manager) CoverTheScreenIfNobodyDid();
}

void GameWindow::Activate() {
    const Xlib* x = Xlib::Get();
    XWindow w;
    if (!x || !X11Window(window_, w)) {
        SDL_RaiseWindow(window_);
        return;
    }
    IgnoreXErrors quiet(*x, w.display);
    XWindowAttributes a{};
    if (!x->getAttributes(w.display, w.window, &a)) return;
    if (HasWindowManager(*x, w, a.root))
        AskWindowManager(*x, w, a.root, "_NET_ACTIVE_WINDOW", {kSourcePager, CurrentTime, 0, 0});
    x->raise(w.display, w.window);
    // Also directly, for a window manager that refuses the request (and with none at all).
    if (a.map_state == IsViewable) x->setInputFocus(w.display, w.window, RevertToParent, CurrentTime);
}

void GameWindow::GrabKeyboard() {
    SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
}

bool GameWindow::HoldKeyboard() {
    const Xlib* x = Xlib::Get();
    XWindow w;
    if (!x || !X11Window(window_, w)) return SDL_GetWindowKeyboardGrab(window_) == SDL_TRUE;
    // Grabbing again while the grab is ours only confirms it.
    return x->grabKeyboard(w.display, w.window, True, GrabModeAsync, GrabModeAsync, CurrentTime) ==
           GrabSuccess;
}

bool GameWindow::SetIcon(const std::string& pngPath) {
    constexpr std::uintmax_t kMaxIconBytes = 4u << 20;
    constexpr int kMaxIconSide = 1024;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(pngPath, ec)) return false;
    if (std::filesystem::file_size(pngPath, ec) > kMaxIconBytes || ec) return false;
    SDL_RWops* file = SDL_RWFromFile(pngPath.c_str(), "rb");
    if (!file) return false;
    // The signature and the header's width and height are checked before the decoder sees a byte.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24] = {};
    // A PNG starts with 8 signature bytes, then a 4-byte length and the chunk type at 12, with
    // width at 16 and height at 20. A file shorter than 24 bytes fails the read.
    bool ok = SDL_RWread(file, head, 1, sizeof head) == sizeof head && SDL_memcmp(head, kSignature, 8) == 0 &&
              SDL_memcmp(head + 12, "IHDR", 4) == 0;
    auto side = [&head](int at) {
        // Sizes are stored high byte first, so 0, 0, 1, 0 gives 256. The top byte is widened to
        // unsigned because shifting it by 24 as an int could overflow.
        return (static_cast<Uint32>(head[at]) << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) |
               head[at + 3];
    };
    ok = ok && side(16) >= 1 && side(16) <= kMaxIconSide && side(20) >= 1 && side(20) <= kMaxIconSide;
    SDL_Surface* icon = nullptr;
    // The header check has moved the read position, and the decoder needs the file from its start.
    if (ok && SDL_RWseek(file, 0, RW_SEEK_SET) == 0) icon = IMG_LoadPNG_RW(file);
    SDL_RWclose(file);
    if (!icon) return false;
    bool sane = icon->w > 0 && icon->h > 0 && icon->w <= kMaxIconSide && icon->h <= kMaxIconSide;
    if (sane) SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the surface is released whether or not it was used.
    SDL_FreeSurface(icon);
    return sane;
}

}  // namespace quibo
