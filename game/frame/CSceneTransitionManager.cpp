// The transition manager: accepts one scene change at a time, runs its action once the cover is
// closed, lifts the cover when the new scene asks, and drives the loading state's threats and character.
#include "game/frame/CSceneTransitionManager.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Slot.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UILineRenderer.h"
#include "game/base/Singleton.h"
#include "game/config/CConfigManager.h"
#include "game/frame/CSceneTransitionFlash.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/util/Utilities.h"

QE_REGISTER_COMPONENT(CSceneTransitionManager)

using TransitionType = ENumCollection::SceneTransitionType;

void CSceneTransitionManager::Bind(qe::TypeBuilder<CSceneTransitionManager>& t) {
    t.Field("m_TransitionColorArr", &CSceneTransitionManager::m_TransitionColorArr);
}

namespace {
// Every scene change asks for the manager; a missing template is worth one line per run, not one per change.
struct TransitionTemplateReport {
    bool reported = false;
};

void ReportOnce(const std::string& message) {
    auto& report = qe::Engine::Current().State<TransitionTemplateReport>();
    if (report.reported) return;
    report.reported = true;
    qe::Log::Error(message);
}

// Without a manager nothing guards against a second change while one is under way, so callers
// change nothing rather than load scenes bare.
constexpr const char* kNoChanges = "scene changes are refused and the game stays in the current scene";
}  // namespace

CSceneTransitionManager* CSceneTransitionManager::Instance() {
    if (auto* m = RegisteredInstance<CSceneTransitionManager>()) return m;
    CConfigManager* config = CConfigManager::Instance();
    const CGeneralGameConfig* general = config ? config->GeneralGameConfig() : nullptr;
    if (!general || !general->SCREEN_TRANSITION_PREFAB_RESOURCE_PATH) {
        ReportOnce("CSceneTransitionManager: no transition template in the general configuration; " +
                   std::string(kNoChanges));
        return nullptr;
    }
    return CreateFromTemplate(*general->SCREEN_TRANSITION_PREFAB_RESOURCE_PATH);
}

CSceneTransitionManager* CSceneTransitionManager::CreateFromTemplate(const std::string& resourcePath) {
    if (auto* m = RegisteredInstance<CSceneTransitionManager>()) return m;
    auto prefab = qe::Resources::Load<qe::Prefab>(resourcePath);
    if (!prefab) {
        ReportOnce("CSceneTransitionManager: transition template '" + resourcePath + "' is missing; " +
                   kNoChanges);
        return nullptr;
    }
    qe::GameObject* clone = qe::Instantiate(prefab);
    CSceneTransitionManager* manager = RegisteredInstance<CSceneTransitionManager>();
    if (manager) manager->EnsureOpeningCover();
    if (!manager && clone) {
        ReportOnce("CSceneTransitionManager: transition template '" + resourcePath +
                   "' has no active CSceneTransitionManager at its root; " + kNoChanges);
        qe::Destroy(clone);
    }
    return manager;
}

void CSceneTransitionManager::Awake() {
    CSceneTransitionManager* current = RegisteredInstance<CSceneTransitionManager>();
    if (current && current != this) {
        qe::Destroy(gameObject());
        return;
    }
    RegisterInstance(this);
    qe::DontDestroyOnLoad(gameObject());
    Init();
}

void CSceneTransitionManager::Init() {
    m_EnterMenuFirst = true;
    m_IsTransiting = false;
    m_ThreatIndex = 0;

    m_TransitionControllerList.clear();
    qe::Transform& root = transform();
    for (size_t i = 0; i < root.childCount(); ++i) {
        auto* controller = root.GetChild(i)->gameObject()->GetComponent<CSceneTransitionController>();
        if (!controller) continue;
        controller->Init(this);
        m_TransitionControllerList.emplace_back(controller);
    }
    if (!FindController(TransitionType::Fade))
        qe::Log::Warning(
            "CSceneTransitionManager: the template has no Fade controller; scene changes run "
            "without a cover");

    // The game opens under a closed windscreen that lifts by itself, whatever the first scene asks.
    LoopSceneTransition(TransitionType::Windscreen);
    StartCoroutine(OpeningRoutine());

    InitLoadingState();

    // Every change from here on closes this cover and loads its scene under it. When that scene
    // cannot be read, the child goes back to the last place that worked, still under the cover,
    // and gets its buttons back there.
    qe::Engine::Current().SetSceneFallback([self = qe::Ref<CSceneTransitionManager>(this)](
                                               const std::string& failed, const std::string& lastLoaded) {
        std::string back = SceneCtrlABC::SceneToFallBackTo(failed, lastLoaded);
        if (CSceneTransitionManager* m = self.get(); m && !back.empty())
            m->StartCoroutine(m->LiftIfTheSceneDoesNot());
        return back;
    });
}

