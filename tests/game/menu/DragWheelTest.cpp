// The letter wheel on a small fixture: a ring of 26 letters round a wheel 800 units high, on a
// 1600-pixel-wide headless screen, driven by the pointer notifications a real finger produces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/assets/Prefab.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/GrownUps.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/menu/DragWheel.h"
#include "game/menu/MenuCharacter.h"
#include "game/menu/WheelComponent.h"
#include "game/ui/UIControllerABC.h"

namespace {

using qe::GameObject;

// Distance between two angles the short way round.
float AngleGap(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(DragWheelCentre, ReadsTheLetterInTheSlotAndHowFarTheWheelIsFromIt) {
    struct Case {
        float z;
        int letter;
        float deviation;
    } cases[] = {
        {0.0f, 25, 0.0f},     // Z counts as centred at 0 ...
        {358.8f, 25, 0.0f},   // ... and at its own place, 13.8 x 26
        {6.9f, 25, 6.9f},     // exactly half way counts as past Z
        {7.0f, 0, -6.8f},     // short of A
        {13.8f, 0, 0.0f},     // A exactly
        {15.0f, 0, 1.2f},     // where the intro spin ends
        {100.0f, 6, 3.4f},    // past G
        {41.4f, 2, 0.0f},     // C
        {345.0f, 24, 0.0f},   // Y
        {352.0f, 25, -6.8f},  // short of Z's own place
    };
    for (const Case& c : cases) {
        float deviation = 99.0f;
        int letter = DragWheel::CheckCenterAt(c.z, deviation);
        EXPECT_EQ(letter, c.letter) << "at " << c.z;
        EXPECT_NEAR(deviation, c.deviation, 1e-3f) << "at " << c.z;
    }
    // Every letter's own place centres it with no deviation.
    for (int k = 0; k < 26; ++k) {
        float deviation = 99.0f;
        EXPECT_EQ(DragWheel::CheckCenterAt(13.8f * static_cast<float>(k + 1), deviation), k);
        EXPECT_NEAR(deviation, 0.0f, 1e-3f) << "letter " << k;
    }
}

TEST(DragWheelRelease, SnapsToTheNextPlaceTheWayTheFingerLastMoved) {
    struct Case {
        float z, dx;
        float target;
    } cases[] = {
        {100.0f, -4.0f, 110.4f},  // moving left: forward to H
        {100.0f, 4.0f, 96.6f},    // moving right: back to G
        {90.0f, -4.0f, 96.6f},    // short of G's place: G, the centred letter's own place
        {90.0f, 4.0f, 82.8f},     // short of G moving right: back to F
        {5.0f, 4.0f, 345.0f},     // just past Z at 0, moving right: Y
        {2.0f, 4.0f, 0.0f},       // barely past 0: Z
        {355.0f, 4.0f, 0.0f},     // near Z's place, moving right: on to 0, the short way
        {5.0f, -4.0f, 13.8f},     // near 0 moving left: A
        {355.0f, -4.0f, 0.0f},    // near Z's place moving left: Z at 0
        {344.0f, -4.0f, 345.0f},  // short of Y moving left: Y
        // A finger at rest when it lifts: the nearest place, whichever side it is on.
        {100.0f, 0.0f, 96.6f},
        {106.0f, 0.0f, 110.4f},
        {6.9f, 0.0f, 0.0f},  // half way counts as past Z
        {7.0f, 0.0f, 13.8f},
        {355.0f, 0.0f, 358.8f},
        {41.4f, 0.0f, 41.4f},
    };
    for (const Case& c : cases) {
        int centre = -1;
        const float target = DragWheel::ReleaseTarget(c.z, c.dx, centre);
        EXPECT_NEAR(target, c.target, 1e-3f) << "released at " << c.z << " moving " << c.dx;
    }
}

TEST(WheelComponentSize, TheLetterNearTheSlotGrowsAndDropsBackBeyondSixDegrees) {
    EXPECT_FLOAT_EQ(WheelComponent::EnlargeFactor(0.0f), 1.4f);
    EXPECT_FLOAT_EQ(WheelComponent::EnlargeFactor(6.0f), 1.16f);
    EXPECT_FLOAT_EQ(WheelComponent::EnlargeFactor(6.1f), 1.0f);
}

class DragWheelTest : public qe::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        qe::InstallHeadlessSystems(engine(), 1600, 900);
    }
    void MakeWheel() {
        nlohmann::json templates = nlohmann::json::array();
        for (int i = 0; i < 26; ++i) templates.push_back({{"prefab", "WheelTest/Letter"}});
        nlohmann::json data = {
            {"name", "Wheel"},
            {"transform", {{"position", {100, -500, 0}}}},
            {"components",
             {{{"type", "SpriteRenderer"}, {"m_Sprite", {{"sprite", "WheelTest/Wheel"}}}},
              {{"type", "Rigidbody2D"}, {"m_BodyType", "Kinematic"}},
              {{"type", "BoxCollider2D"}, {"m_Size", {800, 800}}, {"m_IsTrigger", true}},
              {{"type", "DragWheel"}, {"m_NumberObject", 26}, {"m_listGameObject", templates}}}}};
        wheelGo_ = qe::Instantiate(qe::Prefab::FromJson(data, "Wheel", "wheel test"));
        ASSERT_NE(wheelGo_, nullptr);
        wheel_ = wheelGo_->GetComponent<DragWheel>();
        ASSERT_NE(wheel_, nullptr);
    }
    // Builds the wheel and lets its intro spin run out.
    void MakeSpunWheel() {
        MakeWheel();
        RunFor(8.0);
        ASSERT_TRUE(wheel_->canClick());
    }
    GameObject* Letter(int i) {
        qe::Transform* t = wheelGo_->transform().Find(std::to_string(i));
        return t ? t->gameObject() : nullptr;
    }
    void SetRotation(float z) { wheelGo_->transform().SetEulerAngles({0, 0, z}); }
    // A release of the finger on `over` (the letter it went down on), as the event system reports it.
    void TapOn(GameObject* over, GameObject* hit) {
        qe::PointerEventData e;
        e.pointerEnter = over;
        e.pointerCurrentRaycast.gameObject = hit;
        wheel_->OnPointerDown(e);
        wheel_->OnPointerUp(e);
    }
    void ReleaseDrag(float dx) {
        qe::PointerEventData e;
        e.dragging = true;
        e.delta = {dx, 0};
        wheel_->OnPointerUp(e);
    }

