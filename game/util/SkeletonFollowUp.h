// Queues a follow-up animation after a skeleton's first one, so scene data can say "play the
// intro once, then idle" without code of its own.
#pragma once

#include <string>

#include "engine/core/ComponentType.h"

namespace qe {
class SkeletonAnimation;
}

class SkeletonFollowUp : public qe::Component {
    QE_COMPONENT(SkeletonFollowUp, qe::Component)
  public:
    qe::Ref<qe::SkeletonAnimation> p_Skeleton;  // the object's own when not set
    std::string p_Then;
    bool p_Loop = true;
    void Start() override;
};
