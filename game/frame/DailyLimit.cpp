// The request for the goodbye scene lives in the run's state, so a second ask in the same
// stretch (a button pressed under the cover) changes nothing.
#include "game/frame/DailyLimit.h"

#include "engine/core/Engine.h"
#include "game/config/GrownUps.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/util/Utilities.h"

namespace {
struct LeavingState {
    bool leaving = false;
};
bool& LeavingFlag() {
    return qe::Engine::Current().State<LeavingState>().leaving;
}
}  // namespace

bool DailyLimit::LeaveIfReached() {
    if (LeavingFlag()) return true;
    if (!GrownUps::TimeLimitReached()) return false;
    GrownUps::SavePlayTime();
    // A cover already on its way takes no new request: the caller asks again on a later frame.
    CSceneTransitionManager* t = CSceneTransitionManager::Instance();
    LeavingFlag() = t ? t->DeloySceneChange(kGoodbyeScene, ENumCollection::SceneTransitionType::Fade)
                      : Utilities::LoadSceneByName(kGoodbyeScene);
    return true;
}

bool DailyLimit::Leaving() {
    return LeavingFlag();
}

void DailyLimit::Reset() {
    LeavingFlag() = false;
}
