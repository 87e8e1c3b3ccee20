// The piece's touch, animation and idle runs.
#include "game/lesson/CharacterDragAnimation.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/audio/SoundInScene.h"
#include "game/audio/SoundManagerABC.h"

QE_REGISTER_COMPONENT(CharacterDragAnimation)

void CharacterDragAnimation::Bind(qe::TypeBuilder<CharacterDragAnimation>& t) {
    t.Field("p_skeAnim", &CharacterDragAnimation::p_skeAnim)
        .Field("m_spriteRenderer", &CharacterDragAnimation::m_spriteRenderer)
        .Field("m_ListSprAnimation", &CharacterDragAnimation::m_ListSprAnimation)
        .Field("m_isPlay", &CharacterDragAnimation::m_isPlay)
        .Field("m_isAutoPlay", &CharacterDragAnimation::m_isAutoPlay)
        .Field("p_ColorEffect", &CharacterDragAnimation::p_ColorEffect);
}

namespace {
void SetAlpha(qe::SpriteRenderer* sprite, float alpha) {
    if (!sprite) return;
    qe::Color c = sprite->color();
    c.a = alpha;
    sprite->SetColor(c);
}

void StopSounds(qe::GameObject* go) {
    if (SoundInScene* sounds = SoundInScene::Instance()) sounds->Stop(go);
}

void LoopLetter(qe::GameObject* go) {
    if (SoundInScene* sounds = SoundInScene::Instance()) sounds->PlayAlphaLoop(go->name(), go);
}
}  // namespace

void CharacterDragAnimation::Awake() {
    Reset();
    m_fCountTimePlayInSecond = 0.0f;
    m_isPlayInSecond = false;
    // Contacts tell a piece it lies on something else; it must never be pushed by them.
    auto* body = gameObject()->GetComponent<qe::Rigidbody2D>();
    if (!body) body = gameObject()->AddComponent<qe::Rigidbody2D>();
    body->constraints = qe::RigidbodyConstraints2D::FreezeAll;
}

void CharacterDragAnimation::Reset() {
    m_isTouch = false;
    m_isPlay = false;
    m_isAutoPlay = false;
    qe::GameObject* frame = m_CharFrame.get();
    if (frame) frame->SetActive(true);
    ShowFrame(0);
    SetAlpha(PieceSprite(), 0.0f);
    qe::SpriteRenderer* frameSprite = frame ? frame->GetComponent<qe::SpriteRenderer>() : nullptr;
    SetAlpha(frameSprite, 0.0f);
    Init(0.0f);
    // The frame's drop target stands its own height times its scale above it, where the rows'
    // templates measured their pieces' boxes against it.
    if (auto* box = frame ? frame->GetComponent<qe::BoxCollider2D>() : nullptr)
        box->offset = glm::vec2(0.0f, frameSprite ? frameSprite->bounds().size().y : 0.0f);
    FitJudgementToFrame();
    m_isEnd = false;
    m_isFreeTouch = false;
}

void CharacterDragAnimation::FitJudgementToFrame() {
    qe::GameObject* frame = m_CharFrame.get();
    auto* box = gameObject()->GetComponent<qe::BoxCollider2D>();
    auto* target = frame ? frame->GetComponent<qe::BoxCollider2D>() : nullptr;
    auto* outline = frame ? frame->GetComponent<qe::SpriteRenderer>() : nullptr;
    glm::vec2 scale = glm::abs(glm::vec2(transform().lossyScale()));
    if (!box || !target || !outline || scale.x <= 0.0f || scale.y <= 0.0f) return;
    // The letter follows the finger by its own point, so a child who lets go on the outline's middle
    // has that point there: the box is put on the drop target from there, and reaches a child's
    // error past it every way. Box sizes and offsets are in the letter's units, not the world's.
    qe::Bounds drop = target->bounds();
    glm::vec2 toTarget(drop.center - outline->bounds().center);
    glm::vec2 half = glm::max(glm::vec2(kDropReach) - glm::vec2(drop.extents), glm::vec2(kMinJudgeHalf));
    box->offset = toTarget / scale;
    box->size = 2.0f * half / scale;
}

// ---- every frame and every physics step ----------------------------------------------------------

void CharacterDragAnimation::Update() {
    UpdatePlay();
    if (!m_isPlayInSecond) return;
    if (m_fCountTimePlayInSecond >= m_fTimePlayInSecond) {
        m_fCountTimePlayInSecond = 0.0f;
        m_isPlayInSecond = false;
        // The loop was started through the scene's table; without the run's table it must still end.
        if (SoundManagerABC* sounds = SoundManagerABC::Instance())
            sounds->Stop(gameObject());
        else
            StopSounds(gameObject());
        ShowFrame(0);
    } else {
        m_fCountTimePlayInSecond += qe::Time::deltaTime();
    }
}

void CharacterDragAnimation::FixedUpdate() {
    if (m_isTouch || m_isAutoPlay || m_isPlayInSecond) RunAnimation();
    if (!m_isFreeTouch || m_isEnd) return;
    RunAnimation();
    float dt = qe::Time::fixedDeltaTime();
    glm::vec3 from = transform().position();
    glm::vec3 to(PointInScreen, 0.0f);
    glm::vec3 d = to - from;
    float step = kRunSpeed * dt, len = glm::length(d);
    transform().SetPosition(len <= step ? to : from + d / len * step);
    if (m_fCountTimeStopFreeTouch < kRunSeconds) {
        m_fCountTimeStopFreeTouch += dt;
        return;
    }
    EndRun();
}

