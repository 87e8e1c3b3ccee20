// A lesson over the real assets played by the engine's pointer alone: phase one's pieces dragged
// home, three taps on the egg, and the letter dragged wherever a test lets go of it in its word.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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
#include "game/lesson/EggCtrl.h"
#include "game/lesson/SceneOne.h"
#include "game/lesson/SceneTwo.h"

namespace qe::test {

// How far off a three-year-old lets go, in world units (0.6 cm on a 10-inch tablet).
inline constexpr float kChildError = 60.0f;

class LessonPointerTest : public ScreenShapeTest {
  protected:
    EngineOptions Options() override {
        EngineOptions o = ScreenShapeTest::Options();
        o.seed = seed_;
        return o;
    }
    // A fresh game on the screen, started in the lesson of `letter` (0 for A) as --letter does; the
    // profile stays. The seed draws the option set and the jumps.
    void StartLesson(int letter, uint64_t seed, const ScreenShape& screen = kScreenShapes[0]) {
        seed_ = seed;
        StartOn(screen);
        SaveScene::Scene() = letter;
        SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(letter);
        ASSERT_TRUE(engine().LoadScene("QuiboABC_Gameplay")) << log_.text();
    }
    PointerDriver& Pointer() { return engine().GetSystem<InputSystem>()->driver(); }
    static glm::vec2 Screen(const glm::vec3& world) {
        glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The whole pixel a mouse press at `screen` lands on: the pointer driver sends the nearest one.
    static glm::vec2 Pixel(const glm::vec2& screen) { return glm::floor(screen + 0.5f); }
    // Runs frames until `done` holds or `seconds` pass; true when it held.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }
    static bool Loose(const CharacterAnim* piece) {
        auto* drag = dynamic_cast<const CharacterDragAnimation*>(piece);
        return drag && drag->m_isPlay && piece->state() == CharacterAnim::State::DRAGnDROP;
    }
    static bool AllLoose(const std::vector<Ref<CharacterAnim>>& pieces) {
        for (auto& p : pieces)
            if (!Loose(p.get())) return false;
        return !pieces.empty();
    }
    // Plays the lesson started by StartLesson until phase one's pieces have all jumped away and can be
    // dragged; phase one, or null on a failure already reported.
    SceneOne* PlayToLoosePieces() {
        if (!RunUntil([] { return SceneOne::Instance() != nullptr; }, 2.0)) return Fail("no phase one");
        SceneOne& one = *SceneOne::Instance();
        if (!RunUntil([&] { return AllLoose(one.m_listChar); }, 15.0))
            return Fail("the pieces never became draggable");
        return &one;
    }
    // Where the piece sits when it is home in phase one's row: over its frame, lifted by half its height
    // (upright: a finger on the piece turns it back from wherever its jump left it).
    static glm::vec3 HomeOverFrame(CharacterAnim& piece) {
        GameObject* frame = piece.m_CharFrame.get();
        auto* sprite = piece.gameObject()->GetComponent<SpriteRenderer>();
        float h =
            sprite && sprite->sprite() ? sprite->sprite()->size().y * piece.transform().localScale().y : 0.0f;
        return frame->transform().position() + glm::vec3(0, h / 2, 0);
    }
    // The middle of the dashed outline the child sees: where a child lets go of the letter in its word.
    static glm::vec3 OutlineCentre(CharacterAnim& piece) {
        auto* sprite = piece.m_CharFrame->GetComponent<SpriteRenderer>();
        glm::vec3 c = sprite->bounds().center;
        return {c.x, c.y, 0.0f};
    }
    // Where a finger takes the piece: the point of its own box nearest its middle that no box of another
    // piece covers, its wider grip included (pieces that jumped close overlap, and a press goes to one
    // of them). A mouse presses whole pixels, so each point is judged where its pixel lands, and the
    // world point of that pixel is returned: off 4:3 screens a point that is free may round onto a
    // neighbour's edge.
    static glm::vec3 GripPoint(const std::vector<Ref<CharacterAnim>>& pieces, CharacterAnim& piece) {
        auto* box = piece.gameObject()->GetComponent<BoxCollider2D>();
        Bounds mine = box->bounds();
        glm::vec3 best = Pressed(piece.transform().position());
        float bestDistance = -1.0f;
        constexpr int kSteps = 12;
        for (int i = 1; i < kSteps; ++i)
            for (int j = 1; j < kSteps; ++j) {
                glm::vec3 at =
                    Pressed(mine.min() + (mine.max() - mine.min()) * glm::vec3(i, j, 0) / float(kSteps));
                // The box may stand at an angle after the jump: only points inside it count.
                bool covered = !box->OverlapPoint(glm::vec2(at));
                for (auto& other : pieces)
                    if (other.get() && other.get() != &piece)
                        for (auto* b : other->gameObject()->GetComponents<BoxCollider2D>())
                            covered |= b->isActiveAndEnabled() && b->OverlapPoint(glm::vec2(at));
                float d = glm::length(glm::vec2(at - mine.center));
                if (!covered && (bestDistance < 0 || d < bestDistance)) best = at, bestDistance = d;
            }
        return best;
    }
    // The world point under the pixel a press at world `p` lands on.
    static glm::vec3 Pressed(const glm::vec3& p) {
        glm::vec3 at = Camera::main()->ScreenToWorldPoint(glm::vec3(Pixel(Screen({p.x, p.y, 0})), 0));
        return {at.x, at.y, 0.0f};
    }
    // Takes the piece once it is loose and lets go of it with the pointer at world `to`, which is
    // where the piece then stands: it follows the pointer itself, not the point it was taken by. The
    // press must take this piece, never a neighbour lying close by.
    void DragTo(const std::vector<Ref<CharacterAnim>>& pieces, CharacterAnim& piece, const glm::vec3& to) {
        RunUntil([&] { return Loose(&piece); }, 3.0);
        glm::vec2 from = Pixel(Screen(GripPoint(pieces, piece)));
        Pointer().MoveTo(from, 1);
        Pointer().Down(from);
        Pointer().MoveTo(Screen(to), 12);
        Pointer().Wait(2);
        Pointer().Up();
        auto* drag = dynamic_cast<CharacterDragAnimation*>(&piece);
        bool taken = false;
        RunUntil(
            [&] {
                taken |= drag && drag->IsTouch();
                return Pointer().idle();
            },
            2.0);
        EXPECT_TRUE(taken) << piece.gameObject()->name() << ": the press went elsewhere";
    }
    // One drag of the piece to `to`; true when it locked in.
    bool DragInto(const std::vector<Ref<CharacterAnim>>& pieces, CharacterAnim& piece, const glm::vec3& to) {
        DragTo(pieces, piece, to);
        return RunUntil([&] { return piece.state() == CharacterAnim::State::END; }, 0.5);
    }
    // A child's second try when a drag did not lock the piece in; the second tries are counted.
    bool DragHomeTwice(const std::vector<Ref<CharacterAnim>>& pieces, CharacterAnim& piece) {
        // Its home is measured once it is loose: until then it is still swelling from its jump.
        auto once = [&] {
            RunUntil([&] { return Loose(&piece); }, 3.0);
            return DragInto(pieces, piece, HomeOverFrame(piece));
        };
        if (once()) return true;
        ++secondTries_;
        return once();
    }

    // Plays the lesson started by StartLesson through phase one and the egg, up to the moment the
    // letter has jumped away from its word and can be dragged; the main letter, or null on a failure
    // already reported. `eachFrame`, when given, is called on every frame from the hatch until then.
    CharacterAnim* PlayToTheWord(const std::function<void()>& eachFrame = {}) {
        SceneOne* phaseOne = PlayToLoosePieces();
        if (!phaseOne) return nullptr;
        SceneOne& one = *phaseOne;
        for (auto& ref : one.m_listChar)
            if (!DragHomeTwice(one.m_listChar, *ref))
                return Fail("piece " + ref->gameObject()->name() + " stayed out");
        if (!RunUntil([] { return SceneTwo::Instance() != nullptr; }, 0.7 * one.m_listChar.size() + 4.0))
            return Fail("phase two never started");
        SceneTwo& two = *SceneTwo::Instance();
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
        for (int tap = 0; tap < 3; ++tap) {
            Pointer().Tap(Screen(egg.transform().position()));
            RunUntil([&] { return Pointer().idle(); }, 1.0);
            RunUntil([] { return false; }, 0.4);
        }
        if (egg.EnableInput()) return Fail("three taps did not break the egg");
        if (!RunUntil(
                [&] {
                    if (eachFrame) eachFrame();
                    return Loose(main);
                },
                15.0))
            return Fail("the letter never jumped away from its word");
        return main;
    }
    std::nullptr_t Fail(const std::string& why) {
        ADD_FAILURE() << why << "\n" << log_.text();
        return nullptr;
    }

    uint64_t seed_ = 1;
    int secondTries_ = 0;
};

}  // namespace qe::test
