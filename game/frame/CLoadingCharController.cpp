// The loading character's animation and skin switches, on the graphic of its child "PirateBot".
#include "game/frame/CLoadingCharController.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/skeleton/AnimationState.h"
#include "game/util/Utilities.h"

QE_REGISTER_COMPONENT(CLoadingCharController)

void CLoadingCharController::Bind(qe::TypeBuilder<CLoadingCharController>&) {
    qe::RegisterEnumNames(typeid(PirateBotSkin),
                          {{"Boat_1", 0}, {"Boat_2", 1}, {"Boat_3", 2}, {"Boat_4", 3}, {"Boat_5", 4}});
}

const char* CLoadingCharController::Name(PirateBotSkin skin) {
    static const char* const kNames[] = {"Boat_1", "Boat_2", "Boat_3", "Boat_4", "Boat_5"};
    int i = static_cast<int>(skin);
    return i >= 0 && i < 5 ? kNames[i] : kNames[4];
}

void CLoadingCharController::Awake() {
    if (qe::GameObject* bot = Utilities::FindObjectChild(gameObject(), "PirateBot"))
        m_SkeGraphic = bot->GetComponent<qe::SkeletonGraphic>();
}

void CLoadingCharController::ChangeAnim(ENumCollection::PirateBotAnim pirateBotAnim, bool isLoop) {
    qe::SkeletonGraphic* graphic = m_SkeGraphic.get();
    if (!graphic || !graphic->skeletonDataAsset) return;
    graphic->AnimationState().SetAnimation(0, ENumCollection::Name(pirateBotAnim), isLoop);
}

void CLoadingCharController::RandomSkin() {
    qe::SkeletonGraphic* graphic = m_SkeGraphic.get();
    if (!graphic) return;
    auto skin = static_cast<PirateBotSkin>(qe::Engine::Current().random().Range(0, 5));
    // Without skeleton data there is nothing to dress; the pick still uses the random source so a
    // seeded run stays in step whether or not the art is there.
    if (!graphic->skeletonDataAsset) return;
    const char* name = Name(skin);
    if (!graphic->skeletonDataAsset->FindSkin(name)) name = Name(PirateBotSkin::Boat_5);
    graphic->skeleton().SetSkin(name);
    graphic->skeleton().SetToSetupPose();
}
