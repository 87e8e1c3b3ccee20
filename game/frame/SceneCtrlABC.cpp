// The scene controller's registration and the run's current letter.
#include "game/frame/SceneCtrlABC.h"

#include "engine/assets/TypeRegistry.h"
#include "game/base/GlobalDefine.h"
#include "game/base/SceneFlow.h"
#include "game/base/Singleton.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/frame/DailyLimit.h"

// Starts lessons and picks the screen to return to when a load fails. ChangSceneABC checks the
// daily limit, records the letter in the run's state and passes the gameplay scene to
// LoadNextScene, which leaves the change itself to the transition manager.
QE_REGISTER_COMPONENT(SceneCtrlABC)

void SceneCtrlABC::Bind(qe::TypeBuilder<SceneCtrlABC>&) {}

namespace {
struct SaveSceneState {
    int scene = 0;
    SceneCtrlABC::SCENE_NAME strScene = SceneCtrlABC::SCENE_NAME::QuiboABC_A;
};
}  // namespace

int& SaveScene::Scene() {
    return qe::Engine::Current().State<SaveSceneState>().scene;
}
SceneCtrlABC::SCENE_NAME& SaveScene::strScene() {
    return qe::Engine::Current().State<SaveSceneState>().strScene;
}

// For example, 2 gives "QuiboABC_C" and 26 gives "26".
std::string SceneCtrlABC::ToName(SCENE_NAME value) {
    int i = static_cast<int>(value);
    if (i < 0 || i >= SCENE_NAME_COUNT) return std::to_string(i);
    return std::string("QuiboABC_") + static_cast<char>('A' + i);
}

SceneCtrlABC* SceneCtrlABC::Instance() {
    if (auto* s = RegisteredInstance<SceneCtrlABC>()) return s;
    return CreateSingletonObject<SceneCtrlABC>("SceneCtrl");
}

void SceneCtrlABC::Awake() {
    RegisterFirstInstance(this, true);
}

void SceneCtrlABC::OnDestroy() {
    ClearInstance(this);
}

void SceneCtrlABC::ChangSceneABC(int number) {
    // Every lesson starts here: once the day's time is up the goodbye scene comes instead.
    if (DailyLimit::LeaveIfReached()) return;
    // Written before the change is asked for, so the letter stays recorded even if that change is
    // refused. Both fields must be set together.
    SaveScene::Scene() = number;
    SaveScene::strScene() = static_cast<SCENE_NAME>(number);
    LoadNextScene(GlobalDefine::QUIBOABC_OLD_GAMEPLAY);
}

void SceneCtrlABC::LoadNextScene(const std::string& sceneName) {
    // Without a transition manager (its template missing) the game stays where it is.
    if (CSceneTransitionManager* t = CSceneTransitionManager::Instance())
        t->DeloySceneChange(sceneName, ENumCollection::SceneTransitionType::Fade);
}

std::string SceneCtrlABC::SceneToFallBackTo(const std::string& failed, const std::string& lastLoaded) {
    const std::string menu = GlobalDefine::QUIBOABC_OLD_MENU, intro = GlobalDefine::QUIBOABC_OLD_INTRO;
    std::string back = lastLoaded == GlobalDefine::QUIBOABC_OLD_GAMEPLAY ? menu : lastLoaded;
    // If the menu fails after a lesson, back is first the menu, equals failed and becomes the
    // intro. If the intro fails after the intro, back becomes empty.
    if (back == failed) back = failed == menu ? intro : "";
    // Returns before the flag is touched, so the run's state changes only when a screen was
    // picked.
    if (back != menu && back != intro) return {};
    BackFromGameFlag() = back == menu;
    return back;
}
