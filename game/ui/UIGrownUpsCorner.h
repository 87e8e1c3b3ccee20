// The grown-ups' corner behind the lock: a board with Progress, Settings and Leave the game. The game
// stops where it is (time and sounds) from the lock's tap until the corner closes, so the child comes
// back to the very moment of the lesson or menu; a gate that is not passed lets it go on at once.
#pragma once

#include <vector>

#include "engine/core/ComponentType.h"

namespace qe {
class AudioSource;
}
class UIControllerABC;

class UIGrownUpsCorner : public qe::Component {
    QE_COMPONENT(UIGrownUpsCorner, qe::Component)
  public:
    enum class Page { Home, Progress, Settings, ConfirmForget };

    // The lock: the game stops, the gate asks its question, and a right answer opens the corner.
    void OpenBehindGate(UIControllerABC& ui);
    // The corner on its first page, the game stopped (as when the gate was passed).
    void Open();
    // Back to the game, at the moment it was left.
    void Close();
    void ShowPage(Page page);

    // The board's buttons, by name in the scene.
    void ClickProgress() { ShowPage(Page::Progress); }
    void ClickSettings() { ShowPage(Page::Settings); }
    void ClickBack() { ShowPage(Page::Home); }
    void ClickClose() { Close(); }
    // Ends the run: the one way out of a kiosk.
    void ClickLeave();
    // Forget progress asks once more; only the second answer clears it.
    void ClickForget() { ShowPage(Page::ConfirmForget); }
    void ClickForgetYes();
    void ClickForgetNo() { ShowPage(Page::Progress); }
    // Once the daily time is up: 15 more minutes for today, and back to the game.
    void ClickAllowMore();

    bool isOpen() const { return m_open; }
    // The game is held still: from the lock's tap until the corner closes or the gate goes away.
    bool holdsTheGame() const { return m_holding; }
    Page page() const { return m_page; }
    // The scene's corner while it is open, else null (for the players, which stop at a grown-up's door).
    static UIGrownUpsCorner* OpenOne();
    // Some corner holds the game still now (its gate or its board is up).
    static bool GameHeld();

    void Update() override;
    void OnDestroy() override;

    // The veil and the board, shown while the corner is open; the component's own object stays
    // active, so it can see the gate go away.
    qe::Ref<qe::GameObject> p_Board;
    qe::Ref<qe::GameObject> p_HomePage;
    qe::Ref<qe::GameObject> p_ProgressPage;
    qe::Ref<qe::GameObject> p_SettingsPage;
    qe::Ref<qe::GameObject> p_ConfirmForgetPage;
    // Shown on the first page only while the daily time is up.
    qe::Ref<qe::GameObject> p_AllowMoreButton;

  private:
    // Stops game time and every sound playing now; Resume gives both back as they were.
    void Hold();
    void Resume();

    qe::Ref<qe::GameObject> m_gate;
    std::vector<qe::Ref<qe::AudioSource>> m_pausedSounds;
    float m_timeScaleBefore = 1.0f;
    Page m_page = Page::Home;
    bool m_open = false;
    bool m_holding = false;
    bool m_waitingForGate = false;
};
