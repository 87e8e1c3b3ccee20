// Where a child lets go of a piece, over the real lesson templates and through the engine's pointer
// input: a drop a little off its place in any direction still locks the piece in, a drop on the
// neighbour's place in the row is wrong, and one well above its frame does not lock it in.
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
#include "game/lesson/SceneOne.h"

namespace {

using qe::GameObject;
using State = CharacterAnim::State;

// How far off a three-year-old lets go, in world units (0.6 cm on a 10-inch tablet).
constexpr float kChildError = 60.0f;

class LessonDropTest : public qe::test::ScreenShapeTest {
  protected:
    qe::EngineOptions Options() override {
        qe::EngineOptions o = ScreenShapeTest::Options();
        o.seed = seed_;
        return o;
    }
    // A fresh game in the lesson of `letter`, played on until every piece can be dragged.
    void StartLesson(char letter, uint64_t seed) {
        seed_ = seed;
        StartOn(qe::test::kScreenShapes[0]);
        SaveScene::Scene() = letter - 'A';
        SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(letter - 'A');
        ASSERT_TRUE(engine().LoadScene("QuiboABC_Gameplay")) << log_.text();
        ASSERT_TRUE(
            RunUntil([] { return SceneOne::Instance() && AllDraggable(*SceneOne::Instance()); }, 20.0))
            << "the pieces never became draggable";
    }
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
            if (!drag || p->state() != State::DRAGnDROP || !drag->m_isPlay) return false;
        }
        return !one.m_listChar.empty();
    }
    glm::vec2 Screen(const glm::vec3& world) {
        glm::vec3 s = qe::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Where the piece sat over its frame before it jumped, upright: where it belongs.
    static glm::vec3 Place(CharacterAnim& piece) {
        auto* sprite = piece.gameObject()->GetComponent<qe::SpriteRenderer>();
        float h = sprite->sprite()->size().y * piece.transform().localScale().y;
        return piece.m_CharFrame->transform().position() + glm::vec3(0, h / 2, 0);
    }
    // A pixel of the piece's own box that no other piece's box covers, so the press takes this one (a
    // mouse presses whole pixels: the point is judged where its pixel lands).
    glm::vec2 GripPoint(const SceneOne& one, CharacterAnim& piece) {
        auto* box = piece.gameObject()->GetComponent<qe::BoxCollider2D>();
        qe::Bounds mine = box->bounds();
        constexpr int kSteps = 12;
        for (int i = 1; i < kSteps; ++i)
            for (int j = 1; j < kSteps; ++j) {
                glm::vec3 p = mine.min() + (mine.max() - mine.min()) * glm::vec3(i, j, 0) / float(kSteps);
                glm::vec2 pixel = glm::floor(Screen(glm::vec3(p.x, p.y, 0)) + 0.5f);
                glm::vec2 at(qe::Camera::main()->ScreenToWorldPoint(glm::vec3(pixel, 0)));
                bool free = box->OverlapPoint(at);
                for (auto& other : one.m_listChar)
                    if (other.get() != &piece)
                        for (auto* b : other->gameObject()->GetComponents<qe::BoxCollider2D>())
                            free = free && !b->OverlapPoint(at);
                if (free) return pixel;
            }
        return Screen(piece.transform().position());
    }
    // Takes the piece where it is and lets go of it with its middle at `to`.
    void DragTo(const SceneOne& one, CharacterAnim& piece, const glm::vec3& to) {
        qe::PointerDriver& pointer = engine().GetSystem<qe::InputSystem>()->driver();
        glm::vec2 from = GripPoint(one, piece);
        pointer.MoveTo(from, 1);
        pointer.Down(from);
        pointer.MoveTo(Screen(to), 12);
        pointer.Wait(2);
        pointer.Up();
        RunUntil([&] { return pointer.idle(); }, 2.0);
    }

    uint64_t seed_ = 1;
};

TEST_F(LessonDropTest, ADropALittleOffLocksInOneOnTheNeighboursPlaceIsWrong) {
    enum class Outcome { Locks, Wrong, Misses };
    struct Row {
        const char* text;  // the option set the seed draws
        char letter;
        uint64_t seed;
        size_t piece, neighbour;
    };
    struct Case {
        const char* what;
        glm::vec2 off;  // from the piece's place, in child errors
        bool onNeighbour;
        Outcome outcome;
    };
    const std::vector<Row> rows = {{"Cc", 'C', 1, 0, 1}, {"Cat", 'C', 2, 1, 2}, {"Queen", 'Q', 2, 2, 1}};
    const std::vector<Case> cases = {
        {"up", {0, 1}, false, Outcome::Locks},
        {"down", {0, -1}, false, Outcome::Locks},
        {"left", {-1, 0}, false, Outcome::Locks},
        {"right", {1, 0}, false, Outcome::Locks},
        {"up and left", {-1, 1}, false, Outcome::Locks},
        {"up and right", {1, 1}, false, Outcome::Locks},
        {"down and left", {-1, -1}, false, Outcome::Locks},
        {"down and right", {1, -1}, false, Outcome::Locks},
        {"on the neighbour's place", {0, 0}, true, Outcome::Wrong},
        {"well above its frame", {0, 2.5f}, false, Outcome::Misses},
    };
    for (const Row& row : rows)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(row.text) + ": " + c.what);
            StartLesson(row.letter, row.seed);
            if (HasFatalFailure()) return;
            SceneOne& one = *SceneOne::Instance();
            std::string text;
            for (auto& p : one.m_listChar) text += p->gameObject()->name();
            ASSERT_EQ(text, row.text) << "the seed drew the other option set";
            CharacterAnim& piece = *one.m_listChar[row.piece];
            CharacterAnim& neighbour = *one.m_listChar[row.neighbour];
            glm::vec3 home = piece.homePosition();
            glm::vec3 to =
                (c.onNeighbour ? Place(neighbour) : Place(piece)) + glm::vec3(c.off * kChildError, 0);
            // Three right drops so far: a wrong one starts the combo again.
            CharacterAnim::m_RightMatchLv() = 4;
            DragTo(one, piece, to);
            RunUntil([] { return false; }, 2.0);
            switch (c.outcome) {
                case Outcome::Locks:
                    EXPECT_EQ(piece.state(), State::END);
                    EXPECT_FALSE(piece.m_CharFrame->activeSelf());
                    break;
                case Outcome::Wrong:
                    EXPECT_EQ(piece.state(), State::DRAGnDROP);
                    EXPECT_EQ(CharacterAnim::m_RightMatchLv(), 1);
                    EXPECT_LT(glm::length(piece.transform().position() - home), 1.0f) << "flown home";
                    EXPECT_EQ(neighbour.state(), State::DRAGnDROP);
                    break;
                case Outcome::Misses:
                    // Left there, or sent home if another piece lies there: either way not in.
                    EXPECT_EQ(piece.state(), State::DRAGnDROP);
                    EXPECT_TRUE(piece.m_CharFrame->activeSelf());
                    break;
            }
        }
}

}  // namespace
