// Loading the lesson: the template named after the current letter, cloned on the scene's first frame.
#include "game/lesson/GameplayQuiboABC.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/platform/Log.h"
#include "game/frame/GlobalDefine.h"
#include "game/frame/SceneCtrlABC.h"

QE_REGISTER_COMPONENT(GameplayQuiboABC)

void GameplayQuiboABC::Bind(qe::TypeBuilder<GameplayQuiboABC>&) {}

std::string GameplayQuiboABC::TemplatePath(int letter) {
    return std::string(kTemplateFolder) + SceneCtrlABC::ToName(static_cast<SceneCtrlABC::SCENE_NAME>(letter));
}

void GameplayQuiboABC::Start() {
    StartCoroutine(LoadData(TemplatePath(static_cast<int>(SaveScene::strScene()))));
}

qe::Routine GameplayQuiboABC::LoadData(std::string path) {
    std::shared_ptr<qe::Prefab> lessonTemplate = qe::Resources::Load<qe::Prefab>(path);
    if (!lessonTemplate) qe::Log::Error("GameplayQuiboABC: no lesson template at '" + path + "'");
    OnLoaded(lessonTemplate);
    co_await qe::NextFrame();
}

void GameplayQuiboABC::OnLoaded(const std::shared_ptr<qe::Prefab>& lessonTemplate) {
    if (!lessonTemplate) {
        // The lesson's controller is what lifts the cover; without a lesson the child would sit
        // under a closed cover for good, so the game goes back to the wheel instead.
        SceneCtrlABC::Instance()->LoadNextScene(GlobalDefine::QUIBOABC_OLD_MENU);
        return;
    }
    qe::GameObject* lesson = qe::Instantiate(lessonTemplate);
    if (!lesson) return;
    lesson->SetActive(true);
    m_lesson = lesson;
}
