// Phase two's chain: the variant, the letter's walk aside, the egg, the word's layout, the drag home
// and the story. Each step is started by an effect, the egg or the story reporting.
#include "game/lesson/SceneTwo.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundInScene.h"
#include "game/base/CItemName.h"
#include "game/base/Singleton.h"
#include "game/config/GameProfileABC.h"
#include "game/config/GrownUps.h"
#include "game/effects/SpriteEffect.h"
#include "game/lesson/CharacterDragAnimation.h"
#include "game/lesson/EffectTextClickScreenManager.h"
#include "game/lesson/EggCtrl.h"
#include "game/lesson/ImageTextAssetABC.h"
#include "game/lesson/VocabularyLayout.h"
#include "game/ui/UIControllerABC.h"

QE_REGISTER_COMPONENT(SceneTwo)

using Name = EffectInfo::EFFECT_NAME;

namespace {
[[maybe_unused]] const bool kNames = [] {
    std::vector<std::pair<std::string, int>> letters;
    letters.reserve(26);
    for (int i = 0; i < 26; ++i) letters.emplace_back(std::string(1, static_cast<char>('A' + i)), i);
    qe::RegisterEnumNames(typeid(SceneTwo::Alphabet), std::move(letters));
    qe::RegisterEnumNames(typeid(SceneTwo::State), {{"ONE", 0}, {"TWO", 1}, {"THREE", 2}, {"FOUR", 3}});
    return true;
}();

// Words shorter than this leave room to jump up and to the left of the word.
constexpr int kLongWord = 7;
const glm::vec3 kCentre{0.0f, 0.0f, 0.0f};
const glm::vec3 kAside{-400.0f, -200.0f, 0.0f};
const glm::vec3 kPictureRest{0.0f, 100.0f, 0.0f};
constexpr float kPictureRestScale = 0.35f;
// The breath between a word's first sound and the word.
constexpr float kWordAfterSoundSeconds = 0.15f;

qe::GameObject* At(const std::vector<qe::Ref<qe::GameObject>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get()
                                                               : nullptr;
}
void Show(qe::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}
SpriteEffect* EffectOf(const qe::GameObject* go) {
    return go ? go->GetComponent<SpriteEffect>() : nullptr;
}
void PlayNamed(const std::string& name) {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayNewSoundV1(name, 1.0f, false, false, nullptr);
}
std::string UpperCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// The word of a picture: its name tag's, else the name of the picture it was built from.
std::string WordOf(qe::GameObject* item) {
    if (!item) return {};
    if (auto* name = item->GetComponent<CItemName>()) return name->p_ItemName;
    if (auto* image = item->GetComponent<ImageTextAssetABC>()) return image->SpriteName();
    return {};
}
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
        .Field("m_EffectClick", &SceneTwo::m_EffectClick)
        .Field("p_ItemRestShare", &SceneTwo::p_ItemRestShare);
}

const std::array<glm::vec3, 8> SceneTwo::ArrayFreeMove = {
    glm::vec3(400, 0, 0),    glm::vec3(400, 200, 0), glm::vec3(400, -100, 0), glm::vec3(400, 100, 0),
    glm::vec3(400, -200, 0), glm::vec3(-400, 0, 0),  glm::vec3(-300, 200, 0), glm::vec3(300, 100, 0)};

SceneTwo* SceneTwo::Instance() {
    return RegisteredInstance<SceneTwo>();
}

EggCtrl* SceneTwo::eggCtrl() const {
    return m_eggCtrl.get();
}

// ---- the variant ---------------------------------------------------------------------------------

void SceneTwo::Init() {
    m_nRandom = qe::Random::Range(0, 2);
    m_gItem = At(m_listItem, m_nRandom);
    m_Story = At(m_listStory, m_nRandom);
}

void SceneTwo::Awake() {
    RegisterInstance(this);
    if (qe::GameObject* main = m_gMainChar.get()) {
        // Each letter alternates its two words from one lesson to the next, starting with the first.
        // The main piece may be the capital or the small letter, depending on the set phase one drew:
        // both count as the same letter.
        const std::string key = "Story_" + UpperCase(main->name());
        const bool second = GameProfileABC::GetProfileBool(key);
        m_nRandom = second ? 1 : 0;
        GameProfileABC::SaveProfileBool(key, !second);
    }
    m_gItem = At(m_listItem, m_nRandom);
    m_Story = At(m_listStory, m_nRandom);
    m_state = State::ONE;
    Show(m_gTextVocabulary.get(), false);
}

