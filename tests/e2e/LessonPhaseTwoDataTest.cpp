// The packaged lesson templates' phase two: the egg, both variants' pictures, words, stories and
// voices, the word's text and the effects. Phase two finds a missing or wrong part only when a child
// reaches it, as a step that silently does nothing, so this check is where it shows. Each template is
// built from its file under an inactive holder, so nothing in it wakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "TemplateEditFixture.h"
#include "engine/animator/Animator.h"
#include "engine/animator/detail/AnimatorController.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/base/CItemName.h"
#include "game/effects/SpriteEffect.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/lesson/CharacterDragAnimation.h"
#include "game/lesson/EffectTextClickScreenControll.h"
#include "game/lesson/EffectTextClickScreenManager.h"
#include "game/lesson/EggCtrl.h"
#include "game/lesson/GameCharacterController.h"
#include "game/lesson/SceneOne.h"
#include "game/lesson/SceneTwo.h"
#include "game/lesson/ShakingEgg.h"
#include "game/lesson/StoryboardQuiboABC.h"
#include "game/lesson/VocabularyLayout.h"

namespace {

using nlohmann::json;
using qe::GameObject;

// The word layout's nudges: the text (a word without its first letter), the letter it belongs to,
// and the frame's x offset e. The game applies e only under these letters, so each must be one of
// that letter's words, or the nudge would land on nothing.
struct Nudge {
    // The word as the layout sees it once the frame stands in for its first letter, so "Kangaroo"
    // is listed as "angaroo".
    const char* text;
    // Kept apart from the text because the same ending could belong to another letter; 'K' and
    // "angaroo" together give the word that the manifest must hold.
    char letter;
    float e;
};
// A row is matched by exact, case-sensitive text against the manifest's item names less their
// first character. Renaming a word in the manifest therefore means changing its row here too, or
// TheLayoutsNudgedWordsAreTheLettersWords fails.
const Nudge kNudges[] = {
    {"angaroo", 'K', 50}, {"omato", 'T', 50},    {"nkpot", 'I', -65},  {"ellyfish", 'J', 30},
    {"ing", 'K', 0},      {"eaf", 'L', -30},     {"ion", 'L', -15},    {"range", 'O', 10},
    {"wl", 'O', 10},      {"ig", 'P', 0},        {"abbit", 'R', -15},  {"ain", 'R', 0},
    {"heep", 'S', -10},   {"iger", 'T', 25},     {"mbrella", 'U', 30}, {"nicorn", 'U', 0},
    {"ase", 'V', 10},     {"eggie", 'V', 20},    {"ater", 'W', 50},    {"olf", 'W', 50},
    {"mas", 'X', 0},      {"ylophone", 'X', 70}, {"arn", 'Y', 15},     {"oyo", 'Y', 15},
    {"ebra", 'Z', -10},   {"ipper", 'Z', -15},
};
// Multiplies the sprite's own width in CheckWord: a frame sprite 400 units wide takes up 100 units
// in front of the word.
constexpr float kFrameScale = 0.25f;  // the frame's size in front of the word
// Half the width of the 4:3 view in the text's local units. CheckWord measures from a centre at
// zero, so the visible span runs from -1024 to 1024.
constexpr float kHalfWidth4x3 = 1024.0f;

// Goes through unsigned char because tolower is undefined for negative values, which a plain char
// can hold for bytes above 127.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Every part phase two reaches for, as one line per missing or wrong part.
class PhaseTwoCheck {
  public:
    // Both arguments are kept by reference, so they must outlive the check. Inspect builds one and
    // runs it within a single expression, which keeps to that.
    PhaseTwoCheck(const json& entry, const std::set<std::string>& vocabulary)
        : entry_(entry), vocabulary_(vocabulary) {}

