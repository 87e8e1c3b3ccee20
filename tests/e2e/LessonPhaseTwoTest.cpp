// Every letter's whole lesson over the real assets, played by the pointer alone: the pieces dragged
// into their frames, three taps on the egg, the letter dragged into its word, and the story watched
// to the end-of-lesson panel. Each letter is played twice on one profile, so both of its words are
// seen; each letter is a case of its own, so the alphabet runs in parallel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScreenShapeFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/frame/CItemName.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/lesson/CharacterDragAnimation.h"
#include "game/lesson/EggCtrl.h"
#include "game/lesson/SceneOne.h"
#include "game/lesson/SceneTwo.h"
#include "game/ui/UIControllerABC.h"

namespace {

using qe::GameObject;

class LessonPhaseTwoTest : public qe::test::ScreenShapeTest, public ::testing::WithParamInterface<int> {
  protected:
    qe::EngineOptions Options() override {
        qe::EngineOptions o = ScreenShapeTest::Options();
        o.seed = seed_;
        return o;
    }
    // A fresh game started in the lesson of `letter`, as --letter does; the profile stays.
    // QUIBO_LESSON_SHOTS=DIR keeps phase two's frames for looking at (QUIBO_LESSON_SCREEN=0..3 picks
    // the screen shape); the run is the same without them.
    void StartLesson(int letter, int play) {
        seed_ = 9000 + static_cast<uint64_t>(letter) * 2 + static_cast<uint64_t>(play);
        const char* screen = std::getenv("QUIBO_LESSON_SCREEN");
        int shape = screen ? std::atoi(screen) : 0;
        StartOn(qe::test::kScreenShapes[shape >= 0 && shape < 4 ? shape : 0]);
        const char* shots = std::getenv("QUIBO_LESSON_SHOTS");
        shotPrefix_ = shots ? std::string(shots) + "/" + static_cast<char>('A' + letter) +
                                  std::to_string(play + 1) + "-"
                            : "";
        shotFrame_ = 0;
        SaveScene::Scene() = letter;
        SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(letter);
        ASSERT_TRUE(engine().LoadScene("QuiboABC_Gameplay")) << log_.text();
    }
    qe::PointerDriver& Pointer() { return engine().GetSystem<qe::InputSystem>()->driver(); }
    static glm::vec2 Screen(const glm::vec3& world) {
        glm::vec3 s = qe::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Tick();
            if (shooting_ && ++shotFrame_ % shotEvery_ == 0) Shot("f" + std::to_string(shotFrame_));
        }
        return done();
    }
    // The frame drawn next, kept as `step`.png when frames are kept.
    void Shot(const std::string& step) {
        if (shotPrefix_.empty()) return;
        engine().GetSystem<qe::RenderSystem>()->RequestScreenshot(shotPrefix_ + step + ".png");
        Tick();
    }
    static bool Loose(const CharacterAnim* piece) {
        auto* drag = dynamic_cast<const CharacterDragAnimation*>(piece);
        return drag && drag->m_isPlay && piece->state() == CharacterAnim::State::DRAGnDROP;
    }
    // Where the piece sits when it is home: over its frame, lifted by half its height.
    static glm::vec3 HomeOverFrame(CharacterAnim& piece) {
        GameObject* frame = piece.m_CharFrame.get();
        auto* sprite = piece.gameObject()->GetComponent<qe::SpriteRenderer>();
        float h =
            sprite && sprite->sprite() ? sprite->sprite()->size().y * piece.transform().localScale().y : 0.0f;
        return frame->transform().position() + glm::vec3(0, h / 2, 0);
    }
    // Where the letter takes its frame in the word: its touch area over the frame's drop target (the
    // frame's outline is drawn at a quarter size there, and its target sits low in it).
    static glm::vec3 OverDropTarget(CharacterAnim& piece) {
        auto* frameBox = piece.m_CharFrame->GetComponent<qe::BoxCollider2D>();
        auto* box = piece.gameObject()->GetComponent<qe::BoxCollider2D>();
        // Upright, as a finger holds it.
        glm::vec2 offset = box->offset * glm::vec2(piece.transform().lossyScale());
        glm::vec3 c = frameBox->bounds().center;
        return {c.x - offset.x, c.y - offset.y, 0.0f};
    }
    // The point of the piece's touch area nearest its middle that no other piece's area covers.
    static glm::vec3 GripPoint(const std::vector<qe::Ref<CharacterAnim>>& pieces, CharacterAnim& piece) {
        auto* box = piece.gameObject()->GetComponent<qe::BoxCollider2D>();
        qe::Bounds mine = box->bounds();
        glm::vec3 best = piece.transform().position();
        float bestDistance = -1.0f;
        constexpr int kSteps = 12;
        for (int i = 1; i < kSteps; ++i)
            for (int j = 1; j < kSteps; ++j) {
                glm::vec3 p = mine.min() + (mine.max() - mine.min()) * glm::vec3(i, j, 0) / float(kSteps);
                p.z = 0;
                bool covered = !box->OverlapPoint(glm::vec2(p));
                for (auto& other : pieces)
                    if (other.get() != &piece && other->gameObject()->activeInHierarchy())
                        if (auto* b = other->gameObject()->GetComponent<qe::BoxCollider2D>())
                            covered |= b->OverlapPoint(glm::vec2(p));
                float d = glm::length(glm::vec2(p - mine.center));
                if (!covered && (bestDistance < 0 || d < bestDistance)) best = p, bestDistance = d;
            }
        return best;
    }
    // One drag of the piece into its frame; true when it locked in.
    bool DragHome(const std::vector<qe::Ref<CharacterAnim>>& pieces, CharacterAnim& piece,
                  bool intoWord = false) {
        RunUntil([&] { return Loose(&piece); }, 3.0);
        glm::vec2 from = Screen(GripPoint(pieces, piece));
        glm::vec2 to = Screen(intoWord ? OverDropTarget(piece) : HomeOverFrame(piece));
        Pointer().MoveTo(from, 1);
        Pointer().Down(from);
        Pointer().MoveTo(to, 12);
        Pointer().Wait(2);
        Pointer().Up();
        shotEvery_ = intoWord ? 3 : 15;  // the drag into the word is short
        RunUntil([&] { return Pointer().idle(); }, 2.0);
        shotEvery_ = 15;
        return RunUntil([&] { return piece.state() == CharacterAnim::State::END; }, 0.5);
    }
    // A child's second try when a drag did not lock the piece in.
    bool DragHomeTwice(const std::vector<qe::Ref<CharacterAnim>>& pieces, CharacterAnim& piece,
                       bool intoWord = false) {
        return DragHome(pieces, piece, intoWord) || DragHome(pieces, piece, intoWord);
    }

