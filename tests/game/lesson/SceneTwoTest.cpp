// Phase two on the virtual clock. Most cases build the phase on its own (a letter with its frame, an
// egg whose shell lasts 2.2 s, so the picture is still in the air when it hatches, two pictures, two
// stories whose animation says "Sound" then "Text", the word in Andika); the whole lesson case plays
// phase one first through the lesson controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LessonFixture.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/detail/Font.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/SkeletonJson.h"
#include "engine/tween/DOTween.h"
#include "game/base/CItemName.h"
#include "game/config/GameProfileABC.h"
#include "game/effects/SpriteEffect.h"
#include "game/lesson/EffectTextClickScreenManager.h"
#include "game/lesson/EggCtrl.h"
#include "game/lesson/VocabularyLayout.h"
#include "game/ui/UIControllerABC.h"

namespace lesson_test {
namespace {

using Dir = SpriteEffect::DIR_EFFECT;
using json = nlohmann::json;

// Equals the duration of the Story animation that Furnish writes as JSON text. The looping test
// derives its number of frames from it, so the two have to change together.
constexpr float kStorySeconds = 1.0f;

// What the phase-two object of a test carries.
struct PhaseParts {
    // Goes into p_Alphabet only. The name of the letter piece is a separate argument of MakePhase,
    // so a case that depends on both, such as the nudges for K, sets both to the same letter.
    std::string letter = "C";
    // Each word yields one picture, one story, one vocabulary clip and one voice, all with the
    // same index. An empty list therefore removes the stories as well as the pictures.
    std::vector<std::string> words = {"Cow", "Cupcake"};
    bool egg = true;
    bool pictureNames = true;  // the pictures carry their CItemName
    bool stories = true;
    bool storyCaption = true;  // the stories' first child
    bool loopStory = false;
};

// References are resolved from the root of the tree they stand in. With an empty prefix "Egg/Full"
// stays as it is; inside a whole lesson the prefix "SceneTwo/" makes it "SceneTwo/Egg/Full".
json Ref(const std::string& prefix, const std::string& path) {
    return {{"ref", prefix + path}};
}

// The phase-two tree; `prefix` is its path from the root of the tree it is built in.
json PhaseJson(const PhaseParts& parts, const std::string& prefix) {
    // The items and stories arrays hold references in word order, so one variant number picks the
    // matching picture and story from both.
    json children = json::array(), items = json::array(), stories = json::array();
    if (parts.egg) {
        json cracks = json::array(), crackRefs = json::array();
        // The count comes from EggCtrl, so the list has the length the egg expects even when that
        // constant changes.
        for (int i = 0; i < EggCtrl::kCrackCount; ++i) {
            cracks.push_back({{"name", "Crack" + std::to_string(i)}, {"active", false}});
            crackRefs.push_back(Ref(prefix, "Egg/Crack" + std::to_string(i)));
        }
        json egg = {{"name", "Egg"},
                    {"components",
                     {{{"type", "BoxCollider2D"}, {"m_Size", {300, 400}}},
                      {{"type", "EggCtrl"},
                       {"p_EggFullGO", Ref(prefix, "Egg/Full")},
                       {"p_EggSpine", Ref(prefix, "Egg/Spine")},
                       {"p_EggCrackList", crackRefs},
                       {"p_EggSpineDecorTop", Ref(prefix, "Egg/Spine/Top")},
                       {"p_EggSpineDecorBot", Ref(prefix, "Egg/Spine/Bottom")},
                       {"p_EggSpineCenter", Ref(prefix, "Egg/Spine/Center")}}}},
                    {"children",
                     {{{"name", "Full"}},
                      {{"name", "Spine"},
                       {"components", {{{"type", "SkeletonAnimation"}, {"animationName", "Break"}}}},
                       {"children", {{{"name", "Center"}}, {{"name", "Top"}}, {{"name", "Bottom"}}}}}}}};
        // The cracks become direct children of the egg, beside Full and Spine, because that is
        // where the "Egg/Crack" references collected above point.
        for (auto& c : cracks) egg["children"].push_back(c);
        children.push_back(egg);
    }
    for (size_t i = 0; i < parts.words.size(); ++i) {
        std::string name = "Item" + std::to_string(i);
        json components = {{{"type", "SpriteRenderer"}, {"m_SortingLayerName", "Item"}},
                           {{"type", "SpriteEffect"}, {"m_gHalo", Ref(prefix, name + "/Halo")}}};
        if (parts.pictureNames)
            components.push_back({{"type", "CItemName"},
                                  {"p_ItemName", parts.words[i]},
                                  {"p_SoundName", "Word-" + parts.words[i]}});
        children.push_back(
            {{"name", name},
             {"active", false},
             {"components", components},
             {"children", {{{"name", "Halo"}, {"components", {{{"type", "SpriteRenderer"}}}}}}}});
        items.push_back(Ref(prefix, name));
        // Without stories the pictures are still built and listed; m_listStory then stays an empty
        // array.
        if (!parts.stories) continue;
        json story = {
            {"name", "Story" + std::to_string(i)},
            {"active", false},
            {"components",
             {{{"type", "SkeletonAnimation"}, {"animationName", "Story"}, {"loop", parts.loopStory}}}}};
        // Starts hidden, so the story test can see the "Text" event switch it on.
        if (parts.storyCaption) story["children"] = {{{"name", "Caption"}, {"active", false}}};
        children.push_back(story);
        stories.push_back(Ref(prefix, "Story" + std::to_string(i)));
    }
    // The layout test computes its expected places from these numbers: the text ends at x = 300,
    // its base height is -150 and the font size is 120.
    children.push_back(
        {{"name", "Word"},
         {"transform", {{"position", {300, -150, 0}}}},
         {"components", {{{"type", "TextRenderer"}, {"m_FontSize", 120}, {"m_Alignment", "Right"}}}}});
    // Has to start inactive: the egg test counts the active children of the phase with this name,
    // and an active template would be counted too.
    children.push_back({{"name", "Rest"}, {"active", false}});
    json two = {{"type", "SceneTwo"},
                {"p_Alphabet", parts.letter},
                {"m_listItem", items},
                {"m_listStory", stories},
                {"m_gTextVocabulary", Ref(prefix, "Word")},
                {"m_EffectItem", Ref(prefix, "Rest")}};
    // Without an egg the key is left out altogether, so no reference points at an object that was
    // never built.
    if (parts.egg) two["m_gEgg"] = Ref(prefix, "Egg");
    // The phase starts inactive, which gives the tests time to add sprites, skeletons, clips and
    // the letter before activation sets it going.
    return {{"name", "SceneTwo"}, {"active", false}, {"components", {two}}, {"children", children}};
}

// Plays phase two on the engine and screen of LessonTest. A case usually calls MakePhase, adjusts
// the phase while it is still inactive, activates it and then steps the clock until a condition
// holds. The fixture keeps plain pointers to the phase and its letter, which hold only as long as
// that phase lives, and a count of how often the phase has reported its end.
class SceneTwoTest : public LessonTest {
  protected:
    // LessonTest::Restart calls the virtual SetUp, so the font and these clips are loaded again
    // for every case of a table.
    void SetUp() override {
        LessonTest::SetUp();
        font_ = qe::Font::LoadFile(std::string(QUIBO_SOURCE_ASSETS) + "/Resources/Fonts/Andika-Regular.ttf",
                                   "Andika");
        AudioManager* audio = AudioManager::Instance();
        for (const char* name : {"Egg-Shell-Break", "Boost-Excited", "Rainbow-Rolls-2", "Zoom-Out-02"})
            audio->AddAudioClip(Clip(name));
    }