    // Collects problems rather than stopping at the first, so one run lists as much as it can
    // about a template. It returns early only where the later checks would have nothing to work
    // on. An empty result means that no problem was found.
    std::vector<std::string> Run(GameObject* root) {
        auto* ctrl = root->GetComponent<GameCharacterController>();
        GameObject* object = ctrl ? ctrl->m_gSceneTwo.get() : nullptr;
        SceneTwo* two = object ? object->GetComponent<SceneTwo>() : nullptr;
        // Fail returns nothing; the comma runs it first and then makes the list, with the new line
        // in it, the value returned.
        if (!two) return Fail("no SceneTwo"), problems_;
        // A wrong letter is noted but does not end the run, since the parts below can still be
        // checked against the manifest entry.
        if (static_cast<int>(two->p_Alphabet) != entry_["index"].get<int>())
            Fail("p_Alphabet is " + std::to_string(static_cast<int>(two->p_Alphabet)));
        CheckEgg(two->m_gEgg.get());
        // The loop below indexes the three lists with 0 and 1, so their sizes must be settled
        // first. The egg is checked before this, so its problems are still reported when a list
        // has the wrong length.
        if (two->m_listItem.size() != 2 || two->m_listStory.size() != 2 || two->m_listVoice.size() != 2)
            return Fail("not two pictures, two stories and two voices"), problems_;
        // The index ties the lists together: picture, story and voice number i must all belong to
        // word i of the manifest entry. Swapping two items in just one list is reported as a
        // mismatch.
        for (size_t i = 0; i < 2; ++i) {
            const json& word = entry_["words"][i];
            // Put in front of each message so that the same fault in the two variants can be told
            // apart, as in "variant 1: its picture has no word".
            std::string at = "variant " + std::to_string(i) + ": ";
            CheckPicture(at, two->m_listItem[i].get(), word);
            CheckStory(at, two->m_listStory[i].get(), word);
            // The voice is compared by clip name with the manifest's story clip, so a voice that
            // exists but belongs to the other variant's story fails as well.
            const auto& voice = two->m_listVoice[i];
            if (!voice || voice->name() != word["storyClip"]["clip"].get<std::string>())
                Fail(at + "its voice is not " + word["storyClip"]["clip"].get<std::string>());
        }
        // Needs the template's root as well as phase two, because the frames that it measures hang
        // on phase one's pieces.
        CheckWord(root, two);
        CheckEffects(two);
        return problems_;
    }

  private:
    void Fail(const std::string& what) { problems_.push_back(what); }

    // The checks that return end the method because the lines after them use the part found
    // missing; the others only add a line and go on.
    void CheckEgg(GameObject* egg) {
        if (!egg) return Fail("no egg (m_gEgg)");
        if (egg->activeSelf()) Fail("the egg is active in the template");
        auto* ctrl = egg->GetComponent<EggCtrl>();
        if (!ctrl) return Fail("the egg has no EggCtrl");
        if (!egg->GetComponent<ShakingEgg>()) Fail("the egg has no ShakingEgg");
        if (!egg->GetComponent<qe::BoxCollider2D>()) Fail("the egg takes no taps (no BoxCollider2D)");
        if (egg->layer() == qe::LayerMask::NameToLayer("Ignore Raycast")) Fail("the egg ignores taps");
        if (!ctrl->p_EggFullGO) Fail("no whole egg (p_EggFullGO)");
        // Extra cracks are accepted and fewer are not. The cracks are still looked at one by one
        // after a short count, so both kinds of problem can appear together.
        if (ctrl->p_EggCrackList.size() < EggCtrl::kCrackCount) Fail("fewer than seven cracks");
        for (const auto& crack : ctrl->p_EggCrackList)
            if (!crack || crack->activeSelf() || !crack->GetComponent<qe::SpriteRenderer>())
                Fail("a crack that is missing, shown or drawn with nothing");
        // An empty decoration list passes; only entries that are listed have to exist and start
        // hidden.
        for (const auto& decor : ctrl->p_EggDecorList)
            if (!decor || decor->activeSelf()) Fail("a decoration that is missing or shown");
        // A missing object leaves the skeleton pointer null too, so one test below covers a
        // missing object, component or skeleton data. Once past it, spine can be used without
        // another check.
        GameObject* spine = ctrl->p_EggSpine.get();
        auto* shell = spine ? spine->GetComponent<qe::SkeletonAnimation>() : nullptr;
        if (!shell || !shell->skeletonDataAsset) return Fail("no shell skeleton (p_EggSpine)");
        // Looked up by the name that the component is set to play, so a misspelt name gives null.
        // That is reported with the same message as an animation that is too short, and one
        // lasting exactly kBreakToJumpSeconds also fails.
        const qe::Animation* breaking = shell->skeletonDataAsset->FindAnimation(shell->animationName);
        // The picture leaves the egg 1.8 s after the break; the egg is hidden when the shell ends.
        if (!breaking || breaking->durationSeconds() <= EggCtrl::kBreakToJumpSeconds)
            Fail("the shell's animation '" + shell->animationName +
                 "' ends before the picture has left the egg");
        // The three holders share one rule, so they are paired with the names used in the message;
        // a missing holder and one placed elsewhere read the same.
        for (auto [name, holder] : {std::pair{"top", ctrl->p_EggSpineDecorTop.get()},
                                    std::pair{"bottom", ctrl->p_EggSpineDecorBot.get()},
                                    std::pair{"centre", ctrl->p_EggSpineCenter.get()}})
            // Under the shell, so what they hold stays unseen until it breaks.
            if (!holder || !holder->transform().IsChildOf(&spine->transform()))
                Fail(std::string("no ") + name + " holder under the shell");
        auto* animator = egg->GetComponent<qe::Animator>();
        if (!animator || !animator->controller()) return Fail("the egg has no animator");
        // FindState gives a negative index for a state that the controller does not have; each
        // missing state gets a line of its own.
        for (const char* state : {"EffectEggfall", "EggWait"})
            if (animator->controller()->FindState(state) < 0)
                Fail(std::string("the egg's animator lacks ") + state);
    }

