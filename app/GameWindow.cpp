// Full screen, the bare-X fallback and the window icon. Xlib is reached through the copy SDL already
// loaded, so the game links no X library of its own and runs the same under Wayland.
#include "app/GameWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace quibo {

namespace {

// Switches the SDL window between desktop full screen and a window, resizing the X window directly
// where no window manager does it, and sets the icon. The Xlib function table is filled once;
// X11Window fetches the native handles and OnTheRootWindow tells whether stepping in is needed.
// CoverTheScreenIfNobodyDid saves the old geometry before it stretches the window, and
// SetFullscreen(false) gives it back. On other video drivers the X steps are skipped and SDL's own
// request stands alone.
struct Xlib {
    using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                                   unsigned*);
    using QueryTree = Status (*)(Display*, Window, Window*, Window*, Window**, unsigned*);
    using MoveResize = int (*)(Display*, Window, int, int, unsigned, unsigned);
    using OneWindow = int (*)(Display*, Window);
    using Free = int (*)(void*);
    using Flush = int (*)(Display*);
    GetGeometry getGeometry = nullptr;
    QueryTree queryTree = nullptr;
    MoveResize moveResize = nullptr;
    OneWindow raise = nullptr;
    Free free = nullptr;
    Flush flush = nullptr;

    // Null unless the X11 library is already loaded (by SDL's X11 driver) and has every function.
    static const Xlib* Get() {
        // Filled on the first call and never again, so that call must come after SDL has loaded
        // its X11 driver; an earlier one would leave the table empty for the whole run.
        static const Xlib lib = [] {
            Xlib x;
            // RTLD_NOLOAD returns a handle only for a library already in the process. The handle
            // is not closed, so the function pointers stay valid.
            void* so = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
            if (!so) return x;
            x.getGeometry = reinterpret_cast<GetGeometry>(dlsym(so, "XGetGeometry"));
            x.queryTree = reinterpret_cast<QueryTree>(dlsym(so, "XQueryTree"));
            x.moveResize = reinterpret_cast<MoveResize>(dlsym(so, "XMoveResizeWindow"));
            x.raise = reinterpret_cast<OneWindow>(dlsym(so, "XRaiseWindow"));
            x.free = reinterpret_cast<Free>(dlsym(so, "XFree"));
            x.flush = reinterpret_cast<Flush>(dlsym(so, "XFlush"));
            return x;
        }();
        bool complete =
            lib.getGeometry && lib.queryTree && lib.moveResize && lib.raise && lib.free && lib.flush;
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
