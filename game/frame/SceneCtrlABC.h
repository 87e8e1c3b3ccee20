// The scene controller: the letter index names, and the manager that changes scenes for the game.
// It registers at creation, survives scene loads, and a later copy removes its own object.
#pragma once

#include <string>

#include "engine/core/ComponentType.h"

class SceneCtrlABC : public qe::Component {
    QE_COMPONENT(SceneCtrlABC, qe::Component)
  public:
    // Letter i is named QuiboABC_ followed by the i-th capital: the name of its lesson template.
    enum class SCENE_NAME : int {
        QuiboABC_A,
        QuiboABC_B,
        QuiboABC_C,
        QuiboABC_D,
        QuiboABC_E,
        QuiboABC_F,
        QuiboABC_G,
        QuiboABC_H,
        QuiboABC_I,
        QuiboABC_J,
        QuiboABC_K,
        QuiboABC_L,
        QuiboABC_M,
        QuiboABC_N,
        QuiboABC_O,
        QuiboABC_P,
        QuiboABC_Q,
        QuiboABC_R,
        QuiboABC_S,
        QuiboABC_T,
        QuiboABC_U,
        QuiboABC_V,
        QuiboABC_W,
        QuiboABC_X,
        QuiboABC_Y,
        QuiboABC_Z,
    };
    static constexpr int SCENE_NAME_COUNT = 26;
    // "QuiboABC_A" … "QuiboABC_Z"; the number itself for a value outside the enumeration.
    static std::string ToName(SCENE_NAME value);

    // The registered controller; creates an object named "SceneCtrl" carrying one when there is none.
    static SceneCtrlABC* Instance();

    // Records the letter as the current one and changes to the lesson under a cover.
    void ChangSceneABC(int number);
    // Asks the transition manager for a Fade cover whose completion loads `sceneName`; a scene that
    // is not in the build is refused before any cover closes.
    void LoadNextScene(const std::string& sceneName);
    // Where the child goes back to when `failed` cannot be loaded, given the last scene that
    // loaded: the intro or the menu, the screens that wait for the child. A lesson stands for the
    // menu (its letter may be the fault, and the wheel offers the others), and the failed scene for
    // the one before it on the road (the intro for the menu). Empty when there is neither, as after
    // the logo, which moves on to the intro by itself and would only go round again. Sets the run's
    // state for the screen it picks: the menu shows its wheel at once, on the current letter.
    static std::string SceneToFallBackTo(const std::string& failed, const std::string& lastLoaded);

    void Awake() override;
    void OnDestroy() override;
};

// The current letter for the run: both fields always hold the same letter. Never saved to disk.
struct SaveScene {
    static int& Scene();
    static SceneCtrlABC::SCENE_NAME& strScene();
};
