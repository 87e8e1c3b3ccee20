// Phase one: the frame row, the show of frames and pieces, the idle watch and the end.
#include "game/lesson/SceneOne.h"

#include "engine/assets/TypeRegistry.h"
#include "game/frame/Singleton.h"
#include "game/lesson/CharacterAnim.h"

// An option set is written as {"m_gListCharacter": [{"ref": "..."}, ...]}.
namespace qe {
template <>
struct Codec<SceneOne::OptionCharacter> {
    static bool Read(const nlohmann::json& j, SceneOne::OptionCharacter& out, LoadContext& ctx) {
        if (!j.is_object()) return false;
        auto it = j.find("m_gListCharacter");
        if (it == j.end()) {
            out.m_gListCharacter.clear();
            return true;
        }
        return Codec<std::vector<Ref<CharacterAnim>>>::Read(*it, out.m_gListCharacter, ctx);
    }
    static void Copy(const SceneOne::OptionCharacter& src, SceneOne::OptionCharacter& dst,
                     const CloneContext& cc) {
        Codec<std::vector<Ref<CharacterAnim>>>::Copy(src.m_gListCharacter, dst.m_gListCharacter, cc);
    }
};
}  // namespace qe

QE_REGISTER_COMPONENT(SceneOne)

void SceneOne::Bind(qe::TypeBuilder<SceneOne>& t) {
    t.Field("m_listOptionCharacter", &SceneOne::m_listOptionCharacter)
        .Field("m_listChar", &SceneOne::m_listChar)
        .Field("m_gMainChar", &SceneOne::m_gMainChar)
        .Field("m_isCheckFreeTouch", &SceneOne::m_isCheckFreeTouch);
}

const std::array<glm::vec3, SceneOne::kFreeTouchCount> SceneOne::posFreeTouch = {{
    {450, 200, 0},   {400, 200, 0},   {300, 200, 0},  {200, 200, 0},  {100, 200, 0},   {0, 200, 0},
    {-100, 200, 0},  {-200, 200, 0},  {-300, 200, 0}, {-450, 200, 0}, {450, -200, 0},  {400, -200, 0},
    {300, -200, 0},  {200, -200, 0},  {100, -200, 0}, {0, -200, 0},   {-100, -200, 0}, {-200, -200, 0},
    {-300, -200, 0}, {-450, -200, 0}, {-450, 0, 0},   {450, 0, 0},
}};

using Dir = SpriteEffect::DIR_EFFECT;
const std::array<std::array<Dir, SceneOne::kMaxPieces>, 3> SceneOne::kJumpPattern = {{
    {Dir::DOWNLEFT, Dir::UPRIGHT, Dir::DOWNLEFT, Dir::DOWNRIGHT, Dir::UPLEFT},
    {Dir::UP, Dir::DOWNLEFT, Dir::UPLEFT, Dir::DOWNLEFT, Dir::UPRIGHT},
    {Dir::UPRIGHT, Dir::DOWNRIGHT, Dir::DOWNRIGHT, Dir::UPLEFT, Dir::DOWNRIGHT},
}};

SceneOne::RowLayout SceneOne::LayoutFor(int pieces) {
    switch (pieces) {
        case 1:
            return {{0}, 0.32f};
        case 2:
            return {{-200, 200}, 0.3f};
        case 3:
            return {{-250, 0, 250}, 0.25f};
        case 4:
            return {{-300, -100, 100, 300}, 0.2f};
        case 5:
            return {{-300, -150, 0, 150, 300}, 0.15f};
        default:
            return {{}, 1.0f};
    }
}

SceneOne* SceneOne::Instance() {
    return RegisteredInstance<SceneOne>();
}

void SceneOne::SpeakAlpha() {}
void SceneOne::SyncPlay() {}
void SceneOne::SpeakAlphaEnd(float) {}
void SceneOne::RandomMove() {}
qe::Routine SceneOne::DelayOnEnd(float time) {
    co_await qe::Seconds(time);
}
qe::Routine SceneOne::DelayCharacter() {
    co_return;
}
void SceneOne::Start() {}
void SceneOne::Update() {}
void SceneOne::OnDestroy() {
    ClearInstance(this);
}
void SceneOne::OnFrameFinish(EffectInfo) {}
void SceneOne::OnPieceLocked(int) {}
void SceneOne::OnPieceSpeakEndStart(CharacterAnim*, EffectInfo) {}
void SceneOne::OnPieceSpeakEndFinish(EffectInfo) {}
