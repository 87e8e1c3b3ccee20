// Phase two's chain: the variant, the egg, the word's layout, the drag home and the story.
#include "game/lesson/SceneTwo.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Random.h"
#include "game/frame/Singleton.h"
#include "game/lesson/CharacterAnim.h"
#include "game/lesson/EffectTextClickScreenManager.h"
#include "game/lesson/EggCtrl.h"

QE_REGISTER_COMPONENT(SceneTwo)

namespace {
[[maybe_unused]] const bool kNames = [] {
    std::vector<std::pair<std::string, int>> letters;
    for (int i = 0; i < 26; ++i) letters.emplace_back(std::string(1, char('A' + i)), i);
    qe::RegisterEnumNames(typeid(SceneTwo::Alphabet), std::move(letters));
    qe::RegisterEnumNames(typeid(SceneTwo::State), {{"ONE", 0}, {"TWO", 1}, {"THREE", 2}, {"FOUR", 3}});
    return true;
}();
}  // namespace

void SceneTwo::Bind(qe::TypeBuilder<SceneTwo>& t) {
    t.Field("m_gEgg", &SceneTwo::m_gEgg)
        .Field("p_Alphabet", &SceneTwo::p_Alphabet)
        .Field("m_listItem", &SceneTwo::m_listItem)
        .Field("m_gMainChar", &SceneTwo::m_gMainChar)
        .Field("m_listChar", &SceneTwo::m_listChar)
        .Field("m_listStory", &SceneTwo::m_listStory)
        .Field("m_listVoice", &SceneTwo::m_listVoice)
        .Field("m_gTextVocabulary", &SceneTwo::m_gTextVocabulary)
        .Field("m_EffectItem", &SceneTwo::m_EffectItem)
        .Field("m_EffectClick", &SceneTwo::m_EffectClick);
}

const std::array<glm::vec3, 8> SceneTwo::ArrayFreeMove = {
    glm::vec3(400, 0, 0),    glm::vec3(400, 200, 0), glm::vec3(400, -100, 0), glm::vec3(400, 100, 0),
    glm::vec3(400, -200, 0), glm::vec3(-400, 0, 0),  glm::vec3(-300, 200, 0), glm::vec3(300, 100, 0)};

SceneTwo* SceneTwo::Instance() {
    return RegisteredInstance<SceneTwo>();
}

void SceneTwo::Init() {
    m_nRandom = qe::Random::Range(0, 2);
}

EggCtrl* SceneTwo::eggCtrl() const {
    return m_eggCtrl.get();
}

void SceneTwo::Awake() {
    RegisterInstance(this);
}

void SceneTwo::OnEnable() {}

void SceneTwo::Update() {}

void SceneTwo::OnDestroy() {
    ClearInstance(this);
}
