// The character swimming across the loading cover: switches its swim animations and wears a random boat.
#pragma once

#include "engine/core/ComponentType.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/base/ENumCollection.h"

class CLoadingCharController : public qe::Component {
    QE_COMPONENT(CLoadingCharController, qe::Component)
  public:
    enum class PirateBotSkin : int { Boat_1 = 0, Boat_2 = 1, Boat_3 = 2, Boat_4 = 3, Boat_5 = 4 };
    static const char* Name(PirateBotSkin skin);

    void ChangeAnim(ENumCollection::PirateBotAnim pirateBotAnim, bool isLoop);
    // One of the five boats, uniformly; "Boat_5" when the skeleton lacks the one picked.
    void RandomSkin();
    qe::SkeletonGraphic* skeGraphic() const { return m_SkeGraphic.get(); }

    void Awake() override;

    qe::Ref<qe::SkeletonGraphic> m_SkeGraphic;
};
