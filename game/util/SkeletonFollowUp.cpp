// The follow-up is queued on track 0 behind whatever plays there at start.
#include "game/util/SkeletonFollowUp.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"

// Lets scene data set three fields, and at Start appends the named animation to the skeleton's
// track.
QE_REGISTER_COMPONENT(SkeletonFollowUp)

void SkeletonFollowUp::Bind(qe::TypeBuilder<SkeletonFollowUp>& t) {
    t.Field("p_Skeleton", &SkeletonFollowUp::p_Skeleton)
        .Field("p_Then", &SkeletonFollowUp::p_Then)
        .Field("p_Loop", &SkeletonFollowUp::p_Loop);
}

void SkeletonFollowUp::Start() {
    if (!p_Skeleton) p_Skeleton = gameObject()->GetComponent<qe::SkeletonAnimation>();
    // With no skeleton found or an empty name nothing is queued, and the first animation plays on
    // alone.
    if (qe::SkeletonAnimation* s = p_Skeleton.get(); s && !p_Then.empty())
        s->state().AddAnimation(0, p_Then, p_Loop, 0.0f);
}