// ---- activation ----------------------------------------------------------------------------------

void SceneTwo::OnEnable() {
    // The listeners below are attached once: a second activation would double every step.
    if (m_activated) return;
    m_activated = true;

    qe::GameObject* item = m_gItem.get();
    if (item) {
        // Shown for a moment so a picture built from image bytes has built itself and its name.
        item->SetActive(true);
        m_ItemName = WordOf(item);
        auto* name = item->GetComponent<CItemName>();
        m_SoundVocabulary = name ? name->p_SoundName : "";
        item->SetActive(false);
    }
    if (m_ItemName.empty())
        qe::Log::Error("SceneTwo: the picture of variant " + std::to_string(m_nRandom) + " of " +
                       gameObject()->name() + " names no word; the letter is shown alone");
    Show(m_Story.get(), false);
    if (auto* text = TextOf()) text->SetText(VocabularyLayout::WithoutFirst(m_ItemName));
    Show(m_gEgg.get(), false);

    CharacterAnim* main = MainChar();
    for (const qe::Ref<CharacterAnim>& ref : m_listChar)
        if (CharacterAnim* piece = ref.get()) piece->SayWordOnPulse(m_SoundVocabulary);
    if (main) main->SayWordOnPulse(m_SoundVocabulary);
    if (!m_listChar.empty()) {
        m_state = State::TWO;
        if (SpriteEffect* effect = main ? EffectOf(main->gameObject()) : nullptr)
            effect->PlayMoveAndScale(kCentre, 0.8f, 1.0f, 1.5f);
        for (const qe::Ref<CharacterAnim>& ref : m_listChar) FadeAway(ref.get());
    }
    if (item) {
        item->SetLayer(qe::LayerMask::NameToLayer("Ignore Raycast"));
        SetItemSortingOrder(item, 7);
    }
    if (main) {
        ListenToMainChar(*main);
        main->m_dirMoveEffect = VocabularyLayout::CharacterCount(WordOf(item)) < kLongWord
                                    ? SpriteEffect::DIR_EFFECT::UPLEFT
                                    : SpriteEffect::DIR_EFFECT::UP;
    }
    if (SpriteEffect* effect = EffectOf(item)) {
        effect->OnPlay.connect(this, [this](EffectInfo info) { OnItemStart(info); });
        effect->OnFinishEffect.connect(this, [this](EffectInfo info) { OnItemFinish(info); });
    }
}

void SceneTwo::FadeAway(CharacterAnim* piece) {
    // Only the letter that walks on stays: a set of the capital and the small letter marks both as the
    // lesson's letter, and the one left behind would stand in the way of the egg, the word and the story.
    if (!piece || piece->gameObject() == m_gMainChar.get()) return;
    SpriteEffect* effect = EffectOf(piece->gameObject());
    if (!effect) return;
    qe::Ref<CharacterAnim> ref = piece;
    // A piece that has faded out is put away: unseen, it must not take the letter's drop either.
    effect->OnFinishEffect.connect(this, [ref](EffectInfo info) {
        if (info.name != Name::FADE_OUT && info.name != Name::SPINE_FADE_OUT) return;
        if (CharacterAnim* p = ref.get()) p->gameObject()->SetActive(false);
    });
    auto* drag = dynamic_cast<CharacterDragAnimation*>(piece);
    qe::SkeletonAnimation* skeleton = drag ? drag->p_skeAnim.get() : nullptr;
    if (!skeleton) {
        effect->PlayFadeOut(0, 1.0f, 0.5f);
        return;
    }
    effect->OnPlay.connect(this, [ref](EffectInfo info) {
        if (info.name != Name::SPINE_FADE_OUT) return;
        if (CharacterAnim* p = ref.get()) qe::DOScale(p->transform(), glm::vec3(0.0f), 1.0f);
        PlayNamed("Zoom-Out-02");
    });
    effect->PlaySpineFadeOut(skeleton, 0, 1.0f, 0.5f);
}

