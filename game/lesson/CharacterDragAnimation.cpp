// The piece's touch, animation and idle runs.
#include "game/lesson/CharacterDragAnimation.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

QE_REGISTER_COMPONENT(CharacterDragAnimation)

void CharacterDragAnimation::Bind(qe::TypeBuilder<CharacterDragAnimation>& t) {
    t.Field("p_skeAnim", &CharacterDragAnimation::p_skeAnim)
        .Field("m_spriteRenderer", &CharacterDragAnimation::m_spriteRenderer)
        .Field("m_ListSprAnimation", &CharacterDragAnimation::m_ListSprAnimation)
        .Field("m_isPlay", &CharacterDragAnimation::m_isPlay)
        .Field("m_isAutoPlay", &CharacterDragAnimation::m_isAutoPlay)
        .Field("p_ColorEffect", &CharacterDragAnimation::p_ColorEffect);
}

void CharacterDragAnimation::Reset() {}
bool CharacterDragAnimation::RunFreeTouch(const glm::vec3&) {
    return false;
}
glm::vec2 CharacterDragAnimation::RandomPointInScreen() const {
    return {};
}
void CharacterDragAnimation::RunAnimation() {}
void CharacterDragAnimation::PlayinSecond(float) {}
void CharacterDragAnimation::Awake() {}
void CharacterDragAnimation::Update() {}
void CharacterDragAnimation::FixedUpdate() {}
void CharacterDragAnimation::OnDisable() {}
void CharacterDragAnimation::OnPointerDown(qe::PointerEventData&) {}
void CharacterDragAnimation::OnDrag(qe::PointerEventData&) {}
void CharacterDragAnimation::OnPointerUp(qe::PointerEventData&) {}
void CharacterDragAnimation::SetSpriteOrder(int) {}
void CharacterDragAnimation::ShowFrame(int) {}
void CharacterDragAnimation::EndRun() {}
void CharacterDragAnimation::LetGo() {}
