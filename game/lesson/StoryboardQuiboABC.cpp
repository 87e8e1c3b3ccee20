// The story text's placement by screen shape.
#include "game/lesson/StoryboardQuiboABC.h"

#include "engine/assets/TypeRegistry.h"
#include "game/util/CCameraMultipleResolution.h"

// Start runs Init, which picks the text object and sets its local position from the current screen
// ratio; a later ratio change moves nothing until Init runs again.
QE_REGISTER_COMPONENT(StoryboardQuiboABC)

void StoryboardQuiboABC::Bind(qe::TypeBuilder<StoryboardQuiboABC>& t) {
    t.Field("LagreScreenTextPos", &StoryboardQuiboABC::LagreScreenTextPos)
        .Field("smallScreenTextPos", &StoryboardQuiboABC::smallScreenTextPos)
        .Field("text", &StoryboardQuiboABC::text);
}

void StoryboardQuiboABC::Init() {
    // A first child replaces the object bound from data, which counts only when there are no
    // children.
    if (qe::Transform* first = transform().GetChild(0)) text = first->gameObject();
    qe::GameObject* go = text.get();
    if (!go) return;
    bool fourByThree =
        CCameraMultipleResolution::GetCurrentRatioType() == CCameraMultipleResolution::ScreenRatioType::R_4_3;
    go->transform().SetLocalPosition(fourByThree ? LagreScreenTextPos : smallScreenTextPos);
}
