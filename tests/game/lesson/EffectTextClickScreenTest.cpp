// Word bursts on a 1024 × 768 headless screen showing the 2048 × 1536 world: real touches through the
// input system, a burst template of five text objects kept inactive in the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "game/lesson/EffectTextClickScreenControll.h"
#include "game/lesson/EffectTextClickScreenManager.h"

namespace {

using qe::GameObject;

// Drives the word bursts from tap to removal on a headless engine. The fixture sets up a camera
// and a pointer driver, and MakeManager builds an inactive burst template together with the
// manager that copies it. Tests then either send pointer input, which counts once p_IsActive is
// set, or call ClickAction directly to spawn a burst without input. Bursts() finds the copies
// among the root objects, and the tests read their texts' place, scale, colour and lifetime as the
// clock runs.
const qe::Color kOwn{0.5f, 0.5f, 0.5f, 1.0f};

class EffectTextClickScreenTest : public qe::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The orthographic size of 768 below is half the view's height, so 768 pixels span 1536
        // world units and one pixel is 2 units. The expected world positions in the tests rest on
        // these numbers.
        qe::InstallHeadlessSystems(engine(), 1024, 768);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<qe::Camera>()->SetOrthographicSize(768);
        pointer().SetUseTouch(true);
    }
    // Gives each case of a loop a fresh engine inside one test. The template and manager belong to
    // the scene that is torn down, so each caller runs MakeManager again afterwards.
    void Restart() {
        TearDown();
        SetUp();
    }

    // The manager and its template; `withRenderer[i]` says whether text object i can show a word.
    EffectTextClickScreenManager* MakeManager(int colours,
                                              std::vector<bool> withRenderer = std::vector<bool>(5, true),
                                              bool withControll = true) {
        template_ = GameObject::Create("Burst");
        template_->SetActive(false);
        // Without this component the template can still be copied, but it has no list of texts and
        // Bursts() cannot see the copies.
        auto* controll = withControll ? template_->AddComponent<EffectTextClickScreenControll>() : nullptr;
        for (size_t i = 0; i < withRenderer.size(); ++i) {
            GameObject* t = GameObject::Create("Text" + std::to_string(i));
            t->transform().SetParent(&template_->transform(), false);
            // Grey with green 0.5 marks a text that kept its own colour, since the colours handed
            // to the manager have green 1.
            if (withRenderer[i]) t->AddComponent<qe::TextRenderer>()->SetColor(kOwn);
            if (controll) controll->m_ListTransText.push_back(t);
        }
        GameObject* go = GameObject::Create("Bursts");
        // The manager stays inactive until its word, colours and template are set, so it never
        // wakes half configured.
        go->SetActive(false);
        auto* manager = go->AddComponent<EffectTextClickScreenManager>();
        manager->p_Text = "Apple";
        // Red grows with the index, so colour 3 is (0.3, 1, 0) and a text's red value tells which
        // list entry it took.
        for (int i = 0; i < colours; ++i) manager->m_ListColor.push_back({0.1f * float(i), 1.0f, 0.0f, 1.0f});
        manager->m_Effect = template_;
        go->SetActive(true);
        return manager;
    }

    qe::PointerDriver& pointer() { return engine().GetSystem<qe::InputSystem>()->driver(); }
    // The bursts alive now, oldest first.
    std::vector<EffectTextClickScreenControll*> Bursts() const {
        // The template is a root object that can carry the same component, so it has to be left
        // out by identity or it would count as a burst.
        std::vector<EffectTextClickScreenControll*> out;
        for (GameObject* root : engine_->RootObjects())
            if (root != template_)
                if (auto* c = root->GetComponent<EffectTextClickScreenControll>()) out.push_back(c);
        return out;
    }
    static qe::Transform& TextOf(EffectTextClickScreenControll* burst, size_t i) {
        return burst->m_ListTransText[i]->transform();
    }

    GameObject* template_ = nullptr;
};

TEST_F(EffectTextClickScreenTest, NothingComesOfATouchUntilTheStoryTurnsItOn) {
    EffectTextClickScreenManager* manager = MakeManager(5);
    pointer().Tap({512, 384});
    Tick(3);
    EXPECT_TRUE(Bursts().empty());
    // The same tap is repeated after the switch, so the flag is the one difference between no
    // burst and one burst.
    manager->p_IsActive = true;
    pointer().Tap({512, 384});
    Tick(3);
    EXPECT_EQ(Bursts().size(), 1u);
}

