// The lesson controller: its start, the hand-over to phase two, letter changes by button and key,
// and the patch effect.
#include <gtest/gtest.h>

#include "LessonRoadFixture.h"
#include "engine/render/ParticleSystem.h"
#include "game/lesson/EffectSetColorControll.h"
#include "game/ui/UIControllerABC.h"

namespace lesson_test {
namespace {

// Tests the lesson controller at two levels. The first group builds a lesson in place and checks
// what the controller sets up: which phase is active, which panel shows, how the pieces pass from
// SceneOne to SceneTwo, the saved letter and the patch effect. The LessonChangesTest group opens
// lessons through scene loading and transitions, and checks what keys and buttons lead to. Both
// reach the controller through its Instance(), which is there once a lesson has had its first
// tick.
class GameCharacterControllerTest : public LessonTest {
  protected:
    // The scene's overlay controller with its lesson panels.
    UIControllerABC* MakeUi() {
        // Both panels start hidden, so one that shows later was switched on by the controller.
        GameObject* inGame = GameObject::Create("InGame");
        GameObject* endGame = GameObject::Create("EndGame");
        inGame->SetActive(false);
        endGame->SetActive(false);
        auto* ui = GameObject::Create("Ui")->AddComponent<UIControllerABC>();
        ui->m_gUIInGame = inGame;
        ui->m_gUIEndGame = endGame;
        return ui;
    }
};

TEST_F(GameCharacterControllerTest, AtStartPhaseOnePlaysPhaseTwoWaitsAndTheLessonPanelShows) {
    UIControllerABC* ui = MakeUi();
    MakeLesson();
    // Switched off on purpose: phase one must be playing because the controller turned it on, not
    // because the data left it active.
    Find("SceneOne")->SetActive(false);
    Tick();
    EXPECT_EQ(GameCharacterController::Instance(), lesson_->GetComponent<GameCharacterController>());
    EXPECT_TRUE(Find("SceneOne")->activeSelf());
    EXPECT_FALSE(Find("SceneTwo")->activeSelf());
    EXPECT_TRUE(ui->m_gUIInGame->activeSelf());
    EXPECT_FALSE(ui->m_gUIEndGame->activeSelf());
    // SceneOne was switched on during the tick before, so its instance and the callback wired to
    // it are checked one frame later.
    Tick();
    ASSERT_NE(SceneOne::Instance(), nullptr);
    EXPECT_TRUE(static_cast<bool>(SceneOne::Instance()->p_ActionEffectPathchy1));
    EXPECT_EQ(SceneTwo::Instance(), nullptr) << "phase two is not alive during phase one";
}

TEST_F(GameCharacterControllerTest, AlessonWhosePhasesLackTheirPartsShowsThePanelAndWiresNothing) {
    for (const char* missing : {"SceneOne", "SceneTwo"}) {
        SCOPED_TRACE(missing);
        Restart();
        UIControllerABC* ui = MakeUi();
        // The edit runs on the lesson's data before it is built. It empties the component list of
        // one phase, so its object exists but has no phase component.
        MakeLesson({kCat}, 2, [&](nlohmann::json& data) {
            for (auto& child : data["children"])
                if (child["name"] == missing) child["components"] = nlohmann::json::array();
        });
        RunFor(8.0);
        EXPECT_TRUE(ui->m_gUIInGame->activeSelf());
        // With SceneOne emptied there is no instance to ask. With SceneTwo emptied phase one
        // lives, but its callback must stay unset because there is nothing to hand over to.
        if (SceneOne* one = SceneOne::Instance()) {
            EXPECT_FALSE(static_cast<bool>(one->p_ActionEffectPathchy1));
        }
    }
}

TEST_F(GameCharacterControllerTest, DraggingEveryPieceHomeHandsThePiecesToPhaseTwoWhereTheyStand) {
    UIControllerABC* ui = MakeUi();
    MakeDraggableLesson();
    std::vector<CharacterDragAnimation*> pieces = Pieces();
    for (auto* p : pieces) {
        DragTo(p, LockedPlace(p));
        EXPECT_EQ(p->state(), CharacterAnim::State::END) << p->gameObject()->name();
    }
    std::vector<glm::vec3> before, framesBefore;
    ASSERT_TRUE(RunUntil(
        [&] {
            before.clear();
            framesBefore.clear();
            for (auto* p : pieces) {
                before.push_back(Pos(p));
                framesBefore.push_back(FrameOf(p)->transform().position());
            }
            return SceneTwo::Instance() != nullptr;
        },
        10.0));
    SceneTwo* two = SceneTwo::Instance();
    GameObject* twoObject = Find("SceneTwo");
    EXPECT_EQ(two->gameObject(), twoObject);
    EXPECT_TRUE(twoObject->activeSelf());
    EXPECT_FALSE(Find("SceneOne")->activeSelf());
    // Asserted and not just expected, because the loop below indexes this list by the number of
    // pieces.
    ASSERT_EQ(two->m_listChar.size(), pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(two->m_listChar[i].get(), pieces[i]) << "the same pieces in the same order";
        // SceneOne is inactive by now and would hide whatever still hung from it, so each piece
        // and its frame have to be children of SceneTwo.
        EXPECT_EQ(pieces[i]->transform().parent(), &twoObject->transform());
        EXPECT_EQ(FrameOf(pieces[i])->transform().parent(), &twoObject->transform());
        EXPECT_EQ(Pos(pieces[i]), before[i]);
        EXPECT_EQ(FrameOf(pieces[i])->transform().position(), framesBefore[i]);
        EXPECT_EQ(Saying(pieces[i]->gameObject()), "") << "phase one's voices end with it";
    }
    // The main character is the piece for C, the lesson's letter, when there is one, and otherwise
    // the first piece.
    EXPECT_EQ(two->m_gMainChar.get(), Piece("C") ? Piece("C")->gameObject() : pieces[0]->gameObject());
    EXPECT_FALSE(ui->m_gUIEndGame->activeSelf()) << "the end panel waits for phase two";
}

TEST_F(GameCharacterControllerTest, NextAndPreviousWrapAroundTheAlphabetAndAgainKeepsTheLetter) {
    enum class Op { Next, Previous, Again };
    struct Case {
        int from;
        Op op;
        int to;
    };
    const std::vector<Case> cases = {
        {25, Op::Next, 0}, {0, Op::Previous, 25}, {5, Op::Next, 6},     {5, Op::Previous, 4},
        {7, Op::Again, 7}, {24, Op::Next, 25},    {1, Op::Previous, 0}, {0, Op::Again, 0},
    };
    MakeLesson();
    Tick();
    GameCharacterController* c = GameCharacterController::Instance();
    // Letters run from 0 to 25, so Next from 25 gives 0 and Previous from 0 gives 25. The letter
    // is kept twice, as a number and as an enum value; each case sets both to its start, and a
    // click must move both together.
    for (const Case& k : cases) {
        SaveScene::Scene() = k.from;
        SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(k.from);
        (k.op == Op::Next ? c->ClickNext() : k.op == Op::Previous ? c->ClickPrevious() : c->ClickAgain());
        EXPECT_EQ(SaveScene::Scene(), k.to) << k.from;
        EXPECT_EQ(static_cast<int>(SaveScene::strScene()), k.to) << k.from;
    }
}

TEST_F(GameCharacterControllerTest, ThePatchEffectSitsOnThePieceInItsColourForOneSecond) {
    MakeLesson();
    Tick();
    GameCharacterController* c = GameCharacterController::Instance();
    GameObject* target = GameObject::Create("Target");
    target->transform().SetPosition({300, -100, 0});
    const qe::Color tint{0.9f, 0.5f, 0.1f, 1.0f};
    c->StartEffect1(target, tint);
    ASSERT_EQ(target->transform().childCount(), 1u);
    GameObject* patch = target->transform().GetChild(0)->gameObject();
    EXPECT_TRUE(patch->activeSelf());
    EXPECT_EQ(patch->transform().localPosition(), glm::vec3(0));
    auto* particles = patch->GetComponent<qe::ParticleSystem>();
    // Checked without a tick, so the copy has let out its burst by the time StartEffect1 returns.
    ASSERT_GT(particles->particleCount(), 0u);
    for (const auto& p : particles->particles()) {
        EXPECT_EQ(p.color.r, tint.r);
        EXPECT_EQ(p.color.g, tint.g);
        // The copy sits at local 0 under the target, while its particles hold world positions,
        // hence the target's (300, −100) here.
        EXPECT_EQ(p.position, glm::vec2(300, -100)) << "let out where the piece is";
    }
    EXPECT_FALSE(Find("Patch")->activeSelf()) << "the template itself stays put away";
    RunFor(0.95);
    // Checked at 0.95 s and again at 1.05 s, on either side of the one second the copy lives.
    EXPECT_EQ(target->transform().childCount(), 1u);
    RunFor(0.1);
    EXPECT_EQ(target->transform().childCount(), 0u);

    // Without a template there is nothing to spawn.
    c->StartEffect1(target, tint);  // the template is still there: one more
    qe::Destroy(Find("Patch"));
    Tick();
    // Outlasts the copy made just before, so a child found after the next call could come from
    // that call alone.
    RunFor(1.1);
    c->StartEffect1(target, tint);
    Tick();
    EXPECT_EQ(target->transform().childCount(), 0u);
}

// Changes letters with real scene loading and transitions, where the wrap-around test above looks
// at the saved letter alone.
class LessonChangesTest : public LessonRoadTest {};

TEST_F(LessonChangesTest, OneArrowKeyAFrameChangesTheLetterAndRightWinsOverLeft) {
    struct Case {
        std::vector<SDL_Keycode> keys;  // pressed in the same frame
        int letter;
        bool change;
    };
    // Starting from letter 2, Right wins over Left and Left over Down. Down asks for the same
    // letter again, so its letter is 2 as with Up or no key, and the transition is what tells them
    // apart.
    const std::vector<Case> cases = {
        {{SDLK_RIGHT, SDLK_LEFT}, 3, true}, {{SDLK_LEFT}, 1, true}, {{SDLK_DOWN}, 2, true},
        {{SDLK_LEFT, SDLK_DOWN}, 1, true},  {{SDLK_UP}, 2, false},  {{}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, to " << c.letter);
        Restart();
        OpenLesson(2);
        // A transition left over from opening the lesson would make the check after the keys
        // meaningless.
        ASSERT_FALSE(transitions_->isTransiting());
        for (SDL_Keycode k : c.keys) Key(k, true);
        Tick();
        EXPECT_EQ(SaveScene::Scene(), c.letter);
        EXPECT_EQ(transitions_->isTransiting(), c.change);
    }
}

TEST_F(LessonChangesTest, TenNextsInARowLoadOneLessonTenLettersOn) {
    OpenLesson(2);
    for (int i = 0; i < 10; ++i) {
        Key(SDLK_RIGHT, true);
        Tick();
        // The key is released each time so that the next round is a new press.
        Key(SDLK_RIGHT, false);
        Tick();
    }
    // Each press counts even while a change is under way: 2 + 10 = 12, which is M when A is 0.
    EXPECT_EQ(SaveScene::Scene(), 12);
    RunFor(2.0);
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Gameplay");
    // The ten requests come within 20 ticks and must end in a single lesson, not in one for each
    // press.
    ASSERT_EQ(Lessons(), 1);
    EXPECT_EQ(GameCharacterController::Instance()->m_SceneName, SceneCtrlABC::SCENE_NAME::QuiboABC_M);
}

TEST_F(LessonChangesTest, BackLeadsToTheWheel) {
    OpenLesson(2);
    GameCharacterController::Instance()->ClickBack();
    EXPECT_TRUE(transitions_->isTransiting());
    RunFor(1.0);
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Menu");
    // No lesson may stay behind once the menu scene is active.
    EXPECT_EQ(Lessons(), 0);
}

TEST_F(LessonChangesTest, ALessonWithoutItsPhaseOneStillLiftsTheCoverSoTheChildCanLeave) {
    // Letter 2 is C, so Next leads to D, the lesson that lacks its phase one here.
    OpenLesson(2);
    GameCharacterController::Instance()->ClickNext();
    RunFor(0.3);
    EXPECT_FALSE(qe::EventSystem::Current()->enabled()) << "covered for the change";
    RunFor(2.0);
    ASSERT_NE(GameCharacterController::Instance(), nullptr);
    EXPECT_EQ(GameCharacterController::Instance()->m_SceneName, SceneCtrlABC::SCENE_NAME::QuiboABC_D);
    // While the screen is covered the event system is off and takes no taps. If the missing phase
    // kept it off, the child would be stuck in this lesson.
    EXPECT_TRUE(qe::EventSystem::Current()->enabled());
    EXPECT_FALSE(transitions_->isTransiting());
    GameCharacterController::Instance()->ClickNext();
    EXPECT_TRUE(transitions_->isTransiting()) << "and the next letter can be asked for";
}

}  // namespace
}  // namespace lesson_test
