// The egg's drop, its taps and cracks, the break and the hatching of its content.
#include "game/lesson/EggCtrl.h"

#include "engine/animator/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "game/audio/AudioManager.h"
#include "game/lesson/ShakingEgg.h"

// Runs the egg as a chain of steps: set-up and drop, counted taps, the break, a countdown that
// frees the content, and the end of the shell animation. Each tap starts its own coroutine, and
// these can overlap, so they share the touch count and Break has to bear being called again. After
// the break two paths run side by side: m_Timer, fed by Update, releases the content, while the
// skeleton's Complete event ends the egg through m_Ended and m_OnEnd. Content must be attached
// before the countdown runs out, or nothing jumps.
QE_REGISTER_COMPONENT(EggCtrl)

void EggCtrl::Bind(qe::TypeBuilder<EggCtrl>& t) {
    t.Field("p_EggFullGO", &EggCtrl::p_EggFullGO)
        .Field("p_EggSpine", &EggCtrl::p_EggSpine)
        .Field("p_EggCrackList", &EggCtrl::p_EggCrackList)
        .Field("p_EggDecorList", &EggCtrl::p_EggDecorList)
        .Field("p_EggSpineDecorTop", &EggCtrl::p_EggSpineDecorTop)
        .Field("p_EggSpineDecorBot", &EggCtrl::p_EggSpineDecorBot)
        .Field("p_EggSpineCenter", &EggCtrl::p_EggSpineCenter)
        .Field("m_Animator", &EggCtrl::m_Animator)
        .Field("m_NameAnimEggFall", &EggCtrl::m_NameAnimEggFall)
        .Field("m_NameAnimEggWait", &EggCtrl::m_NameAnimEggWait);
}

ShakingEgg* EggCtrl::ShakeEffect() const {
    return m_ShakeEffect.get();
}

void EggCtrl::Start() {
    // Idle before anything else: an egg whose template stops its set-up early must not count down
    // from a fresh timer's zero and throw its content out on its first frame.
    m_Timer.SetCountDown(-1.0f);
    m_FallingTimer.SetCountDown(-1.0f);
    // Init may give up early on an incomplete template; the egg then still gets its decor and
    // drops, but m_EnableInput stays false and taps do nothing.
    Init();
    RandomDecor();
    MoveStart();
}

void EggCtrl::Init() {
    qe::GameObject* spine = p_EggSpine.get();
    // An empty crack list is a template that never set one.
    if (!p_EggFullGO || !spine || p_EggCrackList.empty()) return;
    auto* shell = spine->GetComponent<qe::SkeletonAnimation>();
    if (!shell) return;
    // Connected once here, while Break may run several times; connecting there would add a handler
    // on each run.
    shell->AnimationState().Complete.connect(this, [this](qe::TrackEntry* entry) { OnShellComplete(entry); });
    m_ShakeEffect = gameObject()->GetComponent<ShakingEgg>();
    spine->SetActive(false);
    m_EnableInput = true;
    m_Timer = Timer();
    m_Timer.SetCountDown(-1.0f);
    m_FallingTimer = Timer();
    m_FallingTimer.SetCountDown(-1.0f);
}

void EggCtrl::RandomDecor() {
    if (p_EggDecorList.empty()) return;
    // The upper bound is the list's size and must stay exclusive, since the result indexes the
    // list directly on the next line.
    m_EggDecorIndex = qe::Random::Range(0, static_cast<int>(p_EggDecorList.size()));
    m_EggDecorGO = p_EggDecorList[static_cast<size_t>(m_EggDecorIndex)];
    if (qe::GameObject* decor = m_EggDecorGO.get()) decor->SetActive(true);
}

void EggCtrl::MoveStart() {
    qe::DOLocalMoveY(transform(), kDropY, kDropSeconds).SetEase(qe::Ease::Linear).OnComplete([this] {
        if (qe::Animator* animator = m_Animator.get()) animator->Play(m_NameAnimEggFall);
    });
}

void EggCtrl::OnPointerClick(qe::PointerEventData&) {
    if (!m_EnableInput) return;
    ++m_CurTouchCount;
    StartCoroutine(WaitForCracks());
}

void EggCtrl::ShowCrack(size_t index) {
    // A shorter list than the sequence needs shows what it has rather than reading past its end.
    if (index >= p_EggCrackList.size()) return;
    if (qe::GameObject* crack = p_EggCrackList[index].get()) crack->SetActive(true);
}