    GameObject* wheelGo_ = nullptr;
    DragWheel* wheel_ = nullptr;
};

TEST_F(DragWheelTest, BuildsAnUprightRingAndSpinsInToA) {
    MakeWheel();
    RunFor(2.0);
    EXPECT_FALSE(wheel_->canClick()) << "no taps while the wheel spins in";
    EXPECT_GT(wheel_->rotation(), 1.0f);
    RunFor(6.0);  // 401 steps of spin and 5 of correction, at 60 physics steps a second
    EXPECT_TRUE(wheel_->canClick());
    EXPECT_NEAR(wheel_->rotation(), 13.8f, 1e-3f) << "the spin ends at 15 and takes the 1.2 back";
    EXPECT_EQ(wheel_->centerValue(), 0);

    const glm::vec2 centre(100, -500);
    const float step = 360.0f / 26.0f;
    ASSERT_EQ(wheel_->letters().size(), 26u);
    for (int i = 0; i < 26; ++i) {
        GameObject* letter = Letter(i);
        ASSERT_NE(letter, nullptr) << "letter " << i << " is named by its number";
        EXPECT_TRUE(letter->activeSelf());
        glm::vec2 p = glm::vec2(letter->transform().position()) - centre;
        EXPECT_NEAR(glm::length(p), 400.0f, 0.5f) << "on the rim: " << i;
        // Laid out clockwise from the top, then turned with the wheel.
        float expected = 90.0f + 13.8f - step * static_cast<float>(i);
        float actual = glm::degrees(std::atan2(p.y, p.x));
        EXPECT_LT(AngleGap(actual, expected), 0.05f) << "letter " << i;
        glm::vec3 up = letter->transform().rotation() * glm::vec3(0, 1, 0);
        EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "letter " << i << " stands upright";
    }
    // A stands in the slot exactly: 1.4 times its size; its neighbour is at rest size.
    auto* a = Letter(0)->GetComponent<WheelComponent>();
    auto* b = Letter(1)->GetComponent<WheelComponent>();
    EXPECT_NEAR(Letter(0)->transform().localScale().x, a->baseScale().x * 1.4f, 1e-3f);
    EXPECT_NEAR(Letter(1)->transform().localScale().x, b->baseScale().x, 1e-5f);
}