    // Expects the picture to start hidden, with its word, its sound and its halo already in place.
    // Without a word the method returns early, so the sound and the halo are not reported until
    // the word is mended.
    void CheckPicture(const std::string& at, GameObject* item, const json& word) {
        if (!item) return Fail(at + "no picture");
        if (item->activeSelf()) Fail(at + "its picture is shown in the template");
        auto* sprite = item->GetComponent<qe::SpriteRenderer>();
        if (!sprite || !sprite->sprite()) Fail(at + "its picture draws nothing");
        auto* name = item->GetComponent<CItemName>();
        if (!name || name->p_ItemName.empty()) return Fail(at + "its picture has no word");
        // The word must match the manifest exactly, capitals included, while the sound below is
        // looked up in lower case.
        if (name->p_ItemName != word["itemName"].get<std::string>())
            Fail(at + "its word is " + name->p_ItemName);
        // The set holds lower-case clip names, so the name has to be lowered here as well or a
        // capital would make a present sound look missing.
        if (!vocabulary_.count(Lower(name->p_SoundName)))
            Fail(at + "the lesson's sound table has no '" + name->p_SoundName + "'");
        auto* effect = item->GetComponent<SpriteEffect>();
        if (!effect || !effect->m_gHalo || !effect->m_gHalo->GetComponent<qe::SpriteRenderer>())
            Fail(at + "its picture has no SpriteEffect with a halo");
    }

    // Goes from the skeleton to its events and then to the caption, returning where the next step
    // would have no animation or no child to read.
    void CheckStory(const std::string& at, GameObject* story, const json& word) {
        if (!story) return Fail(at + "no story");
        if (story->activeSelf()) Fail(at + "its story is shown in the template");
        auto* skeleton = story->GetComponent<qe::SkeletonAnimation>();
        // Stays null if the component, its data or the animation is missing. A non-null result
        // thus also proves that skeleton can be read in the next condition.
        const qe::Animation* anim = skeleton && skeleton->skeletonDataAsset
                                        ? skeleton->skeletonDataAsset->FindAnimation("Story")
                                        : nullptr;
        // Two things are needed: the data must contain "Story", and the component must be set to
        // play it.
        if (!anim || skeleton->animationName != "Story")
            return Fail(at + "its story does not play \"Story\"");
        // Gathered as a set because only the presence of the names matters; repeats and order are
        // not checked.
        std::set<std::string> events;
        for (const qe::EventKey& key : anim->events()) events.insert(key.data.name);
        if (!events.count("Sound") || !events.count("Text"))
            Fail(at + "its story lacks a Sound or a Text event");
        // Has to come before GetChild(0), which needs a child to return.
        if (story->transform().childCount() == 0)
            return Fail(at + "its story has no first child for its text");
        // The same object serves two checks: the storyboard must point at exactly this child, and
        // the caption must be found on it or beneath it.
        GameObject* first = story->transform().GetChild(0)->gameObject();
        auto* board = story->GetComponent<StoryboardQuiboABC>();
        if (!board || board->text.get() != first)
            Fail(at + "its story's StoryboardQuiboABC does not place its text");
        auto* text = first->GetComponentInChildren<qe::TextRenderer>(true);
        if (!text || text->text() != word["storyText"].get<std::string>() || !text->font() ||
            text->font()->name().find("Andika") == std::string::npos)
            Fail(at + "its story's first child does not show its caption in Andika");
    }