// Every scene of the road asks for its cover to lift on its first frame; one that does not must
// not leave the child under it with input off.
qe::Routine CSceneTransitionManager::LiftIfTheSceneDoesNot() {
    m_CloseAskedSinceFallback = false;
    co_await qe::NextFrame();  // the scene gone back to has started by now
    if (!m_CloseAskedSinceFallback) LiftCover("the scene gone back to did not ask for its cover to lift");
}

qe::Routine CSceneTransitionManager::OpeningRoutine() {
    co_await qe::Seconds(kOpeningCoverSeconds);
    m_EnterMenuFirst = false;
    CSceneTransitionController* windscreen = FindController(TransitionType::Windscreen);
    CSceneTransitionController* current = m_CurTransitionController.get();
    if (!current || current == windscreen) {
        CloseSceneTransition(TransitionType::Windscreen);
        co_return;
    }
    // A change took the screen during the opening. Its cover lies under the windscreen and keeps
    // the close requests; the windscreen goes without its close animation, whose events would show
    // the scene's input and hide the loading state in the middle of that change.
    if (windscreen) windscreen->PlayIdleTransition();
    // The change may already be over, its new scene's close refused because the opening was on.
    if (!m_IsTransiting && m_CloseDroppedInOpening) current->PlayCloseTransition();
}

void CSceneTransitionManager::InitLoadingState() {
    qe::GameObject* loading = Utilities::FindObjectChild(gameObject(), "LoadingState");
    if (!loading) {
        qe::Log::Debug("CSceneTransitionManager: no LoadingState; covers show no loading screen");
        return;
    }
    qe::GameObject* threats = Utilities::FindObjectChild(loading, "Threats");
    if (!threats) {
        qe::Log::Debug("CSceneTransitionManager: LoadingState has no Threats; covers show no loading screen");
        return;
    }
    m_ThreatsGO = threats;
    m_ThreatControllerList.clear();
    qe::Transform& group = threats->transform();
    for (size_t i = 0; i < group.childCount(); ++i) {
        qe::GameObject* threat = group.GetChild(i)->gameObject();
        qe::GameObject* controllerGO = Utilities::FindObjectChild(threat, "Controller");
        qe::GameObject* pathGO = Utilities::FindObjectChild(threat, "Path");
        auto* controller = controllerGO ? controllerGO->GetComponent<CLoadingThreatController>() : nullptr;
        auto* path = pathGO ? pathGO->GetComponent<qe::UILineRenderer>() : nullptr;
        if (!controller || !path) {
            qe::Log::Debug("CSceneTransitionManager: threat '" + threat->name() +
                           "' lacks a Controller or a Path; skipped");
            continue;
        }
        controller->SetPathPoints(path->points());
        m_ThreatControllerList.emplace_back(controller);
    }
    qe::GameObject* mainChar = Utilities::FindObjectChild(loading, "MainChar");
    if (!mainChar) {
        qe::Log::Debug("CSceneTransitionManager: LoadingState has no MainChar; covers show no character");
        return;
    }
    m_PirateBotController = mainChar->GetComponent<CLoadingCharController>();
    if (!m_PirateBotController) {
        qe::Log::Debug(
            "CSceneTransitionManager: MainChar has no CLoadingCharController; covers show no character");
        return;
    }
    qe::GameObject* bot = Utilities::FindObjectChild(mainChar, "PirateBot");
    if (bot) m_PirateSkeGraphic = bot->GetComponent<qe::SkeletonGraphic>();
    if (!m_PirateSkeGraphic)
        qe::Log::Debug(
            "CSceneTransitionManager: MainChar has no PirateBot graphic; covers show no character");
}

// The covers' animators come on after the manager's creation and start in their resting state, so
// the opening cover played during creation is played again once the whole template is up.
void CSceneTransitionManager::EnsureOpeningCover() {
    CSceneTransitionController* windscreen = FindController(TransitionType::Windscreen);
    if (m_EnterMenuFirst && !m_IsTransiting && windscreen && windscreen == m_CurTransitionController.get()) {
        qe::Animator* animator = windscreen->transitionAnimator();
        if (animator &&
            animator->GetCurrentStateName() !=
                CSceneTransitionController::Name(CSceneTransitionController::TransitionAnim::Loop))
            windscreen->PlayLoopTransition();
    }
}

