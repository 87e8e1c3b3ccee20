// The lesson controller: start-up wiring, the phase hand-over, letter changes and the patch effect.
#include "game/lesson/GameCharacterController.h"

#include <SDL.h>

#include <utility>

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/audio/SoundInScene.h"
#include "game/base/GlobalDefine.h"
#include "game/base/Singleton.h"
#include "game/config/GrownUps.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/frame/DailyLimit.h"
#include "game/lesson/CharacterDragAnimation.h"
#include "game/lesson/EffectSetColorControll.h"
#include "game/lesson/SceneOne.h"
#include "game/lesson/SceneTwo.h"
#include "game/ui/UIControllerABC.h"
#include "game/ui/UIGrownUpsCorner.h"

// Joins the two phases of a lesson and the controls around it. Start wires the panel's buttons and
// both phases' end events, then lifts the cover; the end of phase one moves the characters over
// and swaps the active object, and the end of phase two records the lesson and shows the end
// panel. Letter changes from buttons and arrow keys share the same methods, which write the
// current letter before asking for the scene change. Update also keeps the time since the end
// panel appeared, which decides when the daily limit may close the lesson.
QE_REGISTER_COMPONENT(GameCharacterController)

void GameCharacterController::Bind(qe::TypeBuilder<GameCharacterController>& t) {
    t.Field("m_SceneName", &GameCharacterController::m_SceneName)
        .Field("m_gSceneOne", &GameCharacterController::m_gSceneOne)
        .Field("m_gSceneTwo", &GameCharacterController::m_gSceneTwo)
        .Field("m_EffectPathchy1", &GameCharacterController::m_EffectPathchy1);
}

GameCharacterController* GameCharacterController::Instance() {
    return RegisteredInstance<GameCharacterController>();
}

namespace {
void Uncover() {
    if (CSceneTransitionManager* transitions = CSceneTransitionManager::Instance())
        transitions->CloseAllTransitions(0.0f);
}
}  // namespace

void GameCharacterController::Start() {
    // Registered before any early return, so Instance() finds this controller even when the phases
    // are missing.
    RegisterInstance(this);
    qe::GameObject* one = m_gSceneOne.get();
    qe::GameObject* two = m_gSceneTwo.get();
    if (one) one->SetActive(true);
    if (two) two->SetActive(false);
    // The buttons are connected before the phases are checked, which is what keeps them working in
    // a lesson that cannot be played.
    if (UIControllerABC* ui = UIControllerABC::Instance()) {
        ui->ShowUIInGame(true);
        ui->onAgain.connect(this, [this] { ClickAgain(); });
        ui->onPrevious.connect(this, [this] { ClickPrevious(); });
        ui->onNext.connect(this, [this] { ClickNext(); });
    }
    SceneOne* sceneOne = one ? one->GetComponent<SceneOne>() : nullptr;
    SceneTwo* sceneTwo = two ? two->GetComponent<SceneTwo>() : nullptr;
    if (!sceneOne || !sceneTwo) {
        // Nothing to play, but the panel's buttons and the arrow keys still lead elsewhere: the
        // child must see them rather than sit under a closed cover.
        Uncover();
        return;
    }
    m_sceneOne = sceneOne;
    m_sceneTwo = sceneTwo;
    sceneOne->OnEnd.connect(this, &GameCharacterController::OnSceneOneEnd);
    sceneTwo->OnEnd.connect(this, &GameCharacterController::OnSceneTwoEnd);
    // Phase two's object is still inactive here, so it is set up by this direct call, ahead of the
    // hand-over that fills its list and switches it on.
    sceneTwo->Init();
    // Added to whatever the action already does, as a listener would be.
    sceneOne->p_ActionEffectPathchy1 = [before = std::move(sceneOne->p_ActionEffectPathchy1),
                                        self = qe::Ref<GameCharacterController>(this)](qe::GameObject* go,
                                                                                       qe::Color color) {
        // The earlier action was moved into this closure before the assignment replaced it; it
        // runs first and may be empty.
        if (before) before(go, color);
        // The closure belongs to phase one, so it holds a Ref and checks it instead of relying on
        // this controller still being there.
        if (GameCharacterController* c = self.get()) c->StartEffect1(go, color);
    };
    // Lifted last, so the child first sees the lesson with its events already connected.
    Uncover();
}

// Moves everything phase two needs out of phase one before that object is switched off, because
// children of an inactive object would vanish with it. Phase two is switched on last, when its
// character and list are already in place. If either phase is gone, nothing is moved and phase one
// stays as it is.
void GameCharacterController::OnSceneOneEnd() {
    SceneOne* one = m_sceneOne.get();
    SceneTwo* two = m_sceneTwo.get();
    qe::GameObject* twoObject = m_gSceneTwo.get();
    if (!one || !two || !twoObject) return;
    qe::Transform* into = &twoObject->transform();
    if (qe::GameObject* main = one->m_gMainChar.get()) {
        // The world position is kept, so the character does not jump on screen when its parent
        // changes.
        main->transform().SetParent(into, true);
        two->m_gMainChar = main;
    }
    for (const qe::Ref<CharacterAnim>& ref : one->m_listChar) {
        CharacterAnim* piece = ref.get();
        if (!piece) continue;
        if (SoundInScene* sounds = SoundInScene::Instance()) sounds->Stop(piece->gameObject());
        piece->transform().SetParent(into, true);
        // Only drag pieces have a frame, and it is moved separately so that it stays visible with
        // its piece.
        if (auto* drag = dynamic_cast<CharacterDragAnimation*>(piece))
            if (qe::GameObject* frame = drag->m_CharFrame.get()) frame->transform().SetParent(into, true);
    }
    // Appends to whatever the list already holds, in phase one's order; unset entries skipped
    // above are copied too.
    for (const qe::Ref<CharacterAnim>& ref : one->m_listChar) two->m_listChar.push_back(ref);
    if (qe::GameObject* oneObject = m_gSceneOne.get()) oneObject->SetActive(false);
    twoObject->SetActive(true);
}