// The spin lands on the first letter the child has not finished yet; coming back from a lesson still
// opens on that lesson's letter.
TEST_F(DragWheelTest, TheSpinLandsOnTheFirstLetterNotPlayedYet) {
    struct Case {
        const char* finished;
        int centre;
    };
    for (Case c : {Case{"ABC", 3}, Case{"ACD", 1}, Case{"ABCDEFGHIJKLMNOPQRSTUVWXY", 25},
                   Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0}}) {
        GrownUps::ForgetProgress();
        for (const char* l = c.finished; *l; ++l) GrownUps::LessonFinished(*l, 0);
        if (wheelGo_) qe::Destroy(wheelGo_);
        MakeWheel();
        RunFor(8.0);
        EXPECT_TRUE(wheel_->canClick()) << c.finished;
        EXPECT_EQ(wheel_->centerValue(), c.centre) << "finished " << c.finished;
        float deviation = 0.0f;
        wheel_->CheckCenter(deviation);
        EXPECT_LE(std::abs(deviation), 1.0f)
            << "finished " << c.finished << ": the letter stands in the slot";
    }
    UIControllerABC::m_isBackFromGame() = true;
    SaveScene::Scene() = 7;
    if (wheelGo_) qe::Destroy(wheelGo_);
    MakeWheel();
    RunFor(0.1);
    EXPECT_EQ(wheel_->centerValue(), 7) << "back from H's lesson, whatever was played";
}

TEST_F(DragWheelTest, BackFromALessonOpensOnItsLetterWithoutTheSpin) {
    UIControllerABC::m_isBackFromGame() = true;
    SaveScene::Scene() = 2;
    MakeWheel();
    RunFor(0.1);
    EXPECT_NEAR(wheel_->rotation(), 41.4f, 1e-3f);
    EXPECT_EQ(wheel_->centerValue(), 2);
    EXPECT_TRUE(wheel_->canClick());
    RunFor(1.0);
    EXPECT_NEAR(wheel_->rotation(), 41.4f, 1e-3f) << "no spin";
}

TEST_F(DragWheelTest, OnlyTheLetterNearItsOwnPlaceIsEnlargedWithNoWrapAtZero) {
    MakeSpunWheel();
    struct Case {
        float z;
        int letter;
        float factor;
    } cases[] = {
        {13.8f, 0, 1.4f},   {19.8f, 0, 1.16f},    {19.9f, 0, 1.0f},    {0.0f, 0, 1.0f},  {0.0f, 25, 1.0f},
        {358.8f, 25, 1.4f}, {353.0f, 25, 1.168f}, {100.0f, 6, 1.264f}, {90.5f, 6, 1.0f},
    };
    for (const Case& c : cases) {
        SetRotation(c.z);
        Tick();  // a physics step sizes the letters
        auto* wc = Letter(c.letter)->GetComponent<WheelComponent>();
        EXPECT_NEAR(Letter(c.letter)->transform().localScale().x, wc->baseScale().x * c.factor, 2e-3f)
            << "letter " << c.letter << " at " << c.z;
    }
}

TEST_F(DragWheelTest, AReleaseSnapsTheShortWayAndLeavesALetterCentred) {
    MakeSpunWheel();
    struct Case {
        float z, dx, target;
        int steps;  // physics steps of one degree, the short way round
        int centre;
    } cases[] = {
        {100.0f, -3.0f, 110.4f, 10, 7}, {100.0f, 3.0f, 96.6f, 3, 6}, {5.0f, 3.0f, 345.0f, 20, 24},
        {2.0f, 3.0f, 0.0f, 2, 25},      {355.0f, 3.0f, 0.0f, 5, 25},
    };
    for (const Case& c : cases) {
        SetRotation(c.z);
        ReleaseDrag(c.dx);
        Tick(c.steps + 1);
        EXPECT_LT(AngleGap(wheel_->rotation(), c.target), 1e-3f)
            << "released at " << c.z << " moving " << c.dx << ": reads " << wheel_->rotation();
        EXPECT_EQ(wheel_->centerValue(), c.centre) << "released at " << c.z;
    }
    // Let go with no sideways movement between two places: the nearest one, D.
    SetRotation(50.0f);
    ReleaseDrag(0.0f);
    Tick(30);
    EXPECT_NEAR(wheel_->rotation(), 55.2f, 1e-3f);
    EXPECT_EQ(wheel_->centerValue(), 3);
}