TEST_F(EffectTextClickScreenTest, BurstsStartWhereTheFingerLandsAndDriftRightAndLeftInTurn) {
    EffectTextClickScreenManager* manager = MakeManager(5);
    manager->p_IsActive = true;
    // Screen to world: x × 2 − 1024, 768 − y × 2.
    const glm::vec2 taps[] = {{512, 384}, {100, 700}, {900, 100}, {300, 300}};
    // Worked through for the second tap, (100, 700): 100 × 2 − 1024 = −824 and 768 − 700 × 2 =
    // −632. Bursts are placed at z 0 although the camera stands at −10.
    const glm::vec3 world[] = {{0, 0, 0}, {-824, -632, 0}, {776, 568, 0}, {-424, 168, 0}};
    for (const glm::vec2& tap : taps) {
        pointer().Tap(tap);
        Tick(2);
    }
    std::vector<EffectTextClickScreenControll*> bursts = Bursts();
    ASSERT_EQ(bursts.size(), 4u);
    for (size_t b = 0; b < 4; ++b) EXPECT_EQ(bursts[b]->transform().position(), world[b]) << "burst " << b;
    RunFor(0.25);  // inside the first text objects' first swing
    // The sign of the first text's local x tells the side it swings to. The turn belongs to the
    // manager and passes on with each burst, starting on the right.
    const char* sides = "RLRL";
    for (size_t b = 0; b < 4; ++b) {
        float x = TextOf(bursts[b], 0).localPosition().x;
        EXPECT_EQ(x > 0 ? 'R' : 'L', sides[b]) << "burst " << b << " at x " << x;
        EXPECT_EQ(bursts[b]->m_ListTransText[0]->GetComponent<qe::TextRenderer>()->text(), "Apple");
    }
}

TEST_F(EffectTextClickScreenTest, AHeldFingerOrButtonMakesOneBurst) {
    // Touch and mouse go through the same steps, as either one must trigger on the press and not
    // on each frame it is held.
    for (bool touch : {true, false}) {
        Restart();
        pointer().SetUseTouch(touch);
        EffectTextClickScreenManager* manager = MakeManager(5);
        manager->p_IsActive = true;
        pointer().Down({400, 400});
        pointer().MoveTo({600, 300}, 20);
        pointer().Up();
        Tick(25);
        auto bursts = Bursts();
        ASSERT_EQ(bursts.size(), 1u) << (touch ? "finger" : "mouse");
        // The burst belongs to the place of the press: (400, 400) gives (−224, −32). Had it
        // followed the drag to (600, 300), it would stand at (176, 168).
        EXPECT_EQ(bursts[0]->transform().position(), glm::vec3(-224, -32, 0)) << (touch ? "finger" : "mouse");
    }
}

TEST_F(EffectTextClickScreenTest, TheTextsPopUpOneAfterAnotherAndTheBurstRemovesItselfAfterTheLast) {
    EffectTextClickScreenManager* manager = MakeManager(5);
    // Called directly, so p_IsActive need not be set. The z of −10 passed in does not reach the
    // burst, which is placed at z 0.
    manager->ClickAction({10, 20, -10});
    std::vector<EffectTextClickScreenControll*> bursts = Bursts();
    ASSERT_EQ(bursts.size(), 1u);
    // The burst destroys itself during this test. The Ref turns false when that happens, where a
    // plain pointer would be left dangling.
    qe::Ref<EffectTextClickScreenControll> burst = bursts[0];
    EXPECT_EQ(burst->transform().position(), glm::vec3(10, 20, 0));
    Tick();
    EXPECT_GT(TextOf(burst.get(), 0).localScale().x, 0.1f) << "the first is shown at once";
    EXPECT_LT(TextOf(burst.get(), 4).localScale().x, 0.01f);
    // The fifth creeps up to its first size over 1.2 s and only then grows full and flies.
    RunFor(1.1);
    EXPECT_LT(TextOf(burst.get(), 4).localScale().x, EffectTextClickScreenControll::kPopScale);
    EXPECT_EQ(TextOf(burst.get(), 4).localPosition().y, 0.0f);
    RunFor(0.2);
    EXPECT_GT(TextOf(burst.get(), 4).localPosition().y, 0.0f);
    EXPECT_GT(TextOf(burst.get(), 4).localScale().x, EffectTextClickScreenControll::kPopScale);
    // The first has risen 500 and then 100 more while it shrank away.
    RunFor(0.6);
    EXPECT_FALSE(burst->m_ListTransText[0]->activeSelf());
    EXPECT_NEAR(TextOf(burst.get(), 0).localPosition().y, 600.0f, 1e-3f);
    // Gone about 0.3 × 4 + 1.4 + 0.5 = 3.1 s after the tap, not before.
    RunFor(1.0);
    // The waits so far add up to 2.9 s and the next one brings them to 3.2 s, so the two checks
    // lie on either side of the expected end.
    EXPECT_TRUE(burst);
    RunFor(0.3);
    EXPECT_FALSE(burst);
}

