// The game's window as a desktop expects it: desktop full screen that really covers the screen (also on
// a bare X server with no window manager to do it), the game's icon, and the drawable size the game
// screen follows.
#pragma once

#include <string>

struct SDL_Window;

namespace quibo {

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

    // Sets the window icon from an image of our own data; without one the window has the default icon.
    // False when the file is missing or cannot be decoded as a PNG.
    bool SetIcon(const std::string& pngPath);

  private:
    SDL_Window* window_;
    // The window's own geometry before this class stretched it, to give back on leaving full screen.
    bool stretched_ = false;
    int savedX_ = 0, savedY_ = 0, savedW_ = 0, savedH_ = 0;
};

}  // namespace quibo