qe::Routine EggCtrl::WaitForCracks() {
    // Keeps this tap's own number, because later taps can raise m_CurTouchCount while this routine
    // waits between cracks.
    const int32_t c = m_CurTouchCount;
    if (c <= m_MaxTouchCount) {
        // A quick second tap replaces the shake still running, so two tweens never turn the egg at
        // once.
        m_EggShakeTweener.Kill(false);
        m_EggShakeTweener =
            qe::DOShakeRotation(transform(), 0.3f, glm::vec3(0.0f, 0.0f, 25.0f), 10, 90.0f, true);
        AudioManager::Instance()->PlayNewSoundV2("Egg-Shell-Break", 1.0f, false, false, nullptr);
    }
    // Each tap opens the shell further; the later taps' cracks run across it in a quick sequence.
    if (c == 1) {
        ShowCrack(0);
    } else if (c == 2 || c == 3) {
        // Tap 2 shows cracks 1, 2 and 3, tap 3 shows 4, 5 and 6; with crack 0 from the first tap
        // that makes seven.
        size_t first = c == 2 ? 1 : 4;
        ShowCrack(first);
        co_await qe::Seconds(0.15);
        ShowCrack(first + 1);
        co_await qe::Seconds(0.1);
        ShowCrack(first + 2);
    }
    // Tests the live count, not c: if tap 3 lands while tap 2's routine still waits, that routine
    // breaks the egg too when it finishes.
    if (m_CurTouchCount < m_MaxTouchCount) co_return;
    Break();
}

void EggCtrl::Break() {
    m_EnableInput = false;
    // A shell that has already played out stays gone: the egg ends once.
    if (m_Ended) return;
    if (qe::GameObject* spine = p_EggSpine.get()) spine->SetActive(true);
    if (qe::GameObject* full = p_EggFullGO.get()) full->SetActive(false);
    StopAnimIdle();
    for (const qe::Ref<qe::GameObject>& crack : p_EggCrackList)
        if (qe::GameObject* go = crack.get()) go->SetActive(false);
    qe::GameObject* decor = m_EggDecorGO.get();
    if (decor && !p_EggDecorList.empty()) {
        // The first half of the decors goes with the top shell, the rest with the bottom: of 5,
        // half is 2, so 0 and 1 go up and 2 to 4 down.
        int32_t half = static_cast<int32_t>(p_EggDecorList.size()) / 2;
        qe::GameObject* holder = m_EggDecorIndex < half ? p_EggSpineDecorTop.get() : p_EggSpineDecorBot.get();
        if (holder) decor->transform().SetParent(&holder->transform(), true);
    }
    // A repeated Break starts this countdown over.
    m_Timer.SetCountDown(kBreakToJumpSeconds);
}

void EggCtrl::StopAnimIdle() {
    if (qe::Animator* animator = m_Animator.get()) animator->Play(m_NameAnimEggWait);
}

void EggCtrl::Update() {
    m_Timer.Update(qe::Time::deltaTime());
    if (m_Timer.IsJustDone()) DetachToEggCenter();
}

void EggCtrl::DetachToEggCenter() {
    qe::GameObject* content = m_EggContentGO.get();
    if (!content) return;
    // Out of the shell's hierarchy, keeping its place in the world, so hiding the shell later does
    // not hide the content.
    content->transform().SetParent(nullptr, true);
    JumpAndFall();
}

void EggCtrl::JumpAndFall() {
    qe::GameObject* content = m_EggContentGO.get();
    if (!content) return;
    qe::Transform& t = content->transform();
    glm::vec3 at = t.position();
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Two yoyo loops make one rise and one fall, ending at the starting point after 2 × 0.5 = 1
    // second.
    qe::DOMove(t, at + glm::vec3(0.0f, kJumpHeight, 0.0f), kJumpSeconds)
        .SetEase(qe::Ease::Linear)
        .SetLoops(2, qe::LoopType::Yoyo);
}

void EggCtrl::OnShellComplete(qe::TrackEntry*) {
    if (m_Ended) return;
    // Set before the callback, so a completion raised again, even from inside m_OnEnd, does
    // nothing.
    m_Ended = true;
    if (m_OnEnd) m_OnEnd();
    if (qe::GameObject* spine = p_EggSpine.get()) spine->SetActive(false);
}

void EggCtrl::AttachToEggCenter(qe::GameObject* go) {
    AttachToEggCenter(go, glm::vec3(0.0f));
}

void EggCtrl::AttachToEggCenter(qe::GameObject* go, const glm::vec3& LocalPos) {
    qe::GameObject* center = p_EggSpineCenter.get();
    if (!center) return;
    // Stored even when null, which clears the content and makes the later release a no-op.
    m_EggContentGO = go;
    if (!go) return;
    go->transform().SetParent(&center->transform(), true);
    go->transform().SetLocalPosition(LocalPos);
}