    // The word under the picture, with the letter's frame in front of it, stays on a 4:3 screen.
    void CheckWord(GameObject* root, SceneTwo* two) {
        // Lays out each word with each possible frame by arithmetic alone, and reports the pairs
        // that would leave the screen.
        GameObject* go = two->m_gTextVocabulary.get();
        auto* text = go ? go->GetComponent<qe::TextRenderer>() : nullptr;
        if (!text || !text->font() || text->font()->name().find("Andika") == std::string::npos)
            return Fail("no vocabulary text in Andika");
        // With right alignment the text ends at its object's x and grows to the left, which is why
        // the width is subtracted from x below.
        if (text->alignment() != qe::TextAlignment::Right)
            Fail("the vocabulary text is not right-aligned, so the frame would not stand in front of it");
        std::vector<qe::SpriteRenderer*> frames = MainFrames(root);
        if (frames.empty()) return Fail("no main letter's frame to lay the word out with");
        const float x = go->transform().localPosition().x;
        // The word rests at its object's scale, its font set smaller by as much.
        const float scale = go->transform().localScale().x;
        for (qe::SpriteRenderer* frame : frames)
            for (const json& word : entry_["words"]) {
                // MainFrames returns only renderers that have a sprite, so the sprite can be read
                // here without a check.
                const float fw = frame->sprite()->size().x * kFrameScale;
                // The frame shows the first letter, so only the rest is measured: "Kangaroo"
                // becomes "angaroo".
                std::string rest = word["itemName"].get<std::string>().substr(1);
                // The width is measured on the template's own text component, so its text is
                // overwritten and keeps the last word tried. Nothing after this may rely on the
                // text that the template came with.
                text->SetText(rest);
                // Brings the width into the same units as x. With x at 300, a scaled width of 500,
                // a bearing of 10 and a frame of 100, the frame starts at 300 - 500 - 10 - 100 =
                // -310, well inside the left edge.
                const float w = text->preferredWidth() * scale;
                // The frame's drawing ends a capital's bearing before the text, whatever its pivot.
                const float frameX =
                    x - w - VocabularyLayout::kCapitalBearingEm * text->fontSize() * scale - fw;
                // The left end is the frame's and the right end is the text's. Touching an edge
                // exactly still passes.
                if (frameX < -kHalfWidth4x3 || x > kHalfWidth4x3)
                    Fail("\"" + word["itemName"].get<std::string>() +
                         "\" with its frame runs off a 4:3 screen (" + std::to_string(frameX) + " to " +
                         std::to_string(x) + ")");
            }
    }

    // The frames of every piece named after the lesson's letter in any option set: whichever of them
    // walks on into phase two, its word fits.
    std::vector<qe::SpriteRenderer*> MainFrames(GameObject* root) {
        std::vector<qe::SpriteRenderer*> frames;
        // If any link to phase one is missing the list stays empty, and CheckWord reports that as
        // having no frame.
        auto* ctrl = root->GetComponent<GameCharacterController>();
        GameObject* one = ctrl ? ctrl->m_gSceneOne.get() : nullptr;
        SceneOne* sceneOne = one ? one->GetComponent<SceneOne>() : nullptr;
        if (!sceneOne) return frames;
        for (const auto& set : sceneOne->m_listOptionCharacter)
            for (const auto& piece : set.m_gListCharacter) {
                // The lists may hold pieces of another type; the cast gives null for those and
                // they are passed over.
                auto* drag = dynamic_cast<CharacterDragAnimation*>(piece.get());
                // Compares the scene name made from the piece's m_CharName, not its object name,
                // with the manifest's. Pieces for the word's other letters are left out.
                if (!drag || SceneCtrlABC::ToName(drag->m_CharName) != entry_["sceneName"] ||
                    !drag->m_CharFrame)
                    continue;
                // A frame that draws nothing is skipped without a message, so it shows up as a
                // problem only if no other frame is left.
                auto* sprite = drag->m_CharFrame->GetComponent<qe::SpriteRenderer>();
                if (sprite && sprite->sprite()) frames.push_back(sprite);
            }
        return frames;
    }

