// Phase one of every letter's lesson over the real assets, played as a child plays it: the game is
// started on the letter, and once the pieces have jumped away each one is pressed where it is on
// the screen and dragged into its frame through the engine's pointer input. Every letter must reach
// the start of phase two with all its pieces carried over.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ScreenShapeFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/lesson/CharacterDragAnimation.h"
#include "game/lesson/GameCharacterController.h"
#include "game/lesson/SceneOne.h"
#include "game/lesson/SceneTwo.h"

namespace {

using qe::GameObject;

class LessonPhaseOneTest : public qe::test::ScreenShapeTest {
  protected:
    qe::EngineOptions Options() override {
        qe::EngineOptions o = ScreenShapeTest::Options();
        o.seed = seed_;
        return o;
    }
    // A fresh game on the screen, started in the lesson of `letter` as --letter does. Each letter runs
    // on a seed of its own, so the option sets and jump patterns drawn vary over the alphabet.
    void StartLesson(const qe::test::ScreenShape& screen, int letter) {
        seed_ = 7000 + static_cast<uint64_t>(letter);
        StartOn(screen);
        SaveScene::Scene() = letter;
        SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(letter);
        ASSERT_TRUE(engine().LoadScene("QuiboABC_Gameplay")) << log_.text();
    }
    qe::PointerDriver& Pointer() { return engine().GetSystem<qe::InputSystem>()->driver(); }
    glm::vec2 Screen(const glm::vec3& world) {
        glm::vec3 s = qe::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Runs frames until `done` holds or `seconds` pass; true when it held.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }
    static bool AllDraggable(const SceneOne& one) {
        for (auto& p : one.m_listChar) {
            auto* drag = dynamic_cast<CharacterDragAnimation*>(p.get());
            if (!drag || p->state() != CharacterAnim::State::DRAGnDROP || !drag->m_isPlay) return false;
        }
        return !one.m_listChar.empty();
    }
    // Where the piece sat over its frame before it jumped: its frame's place, lifted by half its height.
    static glm::vec3 HomeOverFrame(CharacterAnim& piece) {
        GameObject* frame = piece.m_CharFrame.get();
        // Upright: a finger on the piece turns it back from wherever its jump left it.
        auto* sprite = piece.gameObject()->GetComponent<qe::SpriteRenderer>();
        float h =
            sprite && sprite->sprite() ? sprite->sprite()->size().y * piece.transform().localScale().y : 0.0f;
        return frame->transform().position() + glm::vec3(0, h / 2, 0);
    }

    // Where a finger takes the piece, in screen pixels: the point of its own box nearest its middle that
    // no box of another piece covers (pieces that jumped close overlap, and a press goes to one of them).
    // A mouse presses whole pixels, so each point is judged where its pixel lands: off 4:3 screens a
    // point that is free may round onto the neighbour's edge.
    glm::vec2 GripPoint(const SceneOne& one, CharacterAnim& piece) {
        auto* box = piece.gameObject()->GetComponent<qe::BoxCollider2D>();
        qe::Bounds mine = box->bounds();
        glm::vec2 best = glm::floor(Screen(piece.transform().position()) + 0.5f);
        float bestDistance = -1.0f;
        constexpr int kSteps = 12;
        for (int i = 1; i < kSteps; ++i)
            for (int j = 1; j < kSteps; ++j) {
                glm::vec3 p = mine.min() + (mine.max() - mine.min()) * glm::vec3(i, j, 0) / float(kSteps);
                glm::vec2 pixel = glm::floor(Screen(glm::vec3(p.x, p.y, 0)) + 0.5f);
                glm::vec2 at(qe::Camera::main()->ScreenToWorldPoint(glm::vec3(pixel, 0)));
                // The box may stand at an angle after the jump: only points inside it count.
                bool covered = !box->OverlapPoint(at);
                for (auto& other : one.m_listChar)
                    if (other.get() != &piece)
                        for (auto* b : other->gameObject()->GetComponents<qe::BoxCollider2D>())
                            covered |= b->OverlapPoint(at);
                float d = glm::length(at - glm::vec2(mine.center));
                if (!covered && (bestDistance < 0 || d < bestDistance)) best = pixel, bestDistance = d;
            }
        return best;
    }

