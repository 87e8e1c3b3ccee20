// A letter piece's state, start-up show, placement test, judgement and combo.
#include "game/lesson/CharacterAnim.h"

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "game/lesson/CharacterDragAnimation.h"

QE_REGISTER_COMPONENT(CharacterAnim)

namespace {
[[maybe_unused]] const bool kNames = [] {
    std::vector<std::pair<std::string, int>> letters;
    for (int i = 0; i < SceneCtrlABC::SCENE_NAME_COUNT; ++i)
        letters.emplace_back(SceneCtrlABC::ToName(static_cast<SceneCtrlABC::SCENE_NAME>(i)), i);
    qe::RegisterEnumNames(typeid(SceneCtrlABC::SCENE_NAME), std::move(letters));
    qe::RegisterEnumNames(typeid(CharacterAnim::State), {{"INIT", 0}, {"DRAGnDROP", 1}, {"END", 2}});
    return true;
}();

struct ComboState {
    int level = 1;
};
}  // namespace

void CharacterAnim::Bind(qe::TypeBuilder<CharacterAnim>& t) {
    t.Field("m_v3Offset", &CharacterAnim::m_v3Offset)
        .Field("m_CharFrame", &CharacterAnim::m_CharFrame)
        .Field("m_CharName", &CharacterAnim::m_CharName)
        .Field("m_state", &CharacterAnim::m_state)
        .Field("m_dirMoveEffect", &CharacterAnim::m_dirMoveEffect)
        .Field("m_isMainChar", &CharacterAnim::m_isMainChar)
        .Field("m_isNotCharFrame", &CharacterAnim::m_isNotCharFrame);
}

int& CharacterAnim::m_RightMatchLv() {
    return qe::Engine::Current().State<ComboState>().level;
}

void CharacterAnim::Init(float) {}
void CharacterAnim::SynchronousPlay(float) {}
void CharacterAnim::SpeakAlpha(float) {}
void CharacterAnim::UpdatePlay() {}
void CharacterAnim::IsMouseUp() {}
void CharacterAnim::FireEventMouseUp() {
    MouseUp.raise();
}
bool CharacterAnim::Overlaps(const qe::BoxCollider2D*, const qe::BoxCollider2D*) {
    return false;
}
bool CharacterAnim::OverlapsObject(const qe::GameObject*) const {
    return false;
}
void CharacterAnim::Start() {}
void CharacterAnim::OnCollisionEnter2D(const qe::Collision2D&) {}
void CharacterAnim::OnCollisionExit2D(const qe::Collision2D&) {}
void CharacterAnim::OnTriggerEnter2D(qe::Collider2D*) {}
void CharacterAnim::OnTriggerExit2D(qe::Collider2D*) {}
CharacterDragAnimation* CharacterAnim::Drag() {
    return dynamic_cast<CharacterDragAnimation*>(this);
}
const CharacterDragAnimation* CharacterAnim::Drag() const {
    return dynamic_cast<const CharacterDragAnimation*>(this);
}
qe::SpriteRenderer* CharacterAnim::PieceSprite() const {
    return nullptr;
}
SpriteEffect* CharacterAnim::PieceEffect() const {
    return nullptr;
}
SpriteEffect* CharacterAnim::FrameEffect() const {
    return nullptr;
}
void CharacterAnim::FlyHome(SpriteEffect::DIR_EFFECT, float) {}
void CharacterAnim::OnContactStart(const qe::GameObject*) {}
void CharacterAnim::OnContactEnd() {}
void CharacterAnim::OnFrameStart(EffectInfo) {}
void CharacterAnim::OnPieceStart(EffectInfo) {}
void CharacterAnim::OnPieceFinish(EffectInfo) {}
void CharacterAnim::OnJumpFinish(EffectInfo) {}
void CharacterAnim::LockIn() {}