    // The whole lesson of `letter`, its `play`-th time on this profile; the word it showed.
    std::string PlayLesson(int letter, int play) {
        const std::string name(1, static_cast<char>('A' + letter));
        StartLesson(letter, play);
        if (HasFatalFailure()) return "";
        if (!RunUntil([] { return SceneOne::Instance() != nullptr; }, 2.0)) return Fail("no phase one");
        SceneOne& one = *SceneOne::Instance();
        // Phase two asks for these by name; one missing from the scene's list would play nothing.
        for (const char* sound : {"Egg-Shell-Break", "Boost-Excited", "Zoom-Out-02", "Rainbow-Rolls-2"})
            EXPECT_NE(AudioManager::Instance()->GetAudioClip(sound), nullptr) << sound;
        if (!RunUntil(
                [&] {
                    for (auto& p : one.m_listChar)
                        if (!Loose(p.get())) return false;
                    return !one.m_listChar.empty();
                },
                15.0))
            return Fail("the pieces never became draggable");
        for (auto& ref : one.m_listChar)
            if (!DragHomeTwice(one.m_listChar, *ref))
                return Fail("piece " + ref->gameObject()->name() + " stayed out");
        if (!RunUntil([] { return SceneTwo::Instance() != nullptr; }, 0.7 * one.m_listChar.size() + 4.0))
            return Fail("phase two never started");

        SceneTwo& two = *SceneTwo::Instance();
        shooting_ = !shotPrefix_.empty();
        EXPECT_EQ(two.variant(), play % 2) << "the words alternate, the first one first";
        EXPECT_EQ(static_cast<int>(two.p_Alphabet), letter);
        auto* main = two.m_gMainChar ? two.m_gMainChar->GetComponent<CharacterAnim>() : nullptr;
        if (!main) return Fail("no main letter");
        if (!RunUntil(
                [&] {
                    EggCtrl* egg = two.eggCtrl();
                    return egg && egg->EnableInput() && egg->transform().localPosition().y == EggCtrl::kDropY;
                },
                8.0))
            return Fail("the egg never landed");
        EggCtrl& egg = *two.eggCtrl();
        Shot("landed");
        for (int tap = 0; tap < 3; ++tap) {
            Pointer().Tap(Screen(egg.transform().position()));
            RunUntil([&] { return Pointer().idle(); }, 1.0);
            RunUntil([] { return false; }, 0.4);
            Shot("tap" + std::to_string(tap + 1));
        }
        if (egg.EnableInput()) return Fail("three taps did not break the egg");
        if (!RunUntil([&] { return Loose(main); }, 15.0))
            return Fail("the letter never jumped away from its word");
        Shot("loose");
        std::vector<qe::Ref<CharacterAnim>> alone{main};
        if (!DragHomeTwice(alone, *main, true)) return Fail("the letter did not go into its word");
        Shot("placed");
        UIControllerABC* ui = UIControllerABC::Instance();
        if (!ui || !ui->m_gUIEndGame) return Fail("no end-of-lesson panel in the scene");
        if (!RunUntil([&] { return two.story() && two.story()->activeSelf(); }, 5.0)) return Fail("no story");
        if (!RunUntil([&] { return ui->m_gUIEndGame->activeSelf(); }, 15.0))
            return Fail("the story never ended");
        Shot("end");
        shooting_ = false;
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << name << ": " << log_.text();
        return two.ItemName();
    }
    std::string Fail(const std::string& why) {
        ADD_FAILURE() << why << "\n" << log_.text();
        return "";
    }

    uint64_t seed_ = 9000;
    std::string shotPrefix_;
    bool shooting_ = false;
    int shotFrame_ = 0;
    int shotEvery_ = 15;
};

TEST_P(LessonPhaseTwoTest, TheWholeLessonPlaysToItsEndPanelWithBothWordsInTurn) {
    const int letter = GetParam();
    std::vector<std::string> words;
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE("play " + std::to_string(play + 1));
        words.push_back(PlayLesson(letter, play));
        if (HasFailure()) return;
    }
    EXPECT_NE(words[0], words[1]) << "the second lesson shows the letter's other word";
    for (const std::string& word : words) {
        ASSERT_FALSE(word.empty());
        EXPECT_EQ(word[0], 'A' + letter) << word;
    }
}

INSTANTIATE_TEST_SUITE_P(Letters, LessonPhaseTwoTest, ::testing::Range(0, 26),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(1, static_cast<char>('A' + info.param));
                         });

}  // namespace
