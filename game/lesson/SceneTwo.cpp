// Phase two's registration, its variant draw and the word's sound name.
#include "game/lesson/SceneTwo.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Random.h"
#include "game/frame/Singleton.h"
#include "game/lesson/CharacterAnim.h"

QE_REGISTER_COMPONENT(SceneTwo)

void SceneTwo::Bind(qe::TypeBuilder<SceneTwo>& t) {
    t.Field("m_gMainChar", &SceneTwo::m_gMainChar).Field("m_listChar", &SceneTwo::m_listChar);
}

SceneTwo* SceneTwo::Instance() {
    return RegisteredInstance<SceneTwo>();
}

void SceneTwo::Init() {
    m_nRandom = qe::Random::Range(0, 2);
}

void SceneTwo::Awake() {
    RegisterInstance(this);
}

void SceneTwo::OnDestroy() {
    ClearInstance(this);
}