void CSceneTransitionManager::Start() {
    EnsureOpeningCover();
    if (!m_PirateWaveSlotLookedUp && m_PirateSkeGraphic) {
        m_PirateWaveSlotLookedUp = true;
        if (!pirateWaveSlot())
            qe::Log::Debug(std::string("CSceneTransitionManager: the character has no slot '") +
                           kWaveSlotName + "'; its wave keeps its own colour");
    }
    HideThreat();
    HideChar();
}

qe::Slot* CSceneTransitionManager::pirateWaveSlot() {
    qe::SkeletonGraphic* graphic = m_PirateSkeGraphic.get();
    if (!graphic || !graphic->skeletonDataAsset) return nullptr;
    // Looked up each time rather than kept: the skeleton's slots belong to the graphic.
    return graphic->skeleton().FindSlot(kWaveSlotName);
}

CSceneTransitionController* CSceneTransitionManager::FindController(TransitionType type) const {
    for (const auto& ref : m_TransitionControllerList)
        if (CSceneTransitionController* c = ref.get(); c && c->TransitionType() == type) return c;
    return nullptr;
}

void CSceneTransitionManager::DeloyTransition(std::function<void()> action, TransitionType transitionType) {
    // A change is already under way: a second press of a scene button must not start another.
    if (m_IsTransiting) return;
    m_OnTransitionComplete = std::move(action);
    m_IsTransiting = true;
    m_CloseDroppedInOpening = false;
    CSceneTransitionController* controller = FindController(transitionType);
    if (controller) m_CurTransitionController = controller;
    if (controller && controller->transitionAnimator()) {
        controller->PlayExpandTransition();
        return;
    }
    // No cover can play, so no completion event will ever come: change at once instead of refusing
    // every later change.
    qe::Log::Warning(std::string("CSceneTransitionManager: no playable ") +
                     ENumCollection::Name(transitionType) + " cover; changing scene without one");
    TriggerTransitionComplete();
}

bool CSceneTransitionManager::DeloySceneChange(const std::string& sceneName, TransitionType transitionType) {
    if (m_IsTransiting) return false;
    // Covering for a scene that cannot load would leave the child under the cover with input off.
    std::vector<std::string> build = qe::Engine::Current().buildScenes();
    if (std::find(build.begin(), build.end(), sceneName) == build.end()) {
        qe::Log::Error("CSceneTransitionManager: scene '" + sceneName +
                       "' is not in the build; staying in '" + qe::Engine::Current().activeSceneName() + "'");
        return false;
    }
    // Only this manager runs its pending action, so it is alive whenever the action runs.
    DeloyTransition(
        [this, sceneName] {
            // The engine has said why in its own error line.
            if (!Utilities::LoadSceneByName(sceneName)) LiftCover("the change did not happen");
        },
        transitionType);
    return true;
}

// The scene under the cover is the one to play: give it back to the child.
void CSceneTransitionManager::LiftCover(const char* why) {
    qe::Log::Debug(std::string("CSceneTransitionManager: ") + why + "; lifting the cover");
    if (auto* events = qe::EventSystem::Current()) events->SetEnabled(true);
    StartCoroutine(CloseRoutine(0.0f));
}

void CSceneTransitionManager::CloseAllTransitions(float delay) {
    m_CloseAskedSinceFallback = true;
    // The opening lifts its own cover; a scene asking early must not cut it short.
    if (m_EnterMenuFirst) {
        m_CloseDroppedInOpening = true;
        return;
    }
    if (m_TransitionControllerList.empty()) return;
    StartCoroutine(CloseRoutine(delay));
}

qe::Routine CSceneTransitionManager::CloseRoutine(float delay) {
    if (delay > 0.0f)
        co_await qe::Seconds(delay);
    else
        co_await qe::NextFrame();
    // Closing a cover that is still expanding would drop its completion event, and with it the
    // pending change and every later one; the scene that the change loads asks again.
    if (m_IsTransiting) co_return;
    if (CSceneTransitionController* c = m_CurTransitionController.get()) c->PlayCloseTransition();
}

void CSceneTransitionManager::PlaySceneTranstion(TransitionType type) {
    if (CSceneTransitionController* c = FindController(type)) {
        m_CurTransitionController = c;
        c->PlayExpandTransition();
    }
}

