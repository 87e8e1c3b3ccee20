// Loading the lesson: the template named after the current letter, cloned on the scene's first frame.
#include "game/lesson/GameplayQuiboABC.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "game/audio/SoundInScene.h"
#include "game/base/GlobalDefine.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/lesson/GameCharacterController.h"
#include "game/lesson/SceneTwo.h"
#include "game/util/Utilities.h"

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
    if (!lessonTemplate) {
        // A file that is there but unreadable has had its one line from the loader, which names it.
        qe::Resources& resources = qe::CurrentResources();
        if (resources.Resolve(path, qe::Prefab::Extensions()).empty())
            qe::Log::Error("GameplayQuiboABC: no lesson template '" + path + "': " + resources.root() + "/" +
                           path + qe::Prefab::Extensions().front() + " is missing; back to the wheel");
        else
            qe::Log::Debug("GameplayQuiboABC: the lesson template '" + path +
                           "' cannot be read; back to the wheel");
    }
    OnLoaded(lessonTemplate);
    co_await qe::NextFrame();
}

void GameplayQuiboABC::OnLoaded(const std::shared_ptr<qe::Prefab>& lessonTemplate) {
    qe::GameObject* lesson = lessonTemplate ? qe::Instantiate(lessonTemplate) : nullptr;
    if (lessonTemplate && !(lesson && lesson->GetComponent<GameCharacterController>())) {
        qe::Log::Error("GameplayQuiboABC: " + lessonTemplate->file() +
                       " holds no lesson (no GameCharacterController at its root); back to the wheel");
        if (lesson) qe::Destroy(lesson);
        lesson = nullptr;
    }
    if (!lesson) {
        // The lesson's controller is what lifts the cover; without one the child would sit under
        // the closed cover for good, so the game goes back to the wheel under it instead.
        std::string back = SceneCtrlABC::SceneToFallBackTo(GlobalDefine::QUIBOABC_OLD_GAMEPLAY,
                                                           GlobalDefine::QUIBOABC_OLD_GAMEPLAY);
        if (!back.empty()) Utilities::LoadSceneByName(back);
        return;
    }
    lesson->SetActive(true);
    m_lesson = lesson;
    PrefetchSounds(*lesson);
}

void GameplayQuiboABC::PrefetchSounds(qe::GameObject& lesson) {
    // Under the closed cover, the lesson's sounds start decoding in the background, so that none is
    // decoded on a frame the child sees; the scene's table holds every letter's and decodes only these.
    const int letter = static_cast<int>(SaveScene::strScene());
    if (SoundInScene* sounds = SoundInScene::Instance(); sounds && letter >= 0 && letter < 26)
        sounds->PrefetchLetter(std::string(1, static_cast<char>('A' + letter)));
    for (qe::AudioSource* source : lesson.GetComponentsInChildren<qe::AudioSource>(true))
        if (source->clip) source->clip->Prefetch();
    for (SceneTwo* two : lesson.GetComponentsInChildren<SceneTwo>(true))
        for (const auto& voice : two->m_listVoice)
            if (voice) voice->Prefetch();
}
