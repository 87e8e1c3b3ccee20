// A letter piece's state, start-up show, placement test, judgement and combo.
#include "game/lesson/CharacterAnim.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundInScene.h"
#include "game/lesson/CharacterDragAnimation.h"
#include "game/lesson/SceneOne.h"

QE_REGISTER_COMPONENT(CharacterAnim)

using Name = EffectInfo::EFFECT_NAME;

namespace {
[[maybe_unused]] const bool kNames = [] {
    std::vector<std::pair<std::string, int>> letters;
    letters.reserve(SceneCtrlABC::SCENE_NAME_COUNT);
    for (int i = 0; i < SceneCtrlABC::SCENE_NAME_COUNT; ++i)
        letters.emplace_back(SceneCtrlABC::ToName(static_cast<SceneCtrlABC::SCENE_NAME>(i)), i);
    qe::RegisterEnumNames(typeid(SceneCtrlABC::SCENE_NAME), std::move(letters));
    qe::RegisterEnumNames(typeid(CharacterAnim::State), {{"INIT", 0}, {"DRAGnDROP", 1}, {"END", 2}});
    return true;
}();

struct ComboState {
    int level = 1;
};

qe::BoxCollider2D* BoxOf(const qe::GameObject* go) {
    return go ? go->GetComponent<qe::BoxCollider2D>() : nullptr;
}

float WorldHeight(const qe::SpriteRenderer* sprite) {
    return sprite ? sprite->bounds().size().y : 0.0f;
}
float WorldWidth(const qe::SpriteRenderer* sprite) {
    return sprite ? sprite->bounds().size().x : 0.0f;
}

SpriteEffect* EffectOf(const qe::GameObject* go) {
    return go ? go->GetComponent<SpriteEffect>() : nullptr;
}

void PlaySound(qe::GameObject* go, SoundInScene::SoundName name) {
    if (SoundInScene* sounds = SoundInScene::Instance()) sounds->PlayEffect(go, name);
}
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

// ---- parts ---------------------------------------------------------------------------------------

CharacterDragAnimation* CharacterAnim::Drag() {
    return dynamic_cast<CharacterDragAnimation*>(this);
}
const CharacterDragAnimation* CharacterAnim::Drag() const {
    return dynamic_cast<const CharacterDragAnimation*>(this);
}

qe::SpriteRenderer* CharacterAnim::PieceSprite() const {
    if (const CharacterDragAnimation* d = Drag())
        if (qe::SpriteRenderer* s = d->m_spriteRenderer.get()) return s;
    return gameObject()->GetComponent<qe::SpriteRenderer>();
}

SpriteEffect* CharacterAnim::PieceEffect() const {
    return gameObject()->GetComponent<SpriteEffect>();
}

SpriteEffect* CharacterAnim::FrameEffect() const {
    return EffectOf(m_CharFrame.get());
}

bool CharacterAnim::Overlaps(const qe::BoxCollider2D* a, const qe::BoxCollider2D* b) {
    if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) return false;
    qe::Bounds p = a->bounds(), q = b->bounds();
    glm::vec3 pMin = p.min(), pMax = p.max(), qMin = q.min(), qMax = q.max();
    for (int i = 0; i < 3; ++i)
        if (pMin[i] > qMax[i] || qMin[i] > pMax[i]) return false;
    return true;
}

bool CharacterAnim::OverlapsObject(const qe::GameObject* other) const {
    return Overlaps(BoxOf(gameObject()), BoxOf(other));
}

bool CharacterAnim::Touched() const {
    const CharacterDragAnimation* d = Drag();
    return d && d->m_isTouch;
}

bool CharacterAnim::Playable() const {
    const CharacterDragAnimation* d = Drag();
    return d && d->m_isPlay;
}

void CharacterAnim::SetPlayable(bool play) {
    if (CharacterDragAnimation* d = Drag()) d->m_isPlay = play;
}

void CharacterAnim::FlyHome(SpriteEffect::DIR_EFFECT direction, float delay) {
    if (SpriteEffect* effect = PieceEffect())
        effect->PlayChangePosition(direction, glm::vec2(m_v3OldPos), 15, delay, true);
}

// ---- start-up ------------------------------------------------------------------------------------

void CharacterAnim::Start() {
    m_RightMatchLv() = 1;
    if (!m_judge.connected()) m_judge = MouseUp.connect(this, &CharacterAnim::IsMouseUp);
}

