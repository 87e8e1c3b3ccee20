// The logo hands over to the intro on its animation's completion.
#include "game/frame/QuiboABC_Logo.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/base/GlobalDefine.h"
#include "game/util/Utilities.h"

QE_REGISTER_COMPONENT(QuiboABC_Logo)

void QuiboABC_Logo::Bind(qe::TypeBuilder<QuiboABC_Logo>& t) {
    t.Field("skeAnim", &QuiboABC_Logo::skeAnim);
}

void QuiboABC_Logo::Start() {
    qe::SkeletonAnimation* ske = skeAnim.get();
    if (!ske) return;  // without its animation the game stays on the logo
    ske->state().Complete.connect(
        this, [](qe::TrackEntry*) { GameUtils::LoadScene(GlobalDefine::QUIBOABC_OLD_INTRO); });
}