    void CheckEffects(SceneTwo* two) {
        // Missing, already active and lacking particles share one message; the null test comes
        // first so that the others can read the object.
        GameObject* rest = two->m_EffectItem.get();
        if (!rest || rest->activeSelf() || !rest->GetComponent<qe::ParticleSystem>())
            Fail("no hidden rest effect with particles (m_EffectItem)");
        EffectTextClickScreenManager* taps = two->m_EffectClick.get();
        if (!taps) return Fail("no tap effects (m_EffectClick)");
        if (taps->p_IsActive) Fail("the tap effects are on before the story");
        // The story hands its word to the bursts when it starts; a text set here would stand instead.
        if (!taps->p_Text.empty()) Fail("the tap bursts show \"" + taps->p_Text + "\", not the story's word");
        // A missing burst leaves controll null, so the condition below stops before it reads
        // burst.
        GameObject* burst = taps->m_Effect.get();
        auto* controll = burst ? burst->GetComponent<EffectTextClickScreenControll>() : nullptr;
        if (!controll || burst->activeSelf())
            return Fail("no hidden burst template with EffectTextClickScreenControll");
        // An empty list would also pass the two checks that follow, since there is no text to
        // inspect and no colour is needed, so it needs its own line.
        if (controll->m_ListTransText.empty()) Fail("the burst has no texts");
        for (const auto& t : controll->m_ListTransText)
            if (!t || !t->GetComponent<qe::TextRenderer>()) Fail("a burst text without a text renderer");
        // Enough colours that each text of a burst gets its own.
        if (taps->m_ListColor.size() < controll->m_ListTransText.size()) Fail("too few burst colours");
    }

    const json& entry_;
    const std::set<std::string>& vocabulary_;
    // Grows during one Run and is never cleared, so a new PhaseTwoCheck is needed for each
    // template.
    std::vector<std::string> problems_;
};

class LessonPhaseTwoDataTest : public qe::test::TemplateEditTest {
  protected:
    void SetUp() override {
        ManifestTest::SetUp();
        // What SoundInScene.PlayVocabulary finds by name: the clips of the lesson scene's table.
        std::ifstream file(std::string(QUIBO_SOURCE_ASSETS) + "/Scenes/QuiboABC_Gameplay.scene.json");
        // Without the file there is nothing to parse; the assertion ends SetUp here and fails the
        // test.
        ASSERT_TRUE(file);
        json data = json::parse(file);
        for (const json& obj : data["objects"])
            for (const json& c : obj.value("components", json::array()))
                if (c.value("type", "") == "SoundInScene") {
                    // Clips from each SoundInScene in the scene go into one set, so duplicates do
                    // no harm.
                    for (const json& clip : c["m_listVocabulary"]) AddClip(clip, vocabulary_);
                }
    }
    // Keeps the part after the last slash, in lower case: "Words/Kangaroo" is stored as
    // "kangaroo". With no slash, rfind gives npos, adding one wraps to 0 and the whole path is
    // kept. A clip that does not load is left out, so a word using it is reported as having no
    // sound.
    static void AddClip(const json& clip, std::set<std::string>& into) {
        std::string path = clip.value("clip", "");
        if (qe::Resources::Load<qe::AudioClip>(path)) into.insert(Lower(path.substr(path.rfind('/') + 1)));
    }