TEST_F(DragWheelTest, ATapChoosesItsLetterOnceAndTheWheelTakesNoMoreInput) {
    MakeSpunWheel();
    GameObject* d = Letter(3);
    TapOn(d, d);
    EXPECT_TRUE(wheel_->isDone());
    EXPECT_EQ(wheel_->centerValue(), 3);
    GameObject* balloon = d->transform().Find("Balloon")->gameObject();
    EXPECT_FALSE(balloon->GetComponent<qe::SpriteRenderer>()->enabled()) << "the balloon popped";
    EXPECT_FALSE(balloon->GetComponent<qe::LineRenderer>()->enabled());
    EXPECT_TRUE(d->transform().Find("Burst")->gameObject()->activeSelf());

    // Later taps, drags and releases change nothing.
    const float z = wheel_->rotation();
    GameObject* f = Letter(5);
    TapOn(f, f);
    ReleaseDrag(-5.0f);
    Tick(30);
    EXPECT_NEAR(wheel_->rotation(), z, 1e-4f);
    EXPECT_TRUE(f->transform().Find("Balloon")->gameObject()->GetComponent<qe::SpriteRenderer>()->enabled());
    RunFor(2.4);
    EXPECT_EQ(SaveScene::Scene(), 3) << "the chosen letter's lesson is asked for";
}

TEST_F(DragWheelTest, TapsThatNameNoLetterDoNothingAndAnotherLetterTurnsIntoTheSlot) {
    MakeSpunWheel();
    TapOn(wheelGo_, wheelGo_);  // the hub
    EXPECT_FALSE(wheel_->isDone());
    GameObject* stray = GameObject::Create("Cloud");
    TapOn(Letter(4), stray);  // let go over something that is not a letter
    EXPECT_FALSE(wheel_->isDone());
    Tick(60);
    EXPECT_NEAR(wheel_->rotation(), 13.8f, 1e-3f) << "nothing turned";
    // Went down on E, came up over nothing: E is turned into the slot rather than chosen.
    TapOn(Letter(4), nullptr);
    EXPECT_FALSE(wheel_->isDone());
    Tick(60);
    EXPECT_NEAR(wheel_->rotation(), 69.0f, 1e-3f);
    EXPECT_EQ(wheel_->centerValue(), 4);
}

TEST_F(DragWheelTest, TapsDuringTheSpinAreIgnored) {
    MakeWheel();
    RunFor(1.0);
    TapOn(Letter(0), Letter(0));
    EXPECT_FALSE(wheel_->isDone());
    RunFor(7.0);
    EXPECT_NEAR(wheel_->rotation(), 13.8f, 1e-3f);
    EXPECT_FALSE(wheel_->isDone());
}

TEST_F(DragWheelTest, SmallFingerStepsAreDroppedAndLargerOnesTurnTheWheelAboutItsCentre) {
    MakeSpunWheel();
    const glm::vec2 centre(100, -500);
    qe::PointerEventData e;
    wheel_->OnPointerEnter(e);
    auto moveTo = [&](glm::vec2 p) {
        e.pointerCurrentRaycast.worldPosition = glm::vec3(p, 0);
        wheel_->OnDrag(e);
        Tick();
    };
    glm::vec2 p = centre + glm::vec2(0, 400);
    e.pointerCurrentRaycast.worldPosition = glm::vec3(p, 0);
    wheel_->OnPointerDown(e);
    // On a 1600-pixel-wide screen a step must be longer than sqrt(50) world units.
    for (int i = 0; i < 10; ++i) moveTo(p += glm::vec2(-std::sqrt(49.0f), 0));
    EXPECT_NEAR(wheel_->rotation(), 13.8f, 1e-3f) << "ten small steps, dropped one by one";
    const float before = wheel_->rotation();
    glm::vec2 from = p;
    moveTo(p += glm::vec2(-60, 0));
    // The finger moved counterclockwise about the centre: so does the wheel, by the same angle.
    float turned = glm::degrees(std::atan2(p.y - centre.y, p.x - centre.x) -
                                std::atan2(from.y - centre.y, from.x - centre.x));
    EXPECT_NEAR(wheel_->rotation() - before, turned, 0.05f);

    // Off the wheel the finger turns nothing.
    wheel_->OnPointerExit(e);
    const float z = wheel_->rotation();
    moveTo(p += glm::vec2(-80, 0));
    EXPECT_NEAR(wheel_->rotation(), z, 1e-4f);
}

}  // namespace
