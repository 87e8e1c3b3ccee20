// The lesson controller: start-up wiring, the phase hand-over, letter changes and the patch effect.
#include "game/lesson/GameCharacterController.h"

#include "engine/assets/TypeRegistry.h"
#include "game/frame/Singleton.h"
#include "game/lesson/SceneOne.h"
#include "game/lesson/SceneTwo.h"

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

void GameCharacterController::Start() {}
void GameCharacterController::Update() {}
void GameCharacterController::ClickNext() {}
void GameCharacterController::ClickPrevious() {}
void GameCharacterController::ClickAgain() {}
void GameCharacterController::ClickBack() {}
void GameCharacterController::StartEffect1(qe::GameObject*, qe::Color) {}
qe::Routine GameCharacterController::WaitCall(float _Timer, std::function<void()> _Action) {
    co_await qe::Seconds(_Timer);
    if (_Action) _Action();
}
void GameCharacterController::OnSceneOneEnd() {}
void GameCharacterController::OnSceneTwoEnd() {}
