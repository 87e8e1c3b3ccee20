// The overlay UI controller: owns the scene's panels and shows one at a time, handles their buttons
// (home pressed twice, menu, play, again / previous / next, the parental gate, the notice, the store
// pages and the lock to the grown-ups' corner), and keeps the run-long flag that says whether the menu was
// reached from a lesson's menu button (the menu then shows the wheel at once). The flag is false at the start
// of every run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"

namespace qe {
class Image;
class Sprite;
class Text;
}  // namespace qe
class AudioManager;
class SoundManagerABC;

class UIControllerABC : public qe::Component {
    QE_COMPONENT(UIControllerABC, qe::Component)
  public:
    // A first home press waits this long (game time) for the second.
    static constexpr float kHomeSecondPressSeconds = 3.0f;

    static bool& m_isBackFromGame();
    // The controller of the current scene, or null; the most recently created one wins.
    static UIControllerABC* Instance();

    // Shows the menu panel alone; nothing at all changes while it is already showing.
    void ShowUIMenu(bool show);
    // The lesson's panel and the end-of-lesson panel, shown alone the same way.
    void ShowUIInGame(bool show);
    void ShowUIEndGame(bool show);
    // Resets the panels; with `show`, the promotion panel comes on (the intro panel stays off).
    void ShowUIIntro(bool show);
    // Keeps the promotion panel on from now on, through every later reset.
    void ShowAppPromote();
    // Hides every panel; the promotion panel follows ShowPromote.
    void TurnOffAll();

    // Runs `callback` only once a grown-up has answered the gate's question. Without a gate panel the
    // request is dropped; a gate panel without the question dialog lets it run at once.
    void ShowVSCallback(std::function<void()> callback);
    // The gate's exit button: closes the gate, the callback never runs.
    void ClickExitVS();

    void ClickHome();
    void ClickMenu();
    void ClickPlay();
    // Forwarded to the scene's lesson controller, which listens to the events below.
    void ClickAgain();
    void ClickPrevious();
    void ClickNext();
    // Stops game time while the notice is up.
    void ShowNotice(const std::string& text);
    void ClickExitNotice();
    // The two store-page buttons: behind the gate, the address the configuration gives.
    void ClickOpenStoreApp1();
    void ClickOpenStoreApp2();
    // The lock: behind the gate, the grown-ups' corner (which holds the game still meanwhile); a
    // scene without a corner ends the run behind the gate instead.
    void ClickGrownUps();
    // Ends the run (the corner's Leave the game, once the gate was passed).
    static void LeaveGame();

    // The store-page addresses as configured; empty when none (or no configuration).
    static std::string StorePageApp1();
    static std::string StorePageApp2();

    // The scene below listens rather than being called, so the overlay knows neither the lesson nor
    // the menu: the again, previous and next buttons, and the home press that leaves for the intro.
    qe::Event<UIControllerABC> onAgain;
    qe::Event<UIControllerABC> onPrevious;
    qe::Event<UIControllerABC> onNext;
    qe::Event<UIControllerABC> onLeaveHome;

    bool isClickHome() const { return m_isClickHome; }
    float countTimeHome() const { return m_fCountTimeHome; }

    void Awake() override;
    void Start() override;
    void Update() override;

    qe::Ref<qe::GameObject> m_gUIIntro;
    qe::Ref<qe::GameObject> m_gUIMenu;
    qe::Ref<qe::GameObject> m_gUIInGame;
    qe::Ref<qe::GameObject> m_gUIEndGame;
    qe::Ref<qe::GameObject> m_gUIGamePromote;
    qe::Ref<qe::GameObject> m_gUIVS;
    qe::Ref<qe::GameObject> m_gHome;
    // Other home buttons of the scene (the end-of-lesson panel's) that show the same two images.
    std::vector<qe::Ref<qe::GameObject>> p_ExtraHomeButtons;
    qe::Ref<qe::GameObject> m_gNotice;
    // The store-page buttons, hidden when their address in the configuration is empty.
    qe::Ref<qe::GameObject> p_StoreApp1Button;
    qe::Ref<qe::GameObject> p_StoreApp2Button;
    // The object carrying the grown-ups' corner (UIGrownUpsCorner), if the scene has one.
    qe::Ref<qe::GameObject> p_GrownUpsCorner;
    qe::Ref<qe::Text> m_noticeText;
    std::shared_ptr<qe::Sprite> m_sprHome_1;
    std::shared_ptr<qe::Sprite> m_sprHome_2;
    bool ShowPromote = false;

  private:
    // Does nothing at all while the panel already shows; otherwise hides every panel first.
    void ShowAlone(const qe::Ref<qe::GameObject>& panel, bool show);
    void SetHomeSprite(const std::shared_ptr<qe::Sprite>& sprite);
    void OpenStorePageBehindGate(const std::string& address);

    qe::Ref<AudioManager> m_AudioManager;
    qe::Ref<SoundManagerABC> m_SoundManagerABC;
    bool m_isClickHome = false;
    float m_fCountTimeHome = 0.0f;
};