void GameCharacterController::OnSceneTwoEnd() {
    if (!OnEnd.empty()) OnEnd.raise();
    // The lesson counts for the grown-ups here, when the child has really seen it through: never on
    // a button that leaves it.
    if (m_endPanelSeconds < 0.0) {
        // Leaving the negative range starts the count in Update and closes this branch, so a
        // second end event does not record the lesson again.
        m_endPanelSeconds = 0.0;
        const SceneTwo* two = m_sceneTwo.get();
        // Letter index 2 becomes 'C'; the variant is -1 when phase two no longer exists.
        GrownUps::LessonFinished(static_cast<char>('A' + SaveScene::Scene()), two ? two->variant() : -1);
    }
    if (UIControllerABC* ui = UIControllerABC::Instance()) ui->ShowUIEndGame(true);
}

// ---- letter changes ------------------------------------------------------------------------------

void GameCharacterController::ClickNext() {
    // A reference, so the assignment below changes the shared current letter itself, which
    // ClickAgain and OnSceneTwoEnd read as well.
    int& scene = SaveScene::Scene();
    // Going past the last letter, SCENE_NAME_COUNT - 1, wraps to 0.
    scene = scene + 1 >= SceneCtrlABC::SCENE_NAME_COUNT ? 0 : scene + 1;
    SceneCtrlABC::Instance()->ChangSceneABC(scene);
}

void GameCharacterController::ClickPrevious() {
    int& scene = SaveScene::Scene();
    // From 0, or a negative index, it wraps to the last letter.
    scene = scene <= 0 ? SceneCtrlABC::SCENE_NAME_COUNT - 1 : scene - 1;
    SceneCtrlABC::Instance()->ChangSceneABC(scene);
}

void GameCharacterController::ClickAgain() {
    SceneCtrlABC::Instance()->ChangSceneABC(SaveScene::Scene());
}

void GameCharacterController::ClickBack() {
    if (CSceneTransitionManager* transitions = CSceneTransitionManager::Instance())
        transitions->DeloySceneChange(GlobalDefine::QUIBOABC_OLD_MENU,
                                      ENumCollection::SceneTransitionType::Fade);
}

void GameCharacterController::Update() {
    const double dt = qe::Time::deltaTime();
    // Time is counted ahead of the hold check further down, so that early return does not skip the
    // counters or the limit.
    GrownUps::CountPlayTime(dt);
    if (m_endPanelSeconds >= 0.0) m_endPanelSeconds += dt;
    // The day's time is up: the lesson may still finish, and its end panel show for a moment.
    if (GrownUps::TimeLimitReached() && (m_endPanelSeconds >= DailyLimit::kEndPanelSeconds ||
                                         GrownUps::SecondsPastLimit() >= DailyLimit::kLessonGraceSeconds))
        DailyLimit::LeaveIfReached();
    // Behind the lock the lesson stands still for a grown-up: its keys must not change the letter.
    if (UIGrownUpsCorner::GameHeld()) return;
    // The else chain allows one letter change per frame; with several keys pressed at once, right
    // wins over left and left over down.
    if (qe::Input::GetKeyDown(SDLK_RIGHT))
        ClickNext();
    else if (qe::Input::GetKeyDown(SDLK_LEFT))
        ClickPrevious();
    else if (qe::Input::GetKeyDown(SDLK_DOWN))
        ClickAgain();
}

// ---- the patch effect ----------------------------------------------------------------------------

void GameCharacterController::StartEffect1(qe::GameObject* _TransInit, qe::Color _Color) {
    qe::GameObject* patch = m_EffectPathchy1.get();
    if (!patch || !_TransInit) return;
    // As a child of the piece, the patch follows it if it moves.
    qe::GameObject* clone = qe::Instantiate(patch, &_TransInit->transform());
    if (!clone) return;
    clone->transform().SetLocalPosition(glm::vec3(0.0f));
    // The template is kept inactive in the lesson so it never plays on its own.
    clone->SetActive(true);
    if (auto* tint = clone->GetComponent<EffectSetColorControll>()) tint->SetColor(_Color);
    // The piece may be destroyed within the second and take the clone with it, so the delayed
    // action checks a Ref rather than keeping the raw pointer.
    qe::Ref<qe::GameObject> ref = clone;
    StartCoroutine(WaitCall(kPatchSeconds, [ref] {
        if (qe::GameObject* go = ref.get()) qe::Destroy(go);
    }));
}

// Both parameters are taken by value so that they live in the coroutine across the wait; a
// reference to the caller's temporary lambda would dangle by then.
qe::Routine GameCharacterController::WaitCall(float _Timer, std::function<void()> _Action) {
    co_await qe::Seconds(_Timer);
    if (_Action) _Action();
}