    // One drag of the piece from where it is into its frame; true when it locked in.
    bool DragHome(SceneOne& one, CharacterAnim& piece) {
        auto* drag = dynamic_cast<CharacterDragAnimation*>(&piece);
        // A piece flying home after a wrong drop is taken once it is back.
        RunUntil([&] { return drag->m_isPlay; }, 3.0);
        glm::vec2 from = GripPoint(one, piece);
        // The piece's middle follows the finger from the first move on.
        glm::vec2 to = Screen(HomeOverFrame(piece));
        Pointer().MoveTo(from, 1);
        Pointer().Down(from);
        Pointer().MoveTo(to, 12);
        Pointer().Wait(2);
        Pointer().Up();
        // The finger takes the piece it is put on, never a neighbour lying close by.
        bool taken = false;
        RunUntil(
            [&] {
                taken |= drag->IsTouch();
                return Pointer().idle();
            },
            2.0);
        EXPECT_TRUE(taken) << piece.gameObject()->name() << ": the press went elsewhere";
        return RunUntil([&] { return piece.state() == CharacterAnim::State::END; }, 0.5);
    }

    // Drags each piece into its frame, in list order, as a child would: one more try when a drag did
    // not lock the piece in. Returns the names of pieces that two drags did not lock in.
    std::string DragEveryPieceHome(SceneOne& one) {
        std::string missed;
        for (auto& ref : one.m_listChar) {
            CharacterAnim* piece = ref.get();
            if (!piece) return missed + "?";
            if (DragHome(one, *piece)) continue;
            ++secondTries_;
            if (!DragHome(one, *piece)) missed += piece->gameObject()->name();
        }
        return missed;
    }

    // One letter's phase one from the start of the lesson to the start of phase two.
    void PlayPhaseOne(const qe::test::ScreenShape& screen, int letter) {
        const std::string name = std::string(1, static_cast<char>('A' + letter));
        SCOPED_TRACE(name + " on " + screen.name);
        StartLesson(screen, letter);
        ASSERT_TRUE(RunUntil([] { return SceneOne::Instance() != nullptr; }, 2.0)) << log_.text();
        SceneOne& one = *SceneOne::Instance();
        ASSERT_TRUE(RunUntil([&] { return AllDraggable(one); }, 15.0)) << "the pieces never became draggable";
        std::vector<CharacterAnim*> pieces;
        for (auto& p : one.m_listChar) pieces.push_back(p.get());
        // The pair set starts with the capital and the small letter; the word set does not.
        const bool pair =
            pieces.size() == 2 && pieces[1]->gameObject()->name() == std::string(1, 'a' + letter);
        ++(pair ? pairs_ : words_);

        EXPECT_EQ(DragEveryPieceHome(one), "") << "pieces that did not lock in";
        EXPECT_EQ(one.countDoneDrag(), static_cast<int>(pieces.size()));
        // The final pulses, one after another, then a second's pause.
        ASSERT_TRUE(RunUntil([] { return SceneTwo::Instance() != nullptr; }, 0.7 * pieces.size() + 4.0))
            << "phase two never started";
        SceneTwo& two = *SceneTwo::Instance();
        ASSERT_EQ(two.m_listChar.size(), pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(two.m_listChar[i].get(), pieces[i]) << i;
        ASSERT_NE(two.m_gMainChar.get(), nullptr);
        auto* main = two.m_gMainChar->GetComponent<CharacterAnim>();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(SceneCtrlABC::ToName(main->m_CharName), "QuiboABC_" + name);
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
    }

    uint64_t seed_ = 7000;
    int pairs_ = 0, words_ = 0;
    int secondTries_ = 0;
};

TEST_F(LessonPhaseOneTest, EveryLetterIsAssembledByDraggingOnA4To3Screen) {
    for (int letter = 0; letter < SceneCtrlABC::SCENE_NAME_COUNT; ++letter) {
        PlayPhaseOne(qe::test::kScreenShapes[0], letter);
        if (HasFatalFailure()) return;
    }
    // Both kinds of set were played, so neither kind of row goes untried.
    EXPECT_GT(pairs_, 3);
    EXPECT_GT(words_, 3);
    RecordProperty("second_tries", secondTries_);
}

// The widest and the shortest screens: a five-piece word and a pair still go together.
TEST_F(LessonPhaseOneTest, LongAndShortRowsOnEveryScreenShape) {
    for (const auto& screen : qe::test::kScreenShapes) {
        for (int letter : {16 /* Q: Queen or Qq */, 25 /* Z: Zoo or Zz */}) {
            PlayPhaseOne(screen, letter);
            if (HasFatalFailure()) return;
        }
    }
    RecordProperty("second_tries", secondTries_);
}

}  // namespace