    // The end panel starts hidden, so that its showing can be observed. Call this after Restart,
    // which tears down the engine that owns these objects.
    UIControllerABC* MakeUi() {
        GameObject* endGame = GameObject::Create("EndGame");
        endGame->SetActive(false);
        auto* ui = GameObject::Create("Ui")->AddComponent<UIControllerABC>();
        ui->m_gUIEndGame = endGame;
        ui->m_gUIInGame = GameObject::Create("InGame");
        return ui;
    }

    // Pictures, skeletons, the font, the clips: what data would name as resources.
    void Furnish(GameObject* phase, const PhaseParts& parts) {
        auto* two = phase->GetComponent<SceneTwo>();
        // Clips are named after the word or its index so that tests can tell by name what is
        // playing. The vocabulary list belongs to the scene's sounds and not to the phase, so it
        // grows with each phase built in the same engine.
        for (size_t i = 0; i < parts.words.size(); ++i) {
            if (GameObject* item = Child(phase, "Item" + std::to_string(i))) {
                item->GetComponent<qe::SpriteRenderer>()->SetSprite(Picture(300, 300, {0.5f, 0.5f}));
                sounds_->m_listVocabulary.push_back(Clip("Word-" + parts.words[i]));
            }
            two->m_listVoice.push_back(Clip("Voice-" + std::to_string(i)));
            // The times in this skeleton carry the story tests: the voice at 0.2 s, the caption at
            // 0.4 s and the end at 1.0 s. The waits and time limits in those tests are chosen
            // around them.
            if (GameObject* story = Child(phase, "Story" + std::to_string(i)))
                story->GetComponent<qe::SkeletonAnimation>()->skeletonDataAsset = Skeleton(
                    R"({"version": 1, "bones": [{"name": "root"}], "events": {"Sound": {}, "Text": {}},
                        "animations": {"Story": {"duration": 1.0, "events": [
                          {"time": 0.2, "name": "Sound"}, {"time": 0.4, "name": "Text"}]}}})");
        }
        if (GameObject* spine = Child(phase, "Egg/Spine"))
            spine->GetComponent<qe::SkeletonAnimation>()->skeletonDataAsset = Skeleton(
                R"({"version": 1, "bones": [{"name": "root"}], "animations": {"Break": {"duration": 2.2}}})");
        if (GameObject* word = Child(phase, "Word")) word->GetComponent<qe::TextRenderer>()->SetFont(font_);
        // Each call adds a listener, so furnish a phase only once or every end would be counted
        // twice.
        two->OnEnd.connect([this] { ++ends_; }).release();
    }
    static std::shared_ptr<qe::SkeletonData> Skeleton(const char* text) {
        // The resolver answers null for every name. That is enough here, since the texts given to
        // it hold only bones, events and animations.
        qe::SkeletonJson reader("scene two test", [](const std::string&) { return nullptr; });
        return reader.ReadText(text, "Test");
    }
    // The object at `path` ("Egg/Spine") below `root`, or null.
    static GameObject* Child(GameObject* root, const std::string& path) {
        qe::Transform* t = &root->transform();
        size_t from = 0;
        // Takes one path segment per round. For "Egg/Spine" the first round finds "Egg" and sets
        // from to 4; the second finds no slash, takes "Spine" up to 9 and sets from to 10, past
        // the end. A segment that is not found makes t null, which ends the walk with a null
        // result.
        while (t && from <= path.size()) {
            size_t slash = path.find('/', from);
            if (slash == std::string::npos) slash = path.size();
            t = t->Find(std::string_view(path).substr(from, slash - from));
            from = slash + 1;
        }
        return t ? t->gameObject() : nullptr;
    }
    // Hides the function of the same name in LessonTest, which is not virtual. The pointers are
    // cleared because the objects behind them went with the old engine, and ends_ so that each
    // case counts from zero.
    void Restart() {
        LessonTest::Restart();
        phase_ = nullptr;
        main_ = nullptr;
        ends_ = 0;
    }
    // Furnish names the voices by word index, so the variant number alone gives the name of the
    // expected clip.
    std::string Voice() const { return "Voice-" + std::to_string(Two()->variant()); }
    static bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b) < 0.01f; }

    // The phase on its own, with a letter named `main` that has just been placed in its frame, as
    // phase one leaves it. Nothing is activated yet.
    GameObject* MakePhase(const PhaseParts& parts = {}, const std::string& main = "C",
                          float letterBox = kPieceSide) {
        // The phase is the root of its own tree here, hence the empty prefix.
        phase_ = qe::Instantiate(qe::Prefab::FromJson(PhaseJson(parts, ""), "SceneTwo", "scene two test"));
        Furnish(phase_, parts);
        // Made awake outside the phase and moved in, as the lesson controller moves phase one's pieces.
        GameObject* frame = GameObject::Create(main + "_Frame");
        frame->transform().SetPosition({200, -300, 0});
        frame->AddComponent<qe::SpriteRenderer>()->SetSprite(
            Picture(2 * kPieceSide, 2 * kPieceSide, {0.5f, 0.0f}));
        frame->AddComponent<qe::BoxCollider2D>()->isTrigger = true;
        frame->AddComponent<SpriteEffect>();
        GameObject* letter = GameObject::Create(main);
        auto* sprite = letter->AddComponent<qe::SpriteRenderer>();
        sprite->SetSprite(Picture(kPieceSide, kPieceSide, {0.5f, 0.5f}));
        sprite->SetSortingLayerName("Piece_Idle");
        letter->AddComponent<qe::BoxCollider2D>()->size = {letterBox, letterBox};
        letter->AddComponent<SpriteEffect>();
        auto* drag = letter->AddComponent<CharacterDragAnimation>();
        drag->m_CharFrame = frame;
        drag->m_isMainChar = true;
        drag->m_state = CharacterAnim::State::END;
        sprite->SetColor(qe::Color::white());
        // 50 units above the frame's position, which is exactly what LockedPlace gives for this
        // frame: (200, -300) becomes (200, -250). The letter thus starts where a drag in phase one
        // would have locked it.
        letter->transform().SetPosition({200, -250, 0});
        // The layout test later expects the frame to be active, which only means something if it
        // is hidden here.
        frame->SetActive(false);
        letter->transform().SetParent(&phase_->transform(), true);
        frame->transform().SetParent(&phase_->transform(), true);
        auto* two = phase_->GetComponent<SceneTwo>();
        // The letter is handed over in two forms, as the main object and as a component in the
        // list of pieces, and both have to name the same object.
        two->m_gMainChar = letter;
        two->m_listChar.push_back(drag);
        main_ = drag;
        return phase_;
    }
    SceneTwo* Two() const { return phase_ ? phase_->GetComponent<SceneTwo>() : nullptr; }
    // The picture of a variant, wherever the egg has put it.
    GameObject* Item(int i) const {
        // Null when there is no phase or the index is outside the list, as with a phase built
        // without words.
        return Two() && i < static_cast<int>(Two()->m_listItem.size()) ? Two()->m_listItem[i].get() : nullptr;
    }

    // The egg has landed and takes taps.
    bool EggReady() const {
        // An exact comparison: the drop has to end on kDropY itself. A fall that only came close
        // would let the wait run into its time limit.
        EggCtrl* egg = Two() ? Two()->eggCtrl() : nullptr;
        return egg && egg->EnableInput() && egg->transform().localPosition().y == EggCtrl::kDropY;
    }
    // Needs an egg that is already in play, so wait for EggReady first. The egg's position is read
    // anew for each tap, and half a second passes after each one, the last included, so the caller
    // resumes half a second after the final tap.
    void TapEgg(int taps = 3) {
        for (int i = 0; i < taps; ++i) {
            pointer().Tap(Screen(Two()->eggCtrl()->transform().position()));
            RunUntil([this] { return pointer().idle(); }, 2.0);
            RunFor(0.5);
        }
    }
    // Both conditions are needed, the same pair AllDraggable asks of phase one's pieces. main_ has
    // to be set before this is called.
    bool LetterLoose() const { return main_->m_isPlay && main_->state() == CharacterAnim::State::DRAGnDROP; }
    // Plays the phase from its activation to the letter waiting to be dragged.
    void PlayToTheDrag() {
        // A failed ASSERT in a helper returns from the helper only, and the calling test goes on.
        // If a wait in here times out, later failures in that test may be mere consequences.
        phase_->SetActive(true);
        ASSERT_TRUE(RunUntil([this] { return EggReady(); }, 10.0)) << "the egg drops in";
        TapEgg();
        ASSERT_TRUE(RunUntil([this] { return LetterLoose(); }, 15.0)) << "the letter jumps away";
    }
    // Read from the frame at the moment of the call. The layout moves the frame when the word
    // appears, so ask for this after the letter has jumped and do not keep an earlier value.
    glm::vec3 FrameHome() const { return LockedPlace(main_); }

    std::shared_ptr<qe::Font> font_;
    GameObject* phase_ = nullptr;
    CharacterDragAnimation* main_ = nullptr;
    // How often the phase has fired OnEnd since the last Restart.
    int ends_ = 0;
};

