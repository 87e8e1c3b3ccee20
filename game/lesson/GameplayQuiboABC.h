// The gameplay scene's one component: on its first frame it clones the current letter's lesson
// template into the scene. Without a lesson it can play, the game goes back to the wheel.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/routine/Routine.h"

namespace qe {
class Prefab;
}

class GameplayQuiboABC : public qe::Component {
    QE_COMPONENT(GameplayQuiboABC, qe::Component)
  public:
    static constexpr const char* kTemplateFolder = "Prefabs/Gameplay/";

    // "Prefabs/Gameplay/QuiboABC_C" for letter 2.
    static std::string TemplatePath(int letter);

    // The clone of the lesson, or null before it is made or when the template is missing.
    qe::GameObject* lesson() const { return m_lesson.get(); }

    void Start() override;

  private:
    qe::Routine LoadData(std::string path);
    void OnLoaded(const std::shared_ptr<qe::Prefab>& lessonTemplate);
    static void PrefetchSounds(qe::GameObject& lesson);

    qe::Ref<qe::GameObject> m_lesson;
};