TEST_F(EffectTextClickScreenTest, EachTextTakesItsOwnColourOnlyWhenThereAreEnoughColours) {
    struct Case {
        int colours;
        bool recoloured;
    };
    // The template has five texts, so 5 is the smallest list that recolours them. With 4 no text
    // is recoloured, not even the first four.
    for (const Case c : {Case{5, true}, Case{8, true}, Case{4, false}, Case{0, false}}) {
        Restart();
        EffectTextClickScreenManager* manager = MakeManager(c.colours);
        // The colours are read without a tick in between, so they must be set by the time
        // ClickAction returns.
        manager->ClickAction({});
        auto bursts = Bursts();
        ASSERT_EQ(bursts.size(), 1u);
        // A set drops duplicates, so five entries for five texts prove that no colour was used
        // twice, also when five are drawn from eight.
        std::set<float> reds;
        for (size_t i = 0; i < 5; ++i) {
            qe::Color colour = bursts[0]->m_ListTransText[i]->GetComponent<qe::TextRenderer>()->color();
            if (c.recoloured) {
                EXPECT_EQ(colour.g, 1.0f) << "a colour from the list";
                reds.insert(colour.r);
            } else {
                EXPECT_EQ(colour, kOwn) << c.colours << " colours";
            }
        }
        if (c.recoloured) {
            EXPECT_EQ(reds.size(), 5u) << "each a different one, of " << c.colours;
        }
    }
}

TEST_F(EffectTextClickScreenTest, ABrokenTemplateNeverLeavesBurstsBehind) {
    struct Case {
        const char* what;
        std::vector<bool> renderers;
        bool controll;
    };
    // The flags say which text objects get a TextRenderer. In the second case the third text lacks
    // one, which cuts the list short before the fourth.
    const Case cases[] = {
        {"no burst component", {true, true}, false},
        {"a text object that cannot show words ends the list", {true, true, false, true}, true},
        {"none can show words", {false, true}, true},
    };
    for (const Case& c : cases) {
        Restart();
        EffectTextClickScreenManager* manager = MakeManager(5, c.renderers, c.controll);
        for (int i = 0; i < 3; ++i) manager->ClickAction({});
        // Four seconds outlast a complete burst, which is gone after about 3.1 s, so anything
        // still alive here would stay.
        RunFor(4.0);
        EXPECT_TRUE(Bursts().empty()) << c.what;
        // Bursts() cannot find a copy that has no burst component, so the root objects are counted
        // as well: one more click must leave their number unchanged.
        size_t roots = engine_->RootObjects().size();
        manager->ClickAction({});
        RunFor(4.0);
        EXPECT_EQ(engine_->RootObjects().size(), roots) << c.what;
    }
}

TEST_F(EffectTextClickScreenTest, RandomIndicesAreDistinctInRangeAndNeverMoreThanExist) {
    struct Case {
        int max, count;
        size_t expected;
    };
    // The expected size is the smaller of the two numbers: asking for 7 out of 3 gives 3 indices,
    // and a zero on either side gives an empty list.
    for (const Case c : {Case{5, 5, 5}, Case{10, 3, 3}, Case{3, 7, 3}, Case{0, 2, 0}, Case{4, 0, 0}}) {
        std::vector<int32_t> got = EffectTextClickScreenControll::GetListRandom(c.max, c.count);
        EXPECT_EQ(got.size(), c.expected) << c.max << " " << c.count;
        std::set<int32_t> distinct(got.begin(), got.end());
        EXPECT_EQ(distinct.size(), got.size());
        for (int32_t v : got) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, c.max);
        }
    }
}

}  // namespace