    // The hook through which the fixture's template tests reach PhaseTwoCheck; the prefab is not
    // needed because the built object is examined instead.
    std::vector<std::string> Inspect(GameObject* root, const qe::Prefab&, const json& entry) override {
        return PhaseTwoCheck(entry, vocabulary_).Run(root);
    }
    std::set<std::string> vocabulary_;
};

TEST_F(LessonPhaseTwoDataTest, EveryLetterHasBothVariantsAndItsEgg) {
    // With an empty table each picture's sound would be reported missing; stopping here points at
    // the scene's table instead of the templates.
    ASSERT_FALSE(vocabulary_.empty());
    ExpectEveryTemplatePasses(":");
}

// An egg cannot hatch an egg: E's pictures are something else.
TEST_F(LessonPhaseTwoDataTest, NoLetterHatchesAnEgg) {
    // Index 4 is E when the letters are in alphabetical order; the assertion that follows confirms
    // this before the words are read.
    const json& e = manifest_["letters"][4];
    ASSERT_EQ(e["letter"], "E");
    EXPECT_NE(e["words"][0]["itemName"], "Egg");
    for (const json& entry : manifest_["letters"])
        for (const json& word : entry["words"]) EXPECT_NE(Lower(word["itemName"]), "egg") << entry["letter"];
}

// Each nudge of the word layout belongs to a word its letter really has.
TEST_F(LessonPhaseTwoDataTest, TheLayoutsNudgedWordsAreTheLettersWords) {
    // Maps a letter to its words without their first character, the same form that kNudges uses.
    std::map<char, std::vector<std::string>> rests;
    for (const json& entry : manifest_["letters"])
        for (const json& word : entry["words"])
            rests[entry["letter"].get<std::string>()[0]].push_back(
                word["itemName"].get<std::string>().substr(1));
    for (const Nudge& n : kNudges) {
        // A letter missing from the manifest gets an empty list here, so its nudges fail the
        // search below rather than being skipped.
        const auto& words = rests[n.letter];
        EXPECT_NE(std::find(words.begin(), words.end(), n.text), words.end())
            << n.letter << n.text << " is not one of " << n.letter << "'s words";
    }
}

// The check itself: a template with one part taken away or wrong is reported, naming it.
TEST_F(LessonPhaseTwoDataTest, ATemplateLackingAPartIsReported) {
    // Returns a reference into the JSON being edited, so that changes made through it land in the
    // template and not in a copy.
    auto two = [](json& t) -> json& { return Child(t, "SceneTwo"); };
    // A row gives a label, the edit and a piece of the message that must appear. Erasing index 6
    // removes the seventh crack. Erasing voice 1 leaves one, so Run returns with "not two
    // pictures, two stories and two voices", which contains the expected "two voices". Rewording a
    // message in PhaseTwoCheck means changing its row.
    ExpectEachEditReported(
        'K',
        {
            {"a shell that ends too soon",
             [&](json& t) {
                 // No animation has this name, so the lookup gives null and takes the same branch
                 // as a shell that is too short.
                 Component(Child(Child(two(t), "Egg"), "Shell"), "SkeletonAnimation")["animationName"] =
                     "Nope";
             },
             "ends before the picture has left the egg"},
            {"six cracks",
             [&](json& t) { Component(Child(two(t), "Egg"), "EggCtrl")["p_EggCrackList"].erase(6); },
             "fewer than seven cracks"},
            {"a picture without its word",
             [&](json& t) { Component(Child(two(t), "Item_1"), "CItemName")["p_ItemName"] = ""; },
             "variant 1: its picture has no word"},
            {"a word whose sound is not in the scene",
             [&](json& t) { Component(Child(two(t), "Item_0"), "CItemName")["p_SoundName"] = "Word-Kettle"; },
             "variant 0: the lesson's sound table has no 'Word-Kettle'"},
            {"a story without its text", [&](json& t) { Child(two(t), "Story_0").erase("children"); },
             "variant 0: its story has no first child"},
            {"one voice", [&](json& t) { Component(two(t), "SceneTwo")["m_listVoice"].erase(1); },
             "two voices"},
            {"a word too wide for the screen",
             [&](json& t) { Component(Child(two(t), "TextVocabulary"), "TextRenderer")["m_FontSize"] = 600; },
             "\"Kangaroo\" with its frame runs off a 4:3 screen"},
            {"tap effects already on",
             [&](json& t) {
                 Component(Child(t, "EffectClick"), "EffectTextClickScreenManager")["p_IsActive"] = true;
             },
             "the tap effects are on before the story"},
        });
}

}  // namespace