// ---- the variant ---------------------------------------------------------------------------------

TEST_F(SceneTwoTest, EachLetterAlternatesItsTwoWordsFromAFreshProfileStartingWithTheFirst) {
    struct Lesson {
        const char* letter;
        int variant;
    };
    // The main piece is the capital or the small letter, as phase one's set has it: the same letter.
    const Lesson road[] = {{"C", 0}, {"c", 1}, {"M", 0}, {"C", 0}, {"M", 1}, {"m", 0}, {"C", 1}};
    int n = 0;
    // The letters alternate separately and without regard to case: C's visits give 0, 1, 0, 1
    // although M's fall between them, and M's give 0, 1, 0.
    for (const Lesson& lesson : road) {
        SCOPED_TRACE(std::to_string(n++) + ": " + lesson.letter);
        // p_Alphabet stays "C" in the M rows as well; only the piece's name changes. The fourth
        // row shows that the alternation follows the piece: counted by p_Alphabet it would be the
        // fourth visit and give 1, not 0.
        MakePhase({}, lesson.letter);
        Two()->Init();  // the draw, overruled by the profile
        phase_->SetActive(true);
        EXPECT_EQ(Two()->variant(), lesson.variant);
        EXPECT_EQ(Two()->item(), Item(lesson.variant));
        EXPECT_EQ(Two()->story(), Child(phase_, "Story" + std::to_string(lesson.variant)));
        EXPECT_EQ(Two()->ItemName(), lesson.variant == 0 ? "Cow" : "Cupcake");
        EXPECT_EQ(Two()->SoundVocabulary(), lesson.variant == 0 ? "Word-Cow" : "Word-Cupcake");
        EXPECT_EQ(SceneTwo::Instance(), Two());
        qe::Destroy(phase_);
        // The frame lets the destruction take effect before the next phase is made. From here
        // until the next MakePhase phase_ points at a destroyed object, so Two() must not be
        // called in between.
        Tick();
        EXPECT_EQ(SceneTwo::Instance(), nullptr) << "the registration goes with the phase";
    }
}