void CharacterAnim::Init(float /*delayTime: has no effect*/) {
    m_v3OldPos = glm::vec3(0.0f);
    m_state = State::INIT;
    m_v3Offset = glm::vec3(0.0f);
    qe::GameObject* frame = m_CharFrame.get();
    if (!frame) return;  // a piece without a frame has nowhere to show up

    float h = WorldHeight(PieceSprite());
    transform().SetPosition(frame->transform().position() + m_v3Offset + glm::vec3(0.0f, h / 2.0f, 0.0f));
    float f = frame->transform().localScale().x;
    transform().SetLocalScale(glm::vec3(2.0f * f));
    if (SpriteEffect* effect = FrameEffect()) effect->PlayFadeIn(255, 1.5f, 0.0f);
    if (qe::BoxCollider2D* box = BoxOf(frame)) box->size = kFrameColliderSize;
    if (qe::BoxCollider2D* box = BoxOf(gameObject())) {
        // A reset into a word lays the box out for the word's small frame; a piece set over its frame
        // here is judged by the box its template gave it.
        if (!m_judgeSizeKnown) {
            m_judgeSize = box->size;
            m_judgeSizeKnown = true;
        }
        box->size = m_judgeSize;
        box->offset = glm::vec2(0.0f);
    }

    // Each listener is attached once, however often the piece is reset: a second copy would only
    // repeat the same sound or move in the same step.
    if (SpriteEffect* effect = FrameEffect(); effect && m_frameListened != effect) {
        m_frameListened = effect;
        effect->OnPlay.connect(this, [this](EffectInfo info) { OnFrameStart(info); });
    }
    if (SpriteEffect* effect = PieceEffect(); effect && !m_pieceListened) {
        m_pieceListened = true;
        effect->OnPlay.connect(this, [this](EffectInfo info) { OnPieceStart(info); });
        effect->OnFinishEffect.connect(this, [this](EffectInfo info) { OnPieceFinish(info); });
    }
}

void CharacterAnim::OnFrameStart(EffectInfo info) {
    if (m_state != State::INIT) return;
    SoundInScene* sounds = SoundInScene::Instance();
    if (!sounds) return;
    if (info.name == Name::ONETIMES_ELAC) {
        if (m_pulseWord)
            sounds->PlayVocabulary(*m_pulseWord, gameObject());
        else
            sounds->PlayAlphaOnce(gameObject()->name(), gameObject());
    } else if (info.name == Name::FADE_IN) {
        sounds->PlayEffect(m_CharFrame.get(), SoundInScene::SoundName::EFrameAppear);
    }
}

void CharacterAnim::OnPieceStart(EffectInfo info) {
    if (m_state != State::INIT || info.name != Name::MOVE) return;
    PlaySound(gameObject(), SoundInScene::SoundName::EImageJump);
    if (SpriteEffect* effect = FrameEffect()) effect->PlayFadeOut(100, 0.5f, 0.0f);
}

void CharacterAnim::OnPieceFinish(EffectInfo info) {
    // The jump away has no home to return to yet (it is where the jump ends), so only flights home
    // are checked: sending a piece that lands on its frame "home" would fly it to the middle.
    if (info.name != Name::MOVE || Playable() || m_state == State::INIT) return;
    if (OverlapsObject(m_CharFrame.get())) {
        // A flight home must not end on the frame the piece was never dropped on: try again.
        qe::Log::Debug("Chay vao day la sai !!!!!!!!!!!!!!!!!!!!!!!!");
        FlyHome(SpriteEffect::DIR_EFFECT::AUTO, 0.5f);
        return;
    }
    SetPlayable(true);
}

void CharacterAnim::SynchronousPlay(float delaytime) {
    if (SpriteEffect* effect = PieceEffect()) {
        effect->PlayFadeIn(255, 0.5f, delaytime);
        effect->PlayOneTimesElac(0.7f, 2.0f, delaytime);
        effect->PlayChangePosition(m_dirMoveEffect, glm::vec2(0.0f), 15, delaytime, false);
        if (!m_jumpListened) {
            m_jumpListened = true;
            effect->OnFinishEffect.connect(this, [this](EffectInfo info) { OnJumpFinish(info); });
        }
    }
}

void CharacterAnim::OnJumpFinish(EffectInfo info) {
    if (info.name != Name::MOVE || m_state != State::INIT) return;
    SetPlayable(true);
    m_state = State::DRAGnDROP;
    m_v3OldPos = transform().position();
    if (SceneOne* one = SceneOne::Instance()) one->m_isCheckFreeTouch = true;
    if (CharacterDragAnimation* d = Drag())
        if (qe::SkeletonAnimation* ske = d->p_skeAnim.get()) {
            ske->gameObject()->SetActive(true);
            d->m_IsSpineRunning = true;
            if (qe::SpriteRenderer* sprite = PieceSprite()) sprite->SetEnabled(false);
        }
}

