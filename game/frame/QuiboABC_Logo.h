// The logo scene: when the logo's animation completes, the intro scene loads (no cover).
#pragma once

#include "engine/core/ComponentType.h"

namespace qe {
class SkeletonAnimation;
}

class QuiboABC_Logo : public qe::Component {
    QE_COMPONENT(QuiboABC_Logo, qe::Component)
  public:
    qe::Ref<qe::SkeletonAnimation> skeAnim;
    void Start() override;
};