TEST_F(SceneTwoTest, TheLetterJumpsUpAndLeftBesideAShortWordAndStraightUpBesideALongOne) {
    struct Case {
        const char* word;
        Dir direction;
    };
    // The boundary lies between "Carrot" with six characters and "Cupcake" with seven. The single
    // "C" covers a word that leaves no text at all beside the letter.
    const Case cases[] = {
        {"Carrot", Dir::UPLEFT}, {"Cupcake", Dir::UP}, {"Caterpillar", Dir::UP}, {"C", Dir::UPLEFT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Restart();
        // The profile outlives Restart, so the variant alternates from row to row. Giving the same
        // word twice makes the result independent of which one is drawn.
        MakePhase({.words = {c.word, c.word}});
        phase_->SetActive(true);
        EXPECT_EQ(main_->m_dirMoveEffect, c.direction);
        EXPECT_EQ(Child(phase_, "Word")->GetComponent<qe::TextRenderer>()->text(),
                  std::string(c.word).substr(1));
    }
}

// ---- the word's layout ---------------------------------------------------------------------------

TEST(VocabularyLayoutTest, NudgesApplyOnlyUnderTheirLettersAndOnlyToTheirExactTexts) {
    using L = SceneTwo::Alphabet;
    struct Case {
        const char* text;
        L letter;
        float e, d, f;
    };
    // A row matches only by text and letter together: "ing" is nudged under K but not under A, and
    // "ain" gives different offsets under R and S. "Ing" and "ings" show that neither a change of
    // case nor a longer text that begins the same way is accepted.
    const Case cases[] = {
        {"ing", L::K, 0, -30, -30},
        {"ing", L::A, 0, 0, 0},
        {"angaroo", L::K, 50, 0, 0},
        {"wl", L::O, 10, -30, -30},
        {"eggie", L::V, 20, -15, -15},
        {"ater", L::W, 50, 0, 0},
        {"heep", L::S, -10, 0, 0},
        {"ig", L::P, 0, -20, -20},
        {"iger", L::T, 25, 0, 0},
        {"mas", L::X, 0, -30, -30},
        {"ylophone", L::X, 70, 0, 0},
        {"ebra", L::Z, -10, 0, 0},
        // text and frame x under these letters, but no lowering
        {"ellyfish", L::J, 30, 0, 0},
        {"olf", L::W, 50, 0, 0},
        {"ain", L::R, 0, -25, -25},
        {"ain", L::S, 0, -25, 0},
        {"nkpot", L::I, -65, 0, 0},
        {"ion", L::L, -15, 0, 0},
        // neither: not in the table, other case, or a letter that is never nudged
        {"Ing", L::K, 0, 0, 0},
        {"ings", L::K, 0, 0, 0},
        {"", L::K, 0, 0, 0},
        {"ow", L::C, 0, 0, 0},
        {"ipper", L::M, 0, 0, 0},
    };
    for (const Case& c : cases) {
        VocabularyLayout::Offsets o = VocabularyLayout::OffsetsFor(c.text, c.letter);
        EXPECT_EQ(o.e, c.e) << '"' << c.text << "\" under " << int(c.letter);
        EXPECT_EQ(o.d, c.d) << '"' << c.text << "\" under " << int(c.letter);
        EXPECT_EQ(o.f, c.f) << '"' << c.text << "\" under " << int(c.letter);
    }
}

TEST(VocabularyLayoutTest, TheFramesDrawingEndsOneCapitalBearingBeforeTheTextWhereverItsPivotIs) {
    using L = SceneTwo::Alphabet;
    // The depth of 2 is there to show that both places keep the z they were given.
    const glm::vec3 at(300, -150, 2);
    const float W = 240, size = 200, bearing = VocabularyLayout::kCapitalBearingEm * size;
    struct Case {
        const char* text;
        L letter;
        float frameRightOfPivot;  // 50: a pivot in the middle of a 100 wide frame; 100: at its left edge
        glm::vec3 text_at, frame_at;
    };
    // Without a nudge the text goes 10 up, from -150 to -140, and the frame 30 down, to -180. K's
    // nudge for "ing" takes both 60 lower, to -200 and -240. Along x the text starts at 300 - 240
    // = 60, and the frame's right edge stands at 60 less the bearing; a pivot 100 rather than 50
    // from that edge only moves the frame's position 50 further left.
    const Case cases[] = {
        // "ing" under K: the text ends 50 lower, the frame 90 lower, both keep their place along x
        {"ing", L::K, 50, {300, -200, 2}, {300 - W - bearing - 50, -240, 2}},
        {"ing", L::A, 50, {300, -140, 2}, {300 - W - bearing - 50, -180, 2}},
        {"ing", L::A, 100, {300, -140, 2}, {300 - W - bearing - 100, -180, 2}},
        // a long word and a sideways nudge measured for other frames move nothing along x
        {"angaroo", L::K, 50, {300, -140, 2}, {300 - W - bearing - 50, -180, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " under " + std::to_string(int(c.letter)));
        auto place = VocabularyLayout::Place(at, W, size, c.frameRightOfPivot,
                                             VocabularyLayout::OffsetsFor(c.text, c.letter));
        EXPECT_EQ(place.text, c.text_at);
        EXPECT_EQ(place.frame, c.frame_at);
    }
    // The accented text is five bytes but three characters. Dropping the first character has to
    // take both bytes of the capital, or a broken byte would be left at the front.
    EXPECT_EQ(VocabularyLayout::CharacterCount("\xC3\xA9t\xC3\xA9"), 3) << "characters, not bytes";
    EXPECT_EQ(VocabularyLayout::WithoutFirst("\xC3\x89t\xC3\xA9"), "t\xC3\xA9");
    EXPECT_EQ(VocabularyLayout::WithoutFirst(""), "");
}

TEST_F(SceneTwoTest, TheWordIsLaidOutWithTheLettersFrameInFrontOnceThePictureRests) {
    // A fresh profile shows the first word, so the text is "ing". With p_Alphabet set to K this is
    // the nudged case of the layout table, now with a width measured from the real font.
    MakePhase({.letter = "K", .words = {"King", "Kite"}}, "K");
    phase_->SetActive(true);
    GameObject* word = Child(phase_, "Word");
    EXPECT_FALSE(word->activeSelf()) << "the word waits for the picture";
    ASSERT_TRUE(RunUntil([this] { return EggReady(); }, 10.0));
    TapEgg();
    GameObject* frame = FrameOf(main_);
    ASSERT_TRUE(RunUntil([&] { return word->activeSelf(); }, 10.0));
    auto* text = word->GetComponent<qe::TextRenderer>();
    EXPECT_EQ(text->text(), "ing");
    const float W = text->preferredWidth();
    ASSERT_GT(W, 0.0f);
    const float fw = frame->GetComponent<qe::SpriteRenderer>()->bounds().size().x;
    EXPECT_FLOAT_EQ(fw, 100.0f) << "the frame is a quarter of its 400 pixels";
    EXPECT_NEAR(word->transform().position().y, -150 - 50, 1e-3);
    // The frame's pivot is its middle: its drawn right edge stands a capital's bearing before the text.
    EXPECT_NEAR(frame->transform().position().x, 300 - W - VocabularyLayout::kCapitalBearingEm * 120 - fw / 2,
                1e-3);
    EXPECT_NEAR(frame->transform().position().y, -150 - 90, 1e-3);
    EXPECT_TRUE(frame->activeSelf()) << "the frame shows again for the letter";
    EXPECT_EQ(Item(0)->GetComponent<qe::SpriteRenderer>()->sortingOrder(), 1);
    EXPECT_EQ(Item(0)->layer(), qe::LayerMask::NameToLayer("Ignore Raycast"));
    EXPECT_EQ(main_->transform().localScale(), glm::vec3(0.5f));
    // The letter stands in its word, seen, from the word's first frame until the child can drag it.
    auto* letter = main_->gameObject()->GetComponent<qe::SpriteRenderer>();
    float faintest = letter->color().a;
    // RunUntil asks the condition before each frame, so the lowest alpha is gathered over the
    // whole wait. A disabled renderer counts as alpha 0, because hiding the letter would be as bad
    // as fading it.
    ASSERT_TRUE(RunUntil(
        [&] {
            faintest = std::min(faintest, letter->enabled() ? letter->color().a : 0.0f);
            return LetterLoose();
        },
        10.0))
        << "the letter jumps away to be dragged";
    EXPECT_GE(faintest, 0.99f) << "the letter faded while the child was to find it";
}

// ---- the egg -------------------------------------------------------------------------------------

TEST_F(SceneTwoTest, OnlyBsSecondWordSitsBelowTheEggsCentre) {
    struct Case {
        const char* letter;
        int variant;
        glm::vec3 local;
    };
    const Case cases[] = {{"B", 1, {0, -100, 0}}, {"B", 0, {0, 0, 0}}, {"C", 1, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letter) + std::to_string(c.variant));
        Restart();
        // The profile says which word this lesson of the letter shows.
        GameProfileABC::SaveProfileBool(std::string("Story_") + c.letter, c.variant == 1);
        MakePhase({.letter = c.letter, .words = {"Ball", "Bee"}}, c.letter);
        phase_->SetActive(true);
        ASSERT_TRUE(RunUntil([this] { return Two()->eggCtrl() != nullptr; }, 10.0));
        GameObject* item = Item(c.variant);
        EXPECT_TRUE(item->activeSelf());
        EXPECT_EQ(item->transform().parent(),
                  &Child(Two()->eggCtrl()->gameObject(), "Spine/Center")->transform());
        EXPECT_EQ(item->transform().localPosition(), c.local);
    }
}

TEST_F(SceneTwoTest, TheEggDropsFromAboveTheScreenAndItsHatchSendsThePictureUpWithTheRestEffect) {
    MakePhase();
    phase_->SetActive(true);
    EXPECT_FALSE(Child(phase_, "Egg")->activeSelf()) << "the template stays hidden";
    ASSERT_TRUE(RunUntil([this] { return Two()->eggCtrl() != nullptr; }, 10.0));
    EggCtrl* egg = Two()->eggCtrl();
    EXPECT_EQ(egg->transform().parent(), &phase_->transform());
    // The camera has an orthographic size of 768 and looks at the origin, so the screen ends at y
    // = 768.
    EXPECT_GT(egg->transform().position().y, 768.0f) << "it starts above the top of the screen";
    EXPECT_NE(egg->gameObject(), Child(phase_, "Egg"));
    ASSERT_TRUE(RunUntil([this] { return EggReady(); }, 2.0));
    TapEgg();
    GameObject* item = Item(0);
    ASSERT_TRUE(RunUntil([&] { return !egg->gameObject()->activeSelf(); }, 5.0))
        << "the egg goes at the hatch";
    // A child of an inactive object is not active in the hierarchy, so this holds only if the
    // picture left the egg before the egg was switched off.
    EXPECT_TRUE(item->activeInHierarchy());
    EXPECT_EQ(item->transform().parent(), &phase_->transform());
    int rests = 0;
    ASSERT_TRUE(RunUntil([&] { return Near(item->transform().position(), {0, 100, 0}); }, 3.0));
    EXPECT_NEAR(item->transform().localScale().x, 0.35f, 1e-4);
    // The template has the same name but is inactive, so only the effect that was really started
    // is counted.
    for (qe::Transform* t : phase_->transform().children())
        if (t->gameObject()->name() == "Rest" && t->gameObject()->activeSelf()) {
            ++rests;
            EXPECT_TRUE(Near(t->position(), {0, 100, 0}));
        }
    EXPECT_EQ(rests, 1) << "one rest effect where the picture came to rest";
}

TEST_F(SceneTwoTest, APictureGivenAShareOfTheScreenStandsThatTallOverItsWordWhateverItsDrawingsSize) {
    for (float share : {0.28f, 0.1f}) {
        SCOPED_TRACE(share);
        Restart();
        MakePhase();
        Two()->p_ItemRestShare = share;
        phase_->SetActive(true);
        ASSERT_TRUE(RunUntil([this] { return EggReady(); }, 10.0));
        TapEgg();
        GameObject* item = Two()->item();  // the variant the profile's alternation chose
        auto* sprite = item->GetComponent<qe::SpriteRenderer>();
        ASSERT_TRUE(sprite);
        // 2 × 768 = 1536 units of height. A share of 0.28 asks for a picture about 430 units tall,
        // a share of 0.1 for about 154.
        const float shown = 2 * qe::Camera::main()->orthographicSize();
        ASSERT_GT(shown, 1152.0f) << "a screen taller than 16:9, where the picture grows upward";
        // The height alone would not do, since a growing picture may pass through it. The picture
        // must also have left the egg, stand in the middle along x and have no tween running.
        ASSERT_TRUE(RunUntil(
            [&] {
                return item->transform().parent() == &phase_->transform() &&
                       std::abs(item->transform().position().x) < 0.5f && !qe::DOTween::IsTweening(item) &&
                       std::abs(sprite->bounds().size().y - share * shown) < 1.0f;
            },
            8.0));
        // Its foot stands where a 16:9 screen, which shows 1152 units of height, puts it: the middle at
        // 100 with the drawing that much shorter. Its word stands there on every screen.
        const float below = item->transform().position().y - sprite->bounds().min().y;
        // For a share of 0.28 the drawing reaches 215 units below its middle. On a 16:9 screen
        // that would be 215 × 1152 / 1536 = 161, so the foot belongs at 100 - 161 = -61. The
        // middle then stands at about 154, which is why it is expected above 100.
        EXPECT_NEAR(sprite->bounds().min().y, 100.0f - below * 1152.0f / shown, 1.0f);
        EXPECT_GT(item->transform().position().y, 100.0f) << "grown upward from its foot";
    }
}

TEST_F(SceneTwoTest, ALetterWhoseJumpLandsItsBigBoxTurnedAcrossTheFrameStillWaitsForTheChild) {
    // A touch area as big as the letter reaches past the 200 units of the jump once it is turned.
    MakePhase({}, "C", 680.0f);
    PlayToTheDrag();
    // Two more frames give an overlap of the box with the frame the chance to be judged before the
    // state is checked.
    Tick(2);
    EXPECT_EQ(main_->state(), CharacterAnim::State::DRAGnDROP) << "the word does not complete by itself";
    EXPECT_EQ(Two()->state(), SceneTwo::State::THREE);
    DragTo(main_, FrameHome());
    EXPECT_EQ(main_->state(), CharacterAnim::State::END);
}

// ---- idle runs -----------------------------------------------------------------------------------

TEST_F(SceneTwoTest, IdleRunsComeOnlyAfterTenSecondsWithoutThePointerHeld) {
    MakePhase();
    PlayToTheDrag();
    ASSERT_TRUE(Two()->isRunFreeTouch());
    // The counter started at 5 and counts from the jump's end: the first run comes about 5 s later.
    EXPECT_FALSE(main_->isFreeTouch());
    // 4.5 s stays just short of the 5 s that are left, and the wait of 1.5 s that follows covers
    // up to 6 s.
    RunFor(4.5);
    EXPECT_FALSE(main_->isFreeTouch());
    ASSERT_TRUE(RunUntil([this] { return main_->isFreeTouch(); }, 1.5)) << "the first idle run";
    EXPECT_EQ(Two()->countTimeFreeTouch(), 0.0f);
    ASSERT_TRUE(RunUntil([this] { return !main_->isFreeTouch(); }, 6.0));

    // Holding the pointer anywhere keeps the counter at zero and the letter still.
    pointer().Down({20, 20});
    // One frame for the press to arrive, so that the counter is already back at zero when the loop
    // begins to check it.
    Tick();
    // 15 s is well past the ten after which a run would start if holding the pointer did not keep
    // the counter down.
    for (int i = 0; i < 15 * 60; ++i) {
        Tick();
        ASSERT_EQ(Two()->countTimeFreeTouch(), 0.0f) << "frame " << i;
        ASSERT_FALSE(main_->isFreeTouch()) << "frame " << i;
    }
    pointer().Up();
    // 9.9 s and then at most 0.3 s more enclose the ten-second limit from both sides.
    RunFor(9.9);
    EXPECT_FALSE(main_->isFreeTouch());
    ASSERT_TRUE(RunUntil([this] { return main_->isFreeTouch(); }, 0.3)) << "just past ten seconds";
    bool known = false;
    // The targets are compared in two dimensions and exactly: the letter has to take one of them
    // as it stands, without any offset.
    for (const glm::vec3& p : SceneTwo::ArrayFreeMove) known |= glm::vec2(p) == main_->pointInScreen();
    EXPECT_TRUE(known) << "the run goes to one of the idle targets";
}

// ---- the story -----------------------------------------------------------------------------------

TEST_F(SceneTwoTest, TheStorysEventsSpeakItsVoiceAndGrowItsCaptionAndAStoryWithoutOneDoesNothing) {
    for (bool caption : {true, false}) {
        SCOPED_TRACE(caption ? "with caption" : "without caption");
        Restart();
        MakePhase({.storyCaption = caption});
        phase_->SetActive(true);
        // The phase gets one frame of its own before ShowSTB, which is static and so has to reach
        // the phase through its registration.
        Tick();
        SceneTwo::ShowSTB();
        GameObject* story = Two()->story();
        ASSERT_TRUE(RunUntil([&] { return story->activeSelf(); }, 1.0));
        EXPECT_FALSE(main_->gameObject()->activeSelf());
        EXPECT_FALSE(Child(phase_, "Word")->activeSelf());
        ASSERT_TRUE(RunUntil([&] { return Saying(phase_) == Voice(); }, 0.5)) << "the voice at \"Sound\"";
        // The wait above ended at "Sound", 0.2 s into the story. This brings it to about 0.45 s,
        // just past "Text", with the caption still growing. The next half second leads to about
        // 0.95 s, where the caption is full grown but the story has not ended.
        RunFor(0.25);
        if (caption) {
            GameObject* c = Child(story, "Caption");
            EXPECT_TRUE(c->activeSelf());
            EXPECT_LT(c->transform().localScale().x, 3.0f);
            RunFor(0.5);
            EXPECT_NEAR(c->transform().localScale().x, 3.0f, 1e-4);
        }
        EXPECT_EQ(ends_, 0);
        ASSERT_TRUE(RunUntil([this] { return ends_ == 1; }, 1.0));
        // Long enough for two more rounds of the animation, so a story that started over would
        // raise the count.
        RunFor(2.0);
        EXPECT_EQ(ends_, 1) << "a story that plays once ends once";
    }
}

TEST_F(SceneTwoTest, AStoryStartedTwiceStillPlaysOnceAndTheTapBurstsSayItsWord) {
    auto* taps = GameObject::Create("Taps")->AddComponent<EffectTextClickScreenManager>();
    MakePhase();
    phase_->SetActive(true);
    Tick();
    SceneTwo::ShowSTB();
    RunFor(0.3);
    SceneTwo::ShowSTB();
    // The third request to start, after two calls of ShowSTB, this time by running the routine
    // itself. The 3 s that follow leave room for each of them to end, yet a single end is
    // expected.
    Two()->StartCoroutine(Two()->DelayPlayVideo(0.0f));
    EXPECT_TRUE(taps->p_IsActive) << "found in the scene, since a template cannot point there";
    EXPECT_EQ(taps->p_Text, "Cow");
    RunFor(3.0);
    EXPECT_EQ(ends_, 1);
}

TEST_F(SceneTwoTest, ALoopingStoryEndsEachTimeButThePanelShowsOnce) {
    UIControllerABC* ui = MakeUi();
    int shows = 0;
    MakePhase({.loopStory = true});
    phase_->SetActive(true);
    Tick();
    SceneTwo::ShowSTB();
    bool was = false;
    // 3.5 rounds are 210 frames. The ends come about one second apart, and the spare half round
    // takes up any delay before the story starts without reaching a fourth end.
    for (int i = 0; i < static_cast<int>(3.5 * kStorySeconds * 60); ++i) {
        Tick();
        bool now = ui->m_gUIEndGame->activeSelf();
        // Counts changes from hidden to shown, so a panel that simply stays open counts once.
        if (now && !was) ++shows;
        was = now;
    }
    EXPECT_EQ(ends_, 3);
    EXPECT_EQ(shows, 1);
}

// ---- the whole lesson ----------------------------------------------------------------------------

TEST_F(SceneTwoTest, AWholeLessonPlaysFromThePiecesToTheEndPanelByPointerAlone) {
    // The word set, then the pair set, whose capital and small letter both carry the lesson's letter:
    // the small one walks on, the capital fades with the rest, and the letter's second word plays.
    const Option pair = {{"C", 2}, {"c", 2}};
    const std::pair<Option, const char*> lessons[] = {{kCat, "C"}, {pair, "c"}};
    for (const auto& [option, walker] : lessons) {
        SCOPED_TRACE(walker);
        Restart();  // the profile stays
        UIControllerABC* ui = MakeUi();
        int controllerEnds = 0;
        const PhaseParts parts;
        // The lesson's template holds only a bare SceneTwo object. It is replaced before the
        // lesson is instantiated, with the prefix "SceneTwo/" because the references are now
        // resolved from the lesson's root.
        MakeLesson({option}, 2, [&](json& data) {
            for (auto& child : data["children"])
                if (child["name"] == "SceneTwo") child = PhaseJson(parts, "SceneTwo/");
        });
        phase_ = Find("SceneTwo");
        // Has to come before phase one is finished, since finishing it activates phase two, which
        // then needs its pictures and skeletons.
        Furnish(phase_, parts);
        lesson_->GetComponent<GameCharacterController>()->OnEnd.connect([&] { ++controllerEnds; }).release();
        ASSERT_TRUE(RunUntil([this] { return AllDraggable(); }));
        for (auto* p : Pieces()) DragTo(p, LockedPlace(p));
        // An instance appears only when phase two is active, so this marks the change from one
        // phase to the next.
        ASSERT_TRUE(RunUntil([this] { return SceneTwo::Instance() != nullptr; }, 10.0));
        // MakePhase is not used here, so the walking letter is taken from what the lesson
        // controller handed over.
        main_ = dynamic_cast<CharacterDragAnimation*>(Two()->m_gMainChar->GetComponent<CharacterAnim>());
        ASSERT_NE(main_, nullptr);
        EXPECT_EQ(main_->gameObject()->name(), walker);
        // Both lessons count as the letter C in the profile, which Restart keeps. The capital's
        // lesson comes first and shows word 0; the small letter's comes second and shows word 1.
        EXPECT_EQ(Two()->variant(), walker == std::string("C") ? 0 : 1);
        EXPECT_EQ(Two()->state(), SceneTwo::State::TWO);

        ASSERT_TRUE(RunUntil([this] { return Near(Pos(main_), glm::vec3(0)); }, 4.0));
        EXPECT_NEAR(main_->transform().localScale().x, 0.8f, 1e-4) << "the letter in the centre";
        ASSERT_TRUE(RunUntil([this] { return Two()->state() == SceneTwo::State::THREE; }, 0.1));
        for (auto* p : Pieces()) {
            if (p == main_) continue;
            EXPECT_FALSE(p->gameObject()->activeSelf()) << p->gameObject()->name() << " faded away";
        }

        ASSERT_TRUE(RunUntil([this] { return EggReady(); }, 5.0));
        EXPECT_TRUE(Near(Pos(main_), {-400, -200, 0})) << Pos(main_).x << ", " << Pos(main_).y;
        TapEgg();
        ASSERT_TRUE(RunUntil([this] { return LetterLoose(); }, 15.0));
        EXPECT_EQ(Two()->state(), SceneTwo::State::THREE);
        EXPECT_FALSE(ui->m_gUIEndGame->activeSelf());

        // Let go off the screen, the letter placed in phase one is judged again and comes back.
        DragTo(main_, {1500, -900, 0});
        ASSERT_TRUE(RunUntil([this] { return LetterLoose(); }, 5.0));
        EXPECT_LT(std::abs(Pos(main_).x), 1024.0f);
        EXPECT_LT(std::abs(Pos(main_).y), 768.0f);
        EXPECT_FALSE(main_->isFreeTouch()) << "back by its own flight, not an idle run";

        DragTo(main_, FrameHome());
        EXPECT_EQ(main_->state(), CharacterAnim::State::END);
        EXPECT_EQ(Two()->state(), SceneTwo::State::FOUR);
        const std::string word = "Word-" + parts.words[static_cast<size_t>(Two()->variant())];
        ASSERT_TRUE(RunUntil([&] { return Saying(main_->gameObject()) == word; }, 2.0))
            << "the word once more as the letter pulses in it";
        ASSERT_TRUE(RunUntil([this] { return Two()->story()->activeSelf(); }, 4.0));
        ASSERT_TRUE(RunUntil([this] { return Saying(phase_) == Voice(); }, 1.0));
        ASSERT_TRUE(RunUntil([&] { return ui->m_gUIEndGame->activeSelf(); }, 3.0));
        EXPECT_EQ(ends_, 1);
        EXPECT_EQ(controllerEnds, 1);
        // Time for a second end to show up, if the story or the controller were to fire again.
        RunFor(3.0);
        EXPECT_EQ(ends_, 1);
    }
}

// ---- faults --------------------------------------------------------------------------------------

TEST_F(SceneTwoTest, MissingPartsLeaveTheirStepsOutAndTheLessonStillEnds) {
    struct Case {
        const char* what;
        PhaseParts parts;
        bool tapEgg;
    };
    // Each row takes away one part and leaves the other defaults. The row without words is the
    // widest: its phase has no pictures, stories or voices, and still has to get from the egg to
    // the letter and to its end.
    const Case cases[] = {
        {"a picture without its name", {.pictureNames = false}, true},
        {"no egg", {.egg = false}, false},
        {"no pictures", {.words = {}}, true},
        {"no stories", {.stories = false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        MakePhase(c.parts);
        phase_->SetActive(true);
        if (c.tapEgg && c.parts.egg) {
            ASSERT_TRUE(RunUntil([this] { return EggReady(); }, 10.0));
            TapEgg();
        }
        // The same wait serves the row without an egg, where nothing is tapped and the letter has
        // to come loose by itself.
        ASSERT_TRUE(RunUntil([this] { return LetterLoose(); }, 20.0));
        DragTo(main_, FrameHome());
        EXPECT_EQ(main_->state(), CharacterAnim::State::END);
        EXPECT_TRUE(RunUntil([this] { return ends_ == 1; }, 10.0)) << "the lesson ends";
    }
}

TEST_F(SceneTwoTest, ThePhaseDestroyedMidHatchOrMidStoryLeavesNothingRunning) {
    // Each stage stops the phase while something different is under way. The first three go
    // through the egg one step further each; Story skips it by calling ShowSTB directly.
    enum Stage { Landed, Tapped, Rising, Story };
    const std::pair<Stage, const char*> cases[] = {{Landed, "as the egg lands"},
                                                   {Tapped, "between the last tap and the hatch"},
                                                   {Rising, "as the picture rises"},
                                                   {Story, "mid-story"}};
    for (const auto& [stage, when] : cases) {
        SCOPED_TRACE(when);
        Restart();
        UIControllerABC* ui = MakeUi();
        MakePhase();
        phase_->SetActive(true);
        Tick();
        if (stage == Story) {
            SceneTwo::ShowSTB();
            ASSERT_TRUE(RunUntil([this] { return Saying(phase_) == Voice(); }, 1.0));
        } else {
            ASSERT_TRUE(RunUntil([this] { return EggReady(); }, 10.0));
            // TapEgg returns half a second after the last tap, while the shell's animation lasts
            // 2.2 s, so the Tapped stage falls before the hatch.
            if (stage != Landed) TapEgg();
            if (stage == Rising) {
                ASSERT_TRUE(RunUntil([this] { return !Two()->eggCtrl()->gameObject()->activeSelf(); }, 5.0));
            }
        }
        qe::Destroy(phase_);
        Tick();
        // Cleared by hand, since the destroyed phase leaves the pointer unchanged. Two() then
        // answers null.
        phase_ = nullptr;
        RunFor(6.0);  // any routine, listener or tween still pointing into the phase would run now
        EXPECT_EQ(SceneTwo::Instance(), nullptr);
        EXPECT_EQ(ends_, 0);
        EXPECT_FALSE(ui->m_gUIEndGame->activeSelf());
    }
}

}  // namespace
}  // namespace lesson_test