void CharacterDragAnimation::EndRun() {
    m_isFreeTouch = false;
    StopSounds(gameObject());
    m_fCountTimeStopFreeTouch = 0.0f;
    ShowFrame(0);
    glm::vec3 p = transform().position();
    transform().SetPosition({p.x, p.y, 0.0f});
    SetSpriteOrder(kRestOrder);
}

void CharacterDragAnimation::RunAnimation() {
    if (m_fCountTimeAnimation < m_fTimeDelayPerFrame) {
        m_fCountTimeAnimation += qe::Time::fixedDeltaTime();
        return;
    }
    m_fCountTimeAnimation = 0.0f;
    qe::SkeletonAnimation* ske = p_skeAnim.get();
    if (!ske) {
        if (m_ListSprAnimation.empty()) return;
        m_nFrame = (m_nFrame + 1) % static_cast<int>(m_ListSprAnimation.size());
        ShowFrame(m_nFrame);
        return;
    }
    if (!m_IsSpineRunning || !ske->skeletonDataAsset) return;
    qe::AnimationState& state = ske->AnimationState();
    std::shared_ptr<qe::TrackEntry> current = state.GetCurrent(0);
    if (current && current->TrackTime() < current->durationSeconds()) return;
    const auto& animations = ske->skeletonDataAsset->animations();
    if (!animations.empty()) state.SetAnimation(0, animations.front().get(), false);
}

void CharacterDragAnimation::ShowFrame(int frame) {
    m_nFrame = frame;
    if (frame < 0 || frame >= static_cast<int>(m_ListSprAnimation.size())) return;
    if (qe::SpriteRenderer* sprite = PieceSprite()) sprite->SetSprite(m_ListSprAnimation[frame]);
}

void CharacterDragAnimation::SetSpriteOrder(int order) {
    if (qe::SpriteRenderer* sprite = PieceSprite()) sprite->SetSortingOrder(order);
}

void CharacterDragAnimation::PlayinSecond(float time) {
    m_fTimePlayInSecond = time;
    m_isPlayInSecond = true;
    LoopLetter(gameObject());
}

// ---- idle runs -----------------------------------------------------------------------------------

bool CharacterDragAnimation::RunFreeTouch(const glm::vec3& pos) {
    if (m_isEnd) return false;
    m_isFreeTouch = true;
    LoopLetter(gameObject());
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // (0, 0, 0) asks for a computed target; like the engine's other point tests, "zero" means
    // within 0.00001.
    PointInScreen = glm::dot(pos, pos) < 1e-10f ? RandomPointInScreen() : glm::vec2(pos);
    SetSpriteOrder(kLiftedOrder);
    return true;
}

glm::vec2 CharacterDragAnimation::RandomPointInScreen() const {
    int r = qe::Random::Range(0, 10);
    float s = r < 5 ? -1.0f : 1.0f;
    glm::vec3 p = transform().position();
    float x = p.x, y = p.y;
    if (-kStepX < x && x < kStepX) {
        float dx = x > 150.0f ? -kStepX : (x < -150.0f ? kStepX : kStepX * s);
        return {std::clamp(x + dx, -kLimitX, kLimitX), y};
    }
    float dy = y > 50.0f ? -kStepY : (y < -50.0f ? kStepY : kStepY * s);
    return {x, std::clamp(y + dy, -kLimitY, kLimitY)};
}

// ---- touch ---------------------------------------------------------------------------------------

void CharacterDragAnimation::OnPointerDown(qe::PointerEventData&) {
    if (!m_isPlay) return;
    m_isTouch = true;
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    LoopLetter(gameObject());
    if (m_isFreeTouch) {
        m_isFreeTouch = false;
        // A run cut short starts the next one from its beginning, so every run lasts its time.
        m_fCountTimeStopFreeTouch = 0.0f;
    }
    SetSpriteOrder(kLiftedOrder);
    if (qe::SkeletonAnimation* ske = p_skeAnim.get()) {
        m_saveLayer = ske->sortingOrder();
        ske->SetSortingOrder(kSkeletonLiftedOrder);
    }
}

void CharacterDragAnimation::OnDrag(qe::PointerEventData& eventData) {
    if (!m_isPlay || !m_isTouch) return;
    qe::Camera* camera = qe::Camera::main();
    if (!camera) return;
    MouseOnScreen = eventData.position;
    MouseOnWorld = glm::vec2(camera->ScreenToWorldPoint(glm::vec3(MouseOnScreen, 0.0f)));
    transform().SetPosition({MouseOnWorld.x, MouseOnWorld.y, transform().position().z});
}

void CharacterDragAnimation::OnPointerUp(qe::PointerEventData&) {
    // Only a piece the finger actually took is judged: a tap on a piece still showing up or flying
    // home must neither buzz nor cut the letter it is saying.
    if (!m_isTouch) return;
    FireEventMouseUp();
    LetGo();
}

void CharacterDragAnimation::LetGo() {
    m_isTouch = false;
    ShowFrame(0);
    StopSounds(gameObject());
    SetSpriteOrder(kRestOrder);
    if (qe::SkeletonAnimation* ske = p_skeAnim.get()) ske->SetSortingOrder(m_saveLayer);
}

void CharacterDragAnimation::OnDisable() {
    // A piece put away while held is no longer held: it must not come back thinking a finger is on it.
    if (m_isTouch) LetGo();
}
