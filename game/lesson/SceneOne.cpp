// Phase one: the frame row, the show of frames and pieces, the idle watch and the end.
#include "game/lesson/SceneOne.h"

#include <algorithm>
#include <exception>

#include "engine/assets/Codec.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundInScene.h"
#include "game/base/Singleton.h"
#include "game/config/GrownUps.h"
#include "game/lesson/CharacterAnim.h"
#include "game/lesson/CharacterDragAnimation.h"
#include "game/lesson/GameCharacterController.h"

// An option set is written as {"m_gListCharacter": [{"ref": "..."}, ...]}.
namespace qe {
// An entry that is not a JSON object fails to load, while an object without the key loads as an
// empty set. Reading and copying the list itself is left to the vector codec, which is handed the
// same context.
template <>
struct Codec<SceneOne::OptionCharacter> {
    static bool Read(const nlohmann::json& j, SceneOne::OptionCharacter& out, LoadContext& ctx) {
        if (!j.is_object()) return false;
        auto it = j.find("m_gListCharacter");
        if (it == j.end()) {
            // The target may already hold pieces, so a missing key has to empty it rather than
            // leave the old ones standing.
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
    // These names are the keys in the scene data, so renaming one breaks existing data. The
    // counters and p_ActionEffectPathchy1 are not bound: the counters start from their header
    // values and the action has to be set from code.
    t.Field("m_listOptionCharacter", &SceneOne::m_listOptionCharacter)
        .Field("m_listChar", &SceneOne::m_listChar)
        .Field("m_gMainChar", &SceneOne::m_gMainChar)
        .Field("m_isCheckFreeTouch", &SceneOne::m_isCheckFreeTouch);
}

// The order matters to RandomMove, which draws by index range: 0 to 9 is the upper row, 10 to 19
// the lower row, 20 and 21 the left and right edges at mid height.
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

// The more pieces, the smaller the scale, so that the row keeps to x between -300 and 300. Any
// other count gives an empty x, so a caller must check the count before indexing, as Start does.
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

// ---- start ---------------------------------------------------------------------------------------

std::vector<int> SceneOne::SetsOfChosenCase() const {
    // Letters are gathered over the names of all pieces in a set: pieces "A" and "a" make Both, a
    // lone "B" makes Capital. Empty references are skipped.
    const LetterCase wanted = GrownUps::Settings().letterCase;
    std::vector<int> fitting, all;
    for (int i = 0; i < static_cast<int>(m_listOptionCharacter.size()); ++i) {
        bool capital = false, small = false;
        for (const qe::Ref<CharacterAnim>& ref :
             m_listOptionCharacter[static_cast<size_t>(i)].m_gListCharacter)
            if (CharacterAnim* piece = ref.get())
                for (char c : piece->gameObject()->name()) {
                    capital = capital || (c >= 'A' && c <= 'Z');
                    small = small || (c >= 'a' && c <= 'z');
                }
        const LetterCase shown = capital && small ? LetterCase::Both
                                 : capital        ? LetterCase::Capital
                                                  : LetterCase::Small;
        all.push_back(i);
        // A set whose names hold no letters falls through to Small above, so it must be kept out
        // here or it would pass for a small-letter set.
        if ((capital || small) && shown == wanted) fitting.push_back(i);
    }
    // The result is empty only when there are no option sets at all. Start rules that out first,
    // because it draws an index from this list.
    return fitting.empty() ? all : fitting;
}

void SceneOne::Start() {
    RegisterInstance(this);
    if (m_listOptionCharacter.empty()) {
        qe::Log::Error(" Missing option character");
        return;
    }
    // Pieces and frames of every set are hidden, not just those of the sets left out;
    // DelayCharacter then brings the chosen pieces back one at a time.
    for (const OptionCharacter& option : m_listOptionCharacter)
        for (const qe::Ref<CharacterAnim>& ref : option.m_gListCharacter)
            if (CharacterAnim* piece = ref.get()) {
                piece->gameObject()->SetActive(false);
                if (qe::GameObject* frame = piece->m_CharFrame.get()) frame->SetActive(false);
            }
    const std::vector<int> sets = SetsOfChosenCase();
    // The upper bound of the draw is exclusive, so the size itself is never an index.
    const int chosen = sets[static_cast<size_t>(qe::Random::Range(0, static_cast<int>(sets.size())))];
    m_listChar.clear();
    // Empty references are dropped here because PieceCount is the number of reports that each
    // later step waits for.
    for (const qe::Ref<CharacterAnim>& ref : m_listOptionCharacter[chosen].m_gListCharacter)
        if (ref) m_listChar.push_back(ref);
    if (m_listChar.empty()) {
        // A set without pieces has no row to lay out and nothing to drag.
        qe::Log::Error(" Missing option character");
        return;
    }
    qe::SpriteRenderer* first = SpriteOf(m_listChar.front().get());
    // Half the height of the first piece's sprite, downwards: a sprite 400 units high puts the row
    // at y = -200. Without a sprite the row stands at 0.
    m_fDeltaPivot = -0.5f * (first ? first->bounds().size().y : 0.0f);

    int n = PieceCount();
    // With more than five pieces the frames stay where the scene put them, but the show still
    // starts.
    if (n > kMaxPieces) {
        qe::Log::Error(" Ask god !!!!");
    } else {
        RowLayout row = LayoutFor(n);
        for (int i = 0; i < n; ++i)
            if (qe::GameObject* frame = m_listChar[i]->m_CharFrame.get()) {
                frame->transform().SetPosition({row.x[i], m_fDeltaPivot, 0.0f});
                frame->transform().SetLocalScale(glm::vec3(row.scale));
            }
    }
    StartCoroutine("DelayCharacter", DelayCharacter());
}

// The renderer a drag piece names itself takes precedence; the one on its own object is the
// fallback.
qe::SpriteRenderer* SceneOne::SpriteOf(CharacterAnim* piece) {
    if (!piece) return nullptr;
    if (auto* drag = dynamic_cast<CharacterDragAnimation*>(piece))
        if (qe::SpriteRenderer* s = drag->m_spriteRenderer.get()) return s;
    return piece->gameObject()->GetComponent<qe::SpriteRenderer>();
}

qe::Routine SceneOne::DelayCharacter() {
    // The loop walks a copy, since it is suspended between pieces and a change to m_listChar
    // meanwhile would invalidate its iterators.
    for (const qe::Ref<CharacterAnim>& ref : std::vector<qe::Ref<CharacterAnim>>(m_listChar)) {
        if (CharacterAnim* piece = ref.get()) {
            piece->gameObject()->SetActive(true);
            piece->Init(0.0f);
            if (qe::GameObject* frame = piece->m_CharFrame.get())
                if (auto* effect = frame->GetComponent<SpriteEffect>())
                    effect->OnFinishEffect.connect(this, [this](EffectInfo info) { OnFrameFinish(info); });
        }
        co_await qe::Seconds(1.0);
    }
    // The upper bound is exclusive, giving 1, 2 or 3. One pattern serves the whole row, hence the
    // draw before the loop.
    int pattern = qe::Random::Range(1, 4);
    GameCharacterController* controller = GameCharacterController::Instance();
    for (int i = 0; i < PieceCount(); ++i) {
        CharacterAnim* piece = m_listChar[i].get();
        if (!piece) continue;
        // Several pieces can match, for example a capital and its small letter. Each is marked as
        // main, and m_gMainChar keeps the last of them.
        if (controller &&
            SceneCtrlABC::ToName(piece->m_CharName) == SceneCtrlABC::ToName(controller->m_SceneName)) {
            m_gMainChar = piece->gameObject();
            piece->SetIsMainChar(true);
        }
        // The index is captured by value and looked up again on locking, so the order of
        // m_listChar must not change after this.
        piece->OnEnd.connect(this, [this, i] { OnPieceLocked(i); });
        if (i < kMaxPieces) piece->m_dirMoveEffect = kJumpPattern[pattern - 1][i];
    }
}

// ---- the show ------------------------------------------------------------------------------------

void SceneOne::OnFrameFinish(EffectInfo info) {
    // Each step begins when the last frame has reported: with three pieces, the third FADE_IN
    // starts the speaking and the third ONETIMES_ELAC the jump. Testing for equality keeps later
    // reports from starting a step again, and relies on one report per piece.
    if (info.name == EffectInfo::EFFECT_NAME::FADE_IN) {
        if (++m_nCountSynchronous == PieceCount()) SpeakAlpha();
    } else if (info.name == EffectInfo::EFFECT_NAME::ONETIMES_ELAC) {
        if (++m_nCountFadein == PieceCount()) SyncPlay();
    }
}

void SceneOne::SpeakAlpha() {
    // The pieces speak in turn, left to right: three pieces get 0, 0.7 and 1.4.
    for (int i = 0; i < PieceCount(); ++i)
        if (CharacterAnim* piece = m_listChar[i].get()) piece->SpeakAlpha(static_cast<float>(i) * 0.7f);
}

void SceneOne::SyncPlay() {
    for (const qe::Ref<CharacterAnim>& ref : m_listChar)
        if (CharacterAnim* piece = ref.get()) piece->SynchronousPlay(0.8f);
}

void SceneOne::OnPieceLocked(int index) {
    ++m_CountDoneDrag;
    // The list is public and may be shorter by now than when the index was captured. The lock is
    // counted either way.
    CharacterAnim* piece = index < PieceCount() ? m_listChar[index].get() : nullptr;
    qe::Color color = qe::Color::white();
    if (auto* drag = dynamic_cast<CharacterDragAnimation*>(piece)) color = drag->p_ColorEffect;
    if (p_ActionEffectPathchy1 && piece) p_ActionEffectPathchy1(piece->gameObject(), color);
    // The last lock starts the closing pulses and ends the idle watch for good, as nothing here
    // clears m_stopUpdate.
    if (m_CountDoneDrag == PieceCount()) {
        SpeakAlphaEnd(0.7f);
        m_stopUpdate = true;
    }
}

void SceneOne::SpeakAlphaEnd(float delay) {
    for (int i = 0; i < PieceCount(); ++i) {
        CharacterAnim* piece = m_listChar[i].get();
        SpriteEffect* effect = piece ? piece->gameObject()->GetComponent<SpriteEffect>() : nullptr;
        if (!effect) continue;
        // The listener holds a reference instead of a raw pointer, and OnPieceSpeakEndStart checks
        // it for null before use.
        qe::Ref<CharacterAnim> ref = piece;
        effect->OnPlay.connect(this, [this, ref](EffectInfo info) { OnPieceSpeakEndStart(ref.get(), info); });
        effect->OnFinishEffect.connect(this, [this](EffectInfo info) { OnPieceSpeakEndFinish(info); });
        // Both listeners are attached before the pulse is started so that its start is not missed.
        // With a delay of 0.7, three pieces get 0.5, 1.2 and 1.9.
        effect->PlayOneTimesElac(0.8f, 1.0f, static_cast<float>(i) * delay + 0.5f);
    }
}

void SceneOne::OnPieceSpeakEndStart(CharacterAnim* piece, EffectInfo info) {
    // Only the closing pulses speak: the pieces pulse again in phase two, which says its own words.
    if (!piece || info.name != EffectInfo::EFFECT_NAME::ONETIMES_ELAC || m_nCountSpeakEnd >= PieceCount())
        return;
    if (SoundInScene* sounds = SoundInScene::Instance())
        sounds->PlayAlphaOnce(piece->gameObject()->name(), piece->gameObject());
}

void SceneOne::OnPieceSpeakEndFinish(EffectInfo info) {
    if (info.name != EffectInfo::EFFECT_NAME::ONETIMES_ELAC) return;
    // Pulses in phase two also arrive here and push the count past PieceCount, so the equality
    // test lets the end be scheduled only once.
    if (++m_nCountSpeakEnd == PieceCount()) StartCoroutine(DelayOnEnd(1.0f));
}

qe::Routine SceneOne::DelayOnEnd(float time) {
    co_await qe::Seconds(time);
    if (!OnEnd.empty()) OnEnd.raise();
}

// ---- idle runs -----------------------------------------------------------------------------------

void SceneOne::Update() {
    if (m_stopUpdate || !m_isCheckFreeTouch) return;
    // Holding the button keeps the count at zero, so a long drag is never taken for hesitation.
    if (qe::Input::GetMouseButton(0)) {
        m_fCountTimeFreeTouch = 0.0f;
    } else if (m_fCountTimeFreeTouch > kIdleSeconds) {
        m_fCountTimeFreeTouch = 0.0f;
        RandomMove();
    } else {
        m_fCountTimeFreeTouch += qe::Time::deltaTime();
    }
}

void SceneOne::RandomMove() {
    try {
        // Only a piece that is still loose can run; with none the draw below would never end.
        bool anyLoose =
            std::any_of(m_listChar.begin(), m_listChar.end(), [](const qe::Ref<CharacterAnim>& r) {
                auto* drag = dynamic_cast<CharacterDragAnimation*>(r.get());
                return drag && !drag->isEnd();
            });
        if (!anyLoose) return;
        // Piece and target are drawn anew until RunFreeTouch accepts; pieces that cannot be
        // dragged are passed over.
        for (;;) {
            CharacterAnim* piece = m_listChar[qe::Random::Range(0, PieceCount())].get();
            auto* drag = dynamic_cast<CharacterDragAnimation*>(piece);
            if (!drag) continue;
            glm::vec2 at(drag->transform().position());
            glm::vec3 target;
            do {
                // The previous index picks the range, so runs tend to alternate between the rows:
                // 11 or more draws from 0 to 9, anything lower from 10 to 21. A rejected draw
                // counts as the previous one. From (450, 200), index 21 at (450, 0) is only 200
                // away and is refused, and the next draw comes from the upper row.
                FreeTouchRan =
                    FreeTouchRan >= 11 ? qe::Random::Range(0, 10) : qe::Random::Range(10, kFreeTouchCount);
                target = posFreeTouch[FreeTouchRan];
            } while (glm::distance(glm::vec2(target), at) < kMinRunDistance);
            if (drag->RunFreeTouch(target)) return;
        }
    } catch (const std::exception& e) {
        qe::Log::Error(e.what());
    }
}

void SceneOne::OnDestroy() {
    ClearInstance(this);
}