void CSceneTransitionManager::LoopSceneTransition(TransitionType type) {
    if (CSceneTransitionController* c = FindController(type)) {
        m_CurTransitionController = c;
        c->PlayLoopTransition();
    }
}

void CSceneTransitionManager::CloseSceneTransition(TransitionType type) {
    if (CSceneTransitionController* c = FindController(type)) {
        m_CurTransitionController = c;
        c->PlayCloseTransition();
    }
}

void CSceneTransitionManager::TriggerTransitionComplete() {
    m_IsTransiting = false;
    // Taken out first: the action may request the next change, whose action must survive.
    std::function<void()> action = std::move(m_OnTransitionComplete);
    m_OnTransitionComplete = nullptr;
    if (action) action();
}

void CSceneTransitionManager::ShowThreat() {
    qe::GameObject* group = m_ThreatsGO.get();
    if (!group) return;
    group->SetActive(true);
    DisableAllThreats();
    EnableNextThreat();
    if (m_PirateBotController) {
        qe::Ref<CLoadingCharController> character = m_PirateBotController;
        GameUtils::DelayCallBackMEC(kScareDelaySeconds, [character] {
            if (CLoadingCharController* c = character.get())
                c->ChangeAnim(ENumCollection::PirateBotAnim::Bot_Swim_Scare, true);
        });
    }
    SetMainCharWaveColor(m_MainTransitionColor);
}

void CSceneTransitionManager::HideThreat() {
    if (qe::GameObject* group = m_ThreatsGO.get()) group->SetActive(false);
}

void CSceneTransitionManager::DisableAllThreats() {
    for (const auto& threat : m_ThreatControllerList)
        if (CLoadingThreatController* t = threat.get()) t->EnableGO(false);
}

void CSceneTransitionManager::EnableNextThreat() {
    if (m_ThreatControllerList.empty()) return;
    m_ThreatIndex = (m_ThreatIndex + 1) % static_cast<int>(m_ThreatControllerList.size());
    if (CLoadingThreatController* t = m_ThreatControllerList[static_cast<size_t>(m_ThreatIndex)].get())
        t->EnableGO(true);
}

void CSceneTransitionManager::ShowChar() {
    if (!m_PirateSkeGraphic) return;
    EnableMainChar(true);
    if (CLoadingCharController* c = m_PirateBotController.get()) {
        c->ChangeAnim(ENumCollection::PirateBotAnim::Bot_Swim, true);
        c->RandomSkin();
    }
    SetMainCharWaveColor(m_MainTransitionColor);
}

void CSceneTransitionManager::EnableMainChar(bool enable) {
    qe::SkeletonGraphic* graphic = m_PirateSkeGraphic.get();
    if (!graphic) return;
    qe::GameObject* bot = graphic->gameObject();
    // The character is hidden through its canvas renderers, so it keeps animating out of sight.
    if (!bot->GetComponent<qe::CanvasRenderer>()) bot->AddComponent<qe::CanvasRenderer>();
    for (qe::CanvasRenderer* r : bot->GetComponentsInChildren<qe::CanvasRenderer>(true)) {
        r->SetAlpha(enable ? 1.0f : 0.0f);
        r->transform().SetLocalScale(enable ? glm::vec3(1.0f) : glm::vec3(0.0f));
    }
}

void CSceneTransitionManager::SetMainCharWaveColor(const qe::Color& newColor) {
    if (qe::Slot* slot = pirateWaveSlot()) slot->color = newColor;
}

qe::Color CSceneTransitionManager::GetRandomTransitionColor() {
    if (m_TransitionColorArr.empty()) return qe::Color::white();
    int i = qe::Engine::Current().random().Range(0, static_cast<int>(m_TransitionColorArr.size()));
    return m_TransitionColorArr[static_cast<size_t>(i)];
}

void CSceneTransitionManager::RandomFlashTransitionColor() {
    auto* flash = dynamic_cast<CSceneTransitionFlash*>(m_CurTransitionController.get());
    if (!flash) return;
    m_MainTransitionColor = GetRandomTransitionColor();
    flash->SetTransitionColor(m_MainTransitionColor);
    for (const auto& threat : m_ThreatControllerList)
        if (CLoadingThreatController* t = threat.get()) t->SetWaterChunkColor(m_MainTransitionColor);
    SetMainCharWaveColor(m_MainTransitionColor);
}
