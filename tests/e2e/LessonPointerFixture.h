// A lesson over the real assets played by the engine's pointer alone: phase one's pieces dragged
// home, three taps on the egg, and the letter dragged wherever a test lets go of it in its word.
#pragma once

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
#include "game/lesson/EggCtrl.h"
#include "game/lesson/SceneOne.h"
#include "game/lesson/SceneTwo.h"

namespace qe::test {

class LessonPointerTest : public ScreenShapeTest {
  protected:
    EngineOptions Options() override {
        EngineOptions o = ScreenShapeTest::Options();
        o.seed = seed_;
        return o;
    }
    // A fresh game started in the lesson of `letter` (0 for A), as --letter does; the profile stays.
    void StartLesson(int letter, uint64_t seed) {
        seed_ = seed;
        StartOn(kScreenShapes[0]);
        SaveScene::Scene() = letter;
        SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(letter);
        ASSERT_TRUE(engine().LoadScene("QuiboABC_Gameplay")) << log_.text();
    }
    PointerDriver& Pointer() { return engine().GetSystem<InputSystem>()->driver(); }
    static glm::vec2 Screen(const glm::vec3& world) {
        glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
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
    // Where the piece sits when it is home in phase one's row: over its frame, lifted by half its height.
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
    // The point of the piece's touch area nearest its middle that no other piece's area covers.
    static glm::vec3 GripPoint(const std::vector<Ref<CharacterAnim>>& pieces, CharacterAnim& piece) {
        auto* box = piece.gameObject()->GetComponent<BoxCollider2D>();
        Bounds mine = box->bounds();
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
                        if (auto* b = other->gameObject()->GetComponent<BoxCollider2D>())
                            covered |= b->OverlapPoint(glm::vec2(p));
                float d = glm::length(glm::vec2(p - mine.center));
                if (!covered && (bestDistance < 0 || d < bestDistance)) best = p, bestDistance = d;
            }
        return best;
    }
    // Takes the piece once it is loose and lets go of it with the pointer at world `to`, which is
    // where the piece then stands: it follows the pointer itself, not the point it was taken by.
    void DragTo(const std::vector<Ref<CharacterAnim>>& pieces, CharacterAnim& piece, const glm::vec3& to) {
        RunUntil([&] { return Loose(&piece); }, 3.0);
        glm::vec2 from = Screen(GripPoint(pieces, piece));
        Pointer().MoveTo(from, 1);
        Pointer().Down(from);
        Pointer().MoveTo(Screen(to), 12);
        Pointer().Wait(2);
        Pointer().Up();
        RunUntil([&] { return Pointer().idle(); }, 2.0);
    }
    // One drag of the piece to `to`; true when it locked in.
    bool DragInto(const std::vector<Ref<CharacterAnim>>& pieces, CharacterAnim& piece, const glm::vec3& to) {
        DragTo(pieces, piece, to);
        return RunUntil([&] { return piece.state() == CharacterAnim::State::END; }, 0.5);
    }
    // A child's second try when a drag did not lock the piece in.
    bool DragHomeTwice(const std::vector<Ref<CharacterAnim>>& pieces, CharacterAnim& piece) {
        // Its home is measured once it is loose: until then it is still swelling from its jump.
        auto once = [&] {
            RunUntil([&] { return Loose(&piece); }, 3.0);
            return DragInto(pieces, piece, HomeOverFrame(piece));
        };
        return once() || once();
    }

    // Plays the lesson started by StartLesson through phase one and the egg, up to the moment the
    // letter has jumped away from its word and can be dragged; the main letter, or null on a failure
    // already reported.
    CharacterAnim* PlayToTheWord() {
        if (!RunUntil([] { return SceneOne::Instance() != nullptr; }, 2.0)) return Fail("no phase one");
        SceneOne& one = *SceneOne::Instance();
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
        if (!RunUntil([&] { return Loose(main); }, 15.0))
            return Fail("the letter never jumped away from its word");
        return main;
    }
    std::nullptr_t Fail(const std::string& why) {
        ADD_FAILURE() << why << "\n" << log_.text();
        return nullptr;
    }

    uint64_t seed_ = 1;
};

}  // namespace qe::test
