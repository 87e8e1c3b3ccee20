// The game's window as a desktop expects it: desktop full screen that really covers the screen (also on
// a bare X server with no window manager to do it), the game's icon, and the drawable size the game
// screen follows; for a kiosk, what the window manager has made of the window and the requests that
// give it back.
#pragma once

#include <string>

#include "app/WindowRules.h"

struct SDL_Window;

namespace quibo {

// What the window manager has made of the window. Under X it is read from the server: SDL keeps its
// own full-screen flag whatever the window manager did, and knows nothing of desktops.
struct WindowView {
    bool shown = true;         // mapped and viewable: not minimised, withdrawn or on another desktop
    bool fullscreen = true;    // full screen as the window manager has it; with none, covering the screen
    bool focused = true;       // it has the keyboard focus
    bool everyDesktop = true;  // on every desktop (or there are no desktops), so switching cannot hide it
    bool onTop = true;         // no other program's window over it
};

class GameWindow {
  public:
    explicit GameWindow(SDL_Window* window) : window_(window) {}

    bool fullscreen() const;
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

    // A full-screen request is carried out by the window manager. With none (an xinit kiosk) SDL
    // believes the window covers the screen while the X window keeps its old size, and the picture is
    // cut to the window. Called after window events: makes the X window as large as SDL believes it is.
    void CoverTheScreenIfNobodyDid();

    WindowView View() const;

    // The smallest size the window may take. A window manager keeps a resize from going under it; with
    // none (a bare X server, where only programs resize windows) KeepMinimumSize, called after the
    // window changed size, grows a window that was made smaller back to it.
    void SetMinimumSize(int w, int h);
    void KeepMinimumSize();

    // The kiosk's requests. Each is a message to the window manager (or, with none, done directly)
    // and none waits for an answer: SDL's own show and restore wait for the window to be mapped, which
    // never comes for a window the window manager keeps on another desktop.
    // Maps a withdrawn window again (asking for full screen on every desktop as it is managed anew),
    // or un-minimises a managed one.
    void Show();
    void ShowOnEveryDesktop();
    void RequestFullscreen();
    // Raises it and gives it the keyboard focus.
    void Activate();
    // Takes every key for the window while it has the focus, the window manager's shortcuts included.
    // SDL lets go on losing the focus and grabs again on gaining it; HoldKeyboard grabs again at once
    // when a grab of another program (a window manager's menu) kept SDL's from taking. False when the
    // keyboard is not ours.
    void GrabKeyboard();
    bool HoldKeyboard();

    // Watches for the window being lost. Under X, an error that says the window is gone, or its
    // destruction among the events SDL reads, makes Loss() say Destroyed from then on, and the loop
    // ends the run; any other X error is logged once and the game goes on (Xlib's default handler
    // ended the program on any). When the connection to the display breaks Xlib cannot go on, and its
    // handler must not return into it: `lastWords` runs there, then the process ends with `exitCode`.
    // One window at a time: the handlers are the process's.
    void WatchForLoss(void (*lastWords)(), int exitCode);
    WindowLoss Loss() const;

    // Sets the window icon from an image of our own data; without one the window has the default icon.
    // False when the file is missing or cannot be decoded as a PNG.
    bool SetIcon(const std::string& pngPath);

  private:
    SDL_Window* window_;
    // The window's own geometry before this class stretched it, to give back on leaving full screen.
    bool stretched_ = false;
    int savedX_ = 0, savedY_ = 0, savedW_ = 0, savedH_ = 0;
    int minW_ = 0, minH_ = 0;
};

}  // namespace quibo