void SceneTwo::ListenToMainChar(CharacterAnim& main) {
    if (SpriteEffect* frame = EffectOf(main.m_CharFrame.get()))
        // The frame's pulse over, the letter jumps away to be dragged home.
        frame->OnFinishEffect.connect(this, [this](EffectInfo info) {
            if (info.name != Name::ONETIMES_ELAC) return;
            if (CharacterAnim* m = MainChar()) m->SynchronousPlay(1.0f);
        });
    if (SpriteEffect* effect = EffectOf(main.gameObject())) {
        effect->OnFinishEffect.connect(this, [this](EffectInfo info) { OnMainFinish(info); });
        effect->OnPlay.connect(this, [this](EffectInfo info) { OnMainStart(info); });
    }
    main.OnEnd.connect(this, [this] { OnMainPlaced(); });
}

void SceneTwo::OnMainFinish(EffectInfo info) {
    CharacterAnim* main = MainChar();
    if (!main) return;
    if (info.name == Name::MOVE && m_state == State::THREE) {
        // The first move to end here is the letter's jump away from the word: now it waits for the child.
        m_isRunFreeTouch = true;
        // The jump (and a flight home) spins the letter, and a big letter's box turned across the
        // frame's small target would lock it in before the child has touched it: it lands upright.
        CharacterDragAnimation* drag = MainDrag();
        if (drag && !drag->IsTouch() && drag->OverlapsObject(drag->m_CharFrame.get()))
            drag->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else if (info.name == Name::MOVE_n_SCALE && m_state == State::TWO) {
        m_state = State::THREE;
        if (SoundInScene* sounds = SoundInScene::Instance())
            sounds->PlayAlphaOnce(main->gameObject()->name(), main->gameObject());
        if (SpriteEffect* effect = EffectOf(main->gameObject()))
            effect->PlayMoveAndScale(kAside, 0.45f, 1.0f, 1.0f);
        if (auto* drag = MainDrag()) drag->m_isAutoPlay = true;
    } else if (info.name == Name::MOVE_n_SCALE && m_state == State::THREE) {
        DropEgg();
    } else if (info.name == Name::ONETIMES_ELAC && m_state == State::FOUR) {
        StartCoroutine(DelayPlayVideo(1.0f));
    }
}

void SceneTwo::OnMainStart(EffectInfo info) {
    CharacterAnim* main = MainChar();
    if (!main) return;
    if (info.name == Name::ONETIMES_ELAC && m_state == State::FOUR) {
        if (SoundInScene* sounds = SoundInScene::Instance())
            sounds->PlayVocabulary(m_SoundVocabulary, main->gameObject());
    } else if (info.name == Name::MOVE_n_SCALE && m_state == State::TWO) {
        PlayNamed("Boost-Excited");
    }
}

void SceneTwo::OnMainPlaced() {
    m_state = State::FOUR;
    if (CharacterAnim* main = MainChar())
        if (SpriteEffect* effect = EffectOf(main->gameObject())) effect->PlayOneTimesElac(0.55f, 0.1f, 0.75f);
    if (SpriteEffect* effect = EffectOf(m_gTextVocabulary.get())) effect->PlayOneTimesElac(3.5f, 1.0f, 0.75f);
}

// ---- the egg -------------------------------------------------------------------------------------

void SceneTwo::DropEgg() {
    if (auto* drag = MainDrag()) drag->m_isAutoPlay = true;
    qe::GameObject* item = m_gItem.get();
    qe::GameObject* egg = m_gEgg.get();
    qe::GameObject* clone = egg ? qe::Instantiate(egg) : nullptr;
    EggCtrl* ctrl = clone ? clone->GetComponent<EggCtrl>() : nullptr;
    if (!ctrl) {
        // Without an egg to tap there is nothing to wait for: the picture comes out at once, so the
        // lesson still reaches its word and its story.
        qe::Log::Error("SceneTwo: " + gameObject()->name() +
                       " has no egg to hatch; the picture shows at once");
        if (clone) qe::Destroy(clone);
        if (item) {
            item->transform().SetParent(&transform(), true);
            item->SetActive(true);
        }
        Hatch();
        return;
    }
    clone->transform().SetParent(&transform(), true);
    glm::vec3 at = clone->transform().position();
    qe::Camera* camera = qe::Camera::main();
    const float above = 1.7f * (camera ? camera->orthographicSize() : 768.0f);
    clone->transform().SetLocalPosition({at.x, at.y + above, 0.0f});
    clone->SetActive(true);
    m_eggCtrl = ctrl;
    qe::Ref<SceneTwo> self = this;
    ctrl->SetOnEnd([before = ctrl->OnEnd(), self] {
        if (before) before();
        if (SceneTwo* two = self.get()) two->Hatch();
    });
    if (item) {
        item->SetActive(true);
        ctrl->AttachToEggCenter(item);
        if (p_Alphabet == Alphabet::B && m_nRandom == 1)
            item->transform().SetLocalPosition({0.0f, -100.0f, 0.0f});
        if (SpriteEffect* effect = EffectOf(item)) effect->PlayHaloRotate(5.0f, 2.0f, 0.5f, true);
    }
}

void SceneTwo::Hatch() {
    qe::GameObject* item = m_gItem.get();
    if (EggCtrl* ctrl = m_eggCtrl.get()) {
        qe::GameObject* egg = ctrl->gameObject();
        // The egg lets the picture out before its shell is over; one that is still inside (a shell
        // too short for the jump) must not vanish with the egg.
        if (item && item->transform().IsChildOf(&egg->transform()))
            item->transform().SetParent(nullptr, true);
        egg->SetActive(false);
    }
    // Kept under the phase so that it goes when the lesson goes.
    if (item) item->transform().SetParent(&transform(), true);
    if (EffectOf(item))
        StartCoroutine(RisePicture(0.5f));
    else
        LayOutWord();  // no picture to rise: the word is still laid out for the letter to complete
    StartCoroutine(DelayStartEffect(1.0f, kPictureRest));
}

qe::Routine SceneTwo::RisePicture(float delaySeconds) {
    co_await qe::Seconds(delaySeconds);
    // The rise measures its steps from where the picture stands when it begins: one still in the air
    // from its jump out of the egg would land short or shrink to nothing, so the jump ends first.
    qe::Ref<qe::GameObject> item = m_gItem;
    co_await qe::Until([item] { return !item || !qe::DOTween::IsTweening(item.get()); });
    if (SpriteEffect* effect = EffectOf(item.get()))
        effect->PlayMoveAndScale(kPictureRest, RestScale(item.get()), 1.0f, 0.0f);
}

float SceneTwo::RestScale(qe::GameObject* item) const {
    // More than the whole screen is a data error, not a size.
    if (!(p_ItemRestShare > 0.0f && p_ItemRestShare <= 1.0f)) return kPictureRestScale;
    qe::Camera* camera = qe::Camera::main();
    const float wanted = p_ItemRestShare * 2.0f * (camera ? camera->orthographicSize() : 768.0f);
    auto* sprite = item ? item->GetComponent<qe::SpriteRenderer>() : nullptr;
    const float scale = item ? std::abs(item->transform().lossyScale().y) : 0.0f;
    const float height = sprite && scale > 0.0f ? sprite->bounds().size().y / scale : 0.0f;
    return height > 0.0f && std::isfinite(height) ? wanted / height : kPictureRestScale;
}

qe::Routine SceneTwo::DelayStartEffect(float _Timer, glm::vec3 _Pos) {
    co_await qe::Seconds(_Timer);
    qe::GameObject* effect = m_EffectItem.get();
    if (!effect) co_return;
    qe::GameObject* clone = qe::Instantiate(effect, &transform());
    if (!clone) co_return;
    clone->transform().SetPosition(_Pos);
    clone->SetActive(true);
}

// ---- the picture and the word --------------------------------------------------------------------

void SceneTwo::OnItemStart(EffectInfo info) {
    if (info.name != Name::MOVE_n_SCALE) return;
    if (SoundInScene* sounds = SoundInScene::Instance())
        if (qe::GameObject* main = m_gMainChar.get()) {
            const float sound =
                GrownUps::Settings().letterSounds ? sounds->PlayLetterSound(main->name(), main) : 0.0f;
            if (sound > 0.0f)
                StartCoroutine(SayWordAfter(sound + kWordAfterSoundSeconds));
            else
                sounds->PlayVocabulary(m_SoundVocabulary, main);
        }
    if (qe::GameObject* text = m_gTextVocabulary.get())
        if (!text->GetComponent<SpriteEffect>()) text->AddComponent<SpriteEffect>();
    PlayNamed("Rainbow-Rolls-2");
}

qe::Routine SceneTwo::SayWordAfter(float delaySeconds) {
    co_await qe::Seconds(delaySeconds);
    if (SoundInScene* sounds = SoundInScene::Instance())
        if (qe::GameObject* main = m_gMainChar.get()) sounds->PlayVocabulary(m_SoundVocabulary, main);
}

void SceneTwo::OnItemFinish(EffectInfo info) {
    if (info.name == Name::MOVE_n_SCALE) LayOutWord();
}

void SceneTwo::LayOutWord() {
    qe::GameObject* item = m_gItem.get();
    SetItemSortingOrder(item, 1);
    if (SpriteEffect* effect = EffectOf(item))
        if (qe::GameObject* halo = effect->m_gHalo.get())
            if (auto* sprite = halo->GetComponent<qe::SpriteRenderer>()) sprite->SetSortingOrder(0);

    qe::GameObject* textObject = m_gTextVocabulary.get();
    CharacterDragAnimation* drag = MainDrag();
    qe::GameObject* frame = drag ? drag->m_CharFrame.get() : nullptr;
    if (textObject) {
        textObject->SetActive(true);
        qe::TextRenderer* text = TextOf();
        const float width =
            text ? text->preferredWidth() * std::abs(textObject->transform().lossyScale().x) : 0.0f;
        const float fontSize =
            text ? text->fontSize() * std::abs(textObject->transform().lossyScale().x) : 0.0f;
        // The frame's drawing, measured from its position: its pivot is its canvas's, not its edge.
        float frameRight = 0.0f;
        if (frame) {
            frame->transform().SetLocalScale(glm::vec3(0.25f));
            if (auto* sprite = frame->GetComponent<qe::SpriteRenderer>())
                frameRight = sprite->bounds().max().x - frame->transform().position().x;
        }
        VocabularyLayout::Placement place =
            VocabularyLayout::Place(textObject->transform().position(), width, fontSize, frameRight,
                                    VocabularyLayout::OffsetsFor(text ? text->text() : "", p_Alphabet));
        if (frame) frame->transform().SetPosition(place.frame);
        textObject->transform().SetPosition(place.text);
    }
    if (!drag) return;
    if (qe::SkeletonAnimation* skeleton = drag->p_skeAnim.get()) {
        skeleton->gameObject()->SetActive(false);
        if (auto* sprite = drag->gameObject()->GetComponent<qe::SpriteRenderer>()) sprite->SetEnabled(true);
    }
    // A letter placed in phase one is no longer judged when let go; here it is loose again, and one
    // let go off the screen must come back rather than be lost.
    const bool judgeAgain = drag->isEnd() && !m_judging;
    drag->Reset();
    drag->transform().SetLocalScale(glm::vec3(0.5f));
    // A reset leaves a piece clear, waiting for its frame to show it; here the letter stands in its
    // word for the whole greeting, so the child sees it there before it jumps away to be dragged home.
    qe::SpriteRenderer* letterSprite = drag->m_spriteRenderer.get();
    if (!letterSprite) letterSprite = drag->gameObject()->GetComponent<qe::SpriteRenderer>();
    if (auto* sprite = letterSprite) {
        qe::Color c = sprite->color();
        c.a = 1.0f;
        sprite->SetColor(c);
    }
    if (judgeAgain) {
        m_judging = true;
        qe::Ref<CharacterAnim> ref = drag;
        drag->MouseUp.connect(this, [ref] {
            if (CharacterAnim* m = ref.get(); m && m->state() == CharacterAnim::State::DRAGnDROP)
                m->IsMouseUp();
        });
    }
    if (SpriteEffect* effect = EffectOf(textObject)) effect->PlayOneTimesElac(3.5f, 1.0f, 2.0f);
    if (SpriteEffect* effect = EffectOf(frame)) effect->PlayOneTimesElac(0.3f, 1.0f, 2.0f);
}

void SceneTwo::SetItemSortingOrder(qe::GameObject* item, int32_t sortingOrder) {
    if (!item) return;
    if (auto* sprite = item->GetComponent<qe::SpriteRenderer>()) sprite->SetSortingOrder(sortingOrder);
    if (auto* mesh = item->GetComponent<qe::MeshRenderer>()) mesh->SetSortingOrder(sortingOrder);
}

// ---- the story -----------------------------------------------------------------------------------

void SceneTwo::ShowSTB() {
    if (SceneTwo* two = Instance()) two->StartCoroutine(two->DelayPlayVideo(0.0f));
}

qe::Routine SceneTwo::DelayPlayVideo(float delayTime) {
    // One story per lesson: a second start (the letter's pulse again, a scene binding) plays nothing.
    if (m_storyStarted) co_return;
    m_storyStarted = true;
    co_await qe::Seconds(delayTime);
    qe::GameObject* story = m_Story.get();
    qe::SkeletonAnimation* skeleton = story ? story->GetComponent<qe::SkeletonAnimation>() : nullptr;
    if (!skeleton && story) skeleton = story->GetComponentInChildren<qe::SkeletonAnimation>(true);
    if (!skeleton) {
        // Nothing to watch, but the child has finished the word: the lesson still ends.
        qe::Log::Error("SceneTwo: the story of variant " + std::to_string(m_nRandom) + " of " +
                       gameObject()->name() + " has no animation; the lesson ends without it");
        OnStoryEnd();
        co_return;
    }
    story->SetActive(true);
    skeleton->AnimationState().Complete.connect(this, [this](qe::TrackEntry*) { OnStoryEnd(); });
    skeleton->AnimationState().Event.connect(
        this, [this](qe::TrackEntry*, const qe::EventData& e) { OnStoryEvent(e.name); });
    Show(m_gItem.get(), false);
    Show(m_gMainChar.get(), false);
    Show(m_gTextVocabulary.get(), false);
    if (EffectTextClickScreenManager* taps = TapEffects()) {
        // The bursts say the story's word unless the scene gave them a text of their own.
        if (taps->p_Text.empty()) taps->p_Text = m_ItemName;
        taps->p_IsActive = true;
    }
}

void SceneTwo::OnStoryEvent(const std::string& name) {
    qe::GameObject* story = m_Story.get();
    if (name == "Sound") {
        if (m_nRandom < 0 || m_nRandom >= static_cast<int>(m_listVoice.size())) return;
        if (SoundInScene* sounds = SoundInScene::Instance())
            sounds->PlayVoice(m_listVoice[static_cast<size_t>(m_nRandom)], gameObject());
    } else if (name == "Text") {
        if (!story || story->transform().childCount() == 0) return;
        qe::Transform* first = story->transform().GetChild(0);
        first->gameObject()->SetActive(true);
        first->SetLocalScale(glm::vec3(0.0f));
        // One flash: the curve's default count of flashes is fractional and would leave the caption
        // stopped short of its size.
        qe::DOScale(*first, glm::vec3(3.0f), 0.5f).SetEase(qe::Ease::InOutFlash, 1.0f);
    }
}

void SceneTwo::OnStoryEnd() {
    if (!OnEnd.empty()) OnEnd.raise();
    if (qe::GameObject* story = m_Story.get())
        if (auto* audio = story->GetComponent<AudioController>()) audio->StopAll();
    if (UIControllerABC* ui = UIControllerABC::Instance()) ui->ShowUIEndGame(true);
}

EffectTextClickScreenManager* SceneTwo::TapEffects() {
    if (EffectTextClickScreenManager* taps = m_EffectClick.get()) return taps;
    // The tap effects belong to the lesson scene, which a lesson template cannot point into.
    for (qe::GameObject* root : qe::Engine::Current().RootObjects())
        if (auto* taps = root->GetComponentInChildren<EffectTextClickScreenManager>(true)) {
            m_EffectClick = taps;
            return taps;
        }
    return nullptr;
}

// ---- idle runs -----------------------------------------------------------------------------------

void SceneTwo::Update() {
    if (!m_isRunFreeTouch) return;
    if (qe::Input::GetMouseButton(0)) {
        m_fCountTimeFreeTouch = 0.0f;
    } else if (m_fCountTimeFreeTouch > kFreeTouchSeconds) {
        m_fCountTimeFreeTouch = 0.0f;
        const glm::vec3 target = ArrayFreeMove[static_cast<size_t>(qe::Random::Range(0, 8))];
        if (CharacterDragAnimation* drag = MainDrag()) drag->RunFreeTouch(target);
    } else {
        m_fCountTimeFreeTouch += qe::Time::deltaTime();
    }
}

// ---- parts ---------------------------------------------------------------------------------------

CharacterAnim* SceneTwo::MainChar() const {
    qe::GameObject* main = m_gMainChar.get();
    return main ? main->GetComponent<CharacterAnim>() : nullptr;
}

CharacterDragAnimation* SceneTwo::MainDrag() const {
    return dynamic_cast<CharacterDragAnimation*>(MainChar());
}

qe::TextRenderer* SceneTwo::TextOf() const {
    qe::GameObject* text = m_gTextVocabulary.get();
    return text ? text->GetComponent<qe::TextRenderer>() : nullptr;
}

void SceneTwo::OnDestroy() {
    ClearInstance(this);
}