void CharacterAnim::SpeakAlpha(float delay) {
    if (SpriteEffect* effect = FrameEffect()) effect->PlayOneTimesElac(0.35f, 1.0f, delay);
}

// ---- placement and judgement ---------------------------------------------------------------------

void CharacterAnim::UpdatePlay() {
    if (m_state != State::DRAGnDROP || m_isFreeTouch) return;
    if (OverlapsObject(m_CharFrame.get())) {
        m_isNotCharFrame = false;
        if (!Touched() && Playable()) LockIn();
    }
    if (m_isNotCharFrame && !Touched()) {
        SetPlayable(false);
        FlyHome(m_dirMoveEffect, 0.0f);
        m_isNotCharFrame = false;
    }
}

// Only over its frame (UpdatePlay), so the frame is there.
void CharacterAnim::LockIn() {
    qe::GameObject* frame = m_CharFrame.get();
    // Upright, as its frame is: a piece that came to rest over its frame still turned (by a jump)
    // must not sit crooked in it; its size is read upright too.
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    qe::SpriteRenderer* piece = PieceSprite();
    float fw = WorldWidth(frame->GetComponent<qe::SpriteRenderer>());
    float pw = WorldWidth(piece), ph = WorldHeight(piece);
    transform().SetPosition(frame->transform().position() + m_v3Offset +
                            glm::vec3(fw / 2.0f - pw / 2.0f, ph / 2.0f, 0.0f));
    m_state = State::END;
    frame->SetActive(false);
    SetPlayable(false);
    if (OnEnd.empty()) return;
    OnEnd.raise();
    m_judge.disconnect();
    m_isEnd = true;
    int& level = m_RightMatchLv();
    level %= 10;
    if (level == 0) level = 1;
    AudioManager::Instance()->PlayNewSoundV2("Combo-" + std::to_string(level), 1.0f, false, false, nullptr);
    ++level;
}

bool CharacterAnim::OffScreen() const {
    qe::Camera* camera = qe::Camera::main();
    if (!camera) return false;
    glm::vec3 p = transform().position();
    glm::vec2 lo = camera->viewMin(), hi = camera->viewMax();
    return p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y;
}

void CharacterAnim::IsMouseUp() {
    if (OverlapsObject(m_CharFrame.get())) return;  // it locks in on the next frame
    SceneOne* one = SceneOne::Instance();
    bool wrong = false;
    if (one)
        for (const qe::Ref<CharacterAnim>& ref : one->m_listChar) {
            CharacterAnim* other = ref.get();
            // Pieces of the same name are interchangeable: neither they nor their frames are wrong.
            if (!other || other->gameObject()->name() == gameObject()->name()) continue;
            if (OverlapsObject(other->gameObject()) || OverlapsObject(other->m_CharFrame.get())) {
                wrong = true;
                break;
            }
        }
    if (!wrong) {
        // Dropped on nothing, it stays where it is, unless that is off the screen: a piece the child
        // can no longer see or reach goes home instead, without a buzz, as it was no wrong answer.
        if (OffScreen()) {
            SetPlayable(false);
            FlyHome(m_dirMoveEffect, 0.0f);
            m_isNotCharFrame = false;
        }
        return;
    }
    SetPlayable(false);
    FlyHome(m_dirMoveEffect, 0.0f);
    m_isNotCharFrame = false;
    m_RightMatchLv() = 1;
    AudioManager::Instance()->PlayNewSoundV2("Wrong", 1.0f, false, false, nullptr);
    PlaySound(gameObject(), SoundInScene::SoundName::EMiss);
}

void CharacterAnim::FireEventMouseUp() {
    MouseUp.raise();
}

// ---- contacts ------------------------------------------------------------------------------------

void CharacterAnim::OnContactStart(const qe::GameObject* other) {
    if (other && other != m_CharFrame.get()) m_isNotCharFrame = true;
}

void CharacterAnim::OnContactEnd() {
    if (m_isNotCharFrame && !Touched()) m_isNotCharFrame = false;
    if (m_state == State::DRAGnDROP) m_isNotCharFrame = false;
}

// Only solid contacts count: the frames are triggers, so a piece let go over a frame that is not its
// own is judged by the drop alone, and only another piece touching it sends it home.
void CharacterAnim::OnCollisionEnter2D(const qe::Collision2D& collision) {
    OnContactStart(collision.gameObject);
}
void CharacterAnim::OnCollisionExit2D(const qe::Collision2D&) {
    OnContactEnd();
}
