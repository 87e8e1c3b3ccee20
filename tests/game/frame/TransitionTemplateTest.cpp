// Transition templates with a part missing still change scenes (never a crash, never a frozen game),
// and the packaged template has every cover and the whole loading state, held long enough to be seen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "TransitionFixture.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UILineRenderer.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/frame/Singleton.h"

namespace {

using namespace transition_test;

// Runs the transition manager on fixture templates that lack a part, then on the packaged
// template. A row of this table pairs one edit of the template's JSON with what must still work
// afterwards; the fixture applies the edit before it instantiates the template. The cover tests
// follow one cycle: DeloyTransition, frames until the action has run, CloseAllTransitions, frames
// until the cover is gone. The order matters, since a request made while another change is still
// covering is dropped.
struct BrokenCase {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    bool covered;    // a Fade cover plays, so the action waits for it
    size_t threats;  // threats the manager drives
    bool character;  // the manager found the character's graphic
};

TEST_F(TransitionTest, ABrokenTemplateStillChangesScenes) {
    // The path is captured by value because the returned lambda runs later, inside the fixture. A
    // failed ASSERT in there leaves only the lambda, but it still marks the test as failed.
    auto remove = [](std::string path) {
        return [path](nlohmann::json& t) { ASSERT_TRUE(RemoveNode(t, path)) << path; };
    };
    auto dropComponent = [](std::string path, std::string type) {
        return [path, type](nlohmann::json& t) {
            nlohmann::json* node = FindNode(t, path);
            ASSERT_NE(node, nullptr) << path;
            auto& cs = (*node)["components"];
            for (auto it = cs.begin(); it != cs.end(); ++it)
                if ((*it)["type"] == type) {
                    // Erasing invalidates the iterator, so the lambda returns at once instead of
                    // going on with the loop.
                    cs.erase(it);
                    return;
                }
            // Reached when no component has that type; without it a misspelt type would quietly
            // test the whole template.
            FAIL() << type << " not on " << path;
        };
    };
    // A threat that lacks its path, line or controller drops out alone, leaving 2 of 3. Without a
    // usable Fade cover the action runs at once, but threats and character are still found. The
    // empty edit of the first row is skipped by the fixture and gives the baseline.
    const std::vector<BrokenCase> cases = {
        {"whole", {}, true, 3, true},
        {"no Fade controller", remove("Fade"), false, 3, true},
        {"Fade without Layers", remove("Fade/Layers"), false, 3, true},
        {"Fade's Layers without an animator", dropComponent("Fade/Layers", "Animator"), false, 3, true},
        {"no LoadingState", remove("LoadingState"), true, 0, false},
        {"no Threats", remove("LoadingState/Threats"), true, 0, false},
        {"a threat without its Path", remove("LoadingState/Threats/Shark/Path"), true, 2, true},
        {"a threat without its Controller", remove("LoadingState/Threats/Fin/Controller"), true, 2, true},
        {"a Path without its line", dropComponent("LoadingState/Threats/Fin/Path", "UILineRenderer"), true, 2,
         true},
        {"no MainChar", remove("LoadingState/MainChar"), true, 3, false},
        {"MainChar without its controller", dropComponent("LoadingState/MainChar", "CLoadingCharController"),
         true, 3, false},
        {"no PirateBot", remove("LoadingState/MainChar/PirateBot"), true, 3, false},
        {"no Windscreen for the opening", remove("Windscreen"), true, 3, true},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old engine is destroyed first; a plain assignment would build the new one while the
        // old one still existed.
        engine_.reset();
        engine_ = std::make_unique<qe::Engine>(Options());
        qe::InstallHeadlessSystems(engine(), 320, 240);
        CSceneTransitionManager* m = CreateOpened(c.edit);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->threats().size(), c.threats);
        EXPECT_EQ(m->pirateGraphic() != nullptr, c.character);

        // Two changes in a row, each with its cover lifted: the second must be accepted too.
        for (int change = 0; change < 2; ++change) {
            int ran = 0;
            m->DeloyTransition([&] { ++ran; }, Type::Fade);
            // With a cover the count goes from 0 to 1 during the frames below. Without one it is 1
            // already and must stay 1, so the action may not run a second time.
            EXPECT_EQ(ran, c.covered ? 0 : 1) << "change " << change;
            RunFor(0.6);
            EXPECT_EQ(ran, 1) << "change " << change;
            EXPECT_FALSE(m->isTransiting());
            m->CloseAllTransitions(0);
            RunFor(0.6);
        }
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
    }
}

TEST_F(TransitionTest, AFlashWithoutOneOfItsCirclesLeavesThemAllUntinted) {
    // Tinting is all or nothing: with one of the five circles gone, the other four must keep their
    // white.
    CSceneTransitionManager* m = CreateOpened(
        [](nlohmann::json& t) { ASSERT_TRUE(RemoveNode(t, "Flash/Layers/Group/Circle Start")); });
    m->DeloyTransition([] {}, Type::Flash);
    RunFor(0.6);
    EXPECT_NE(m->mainTransitionColor(), qe::Color::white());  // a colour was still picked
    qe::GameObject* layers = Utilities::FindObject(m->gameObject(), "Flash");
    for (const char* circle : {"Circle Follower", "Circle Follower Fade", "Full Circle", "Circle Fade"}) {
        qe::GameObject* go = Utilities::FindObject(layers, circle);
        ASSERT_NE(go, nullptr) << circle;
        EXPECT_EQ(go->GetComponent<qe::Image>()->color(), qe::Color::white()) << circle;
    }
}

TEST_F(TransitionTest, AMissingTemplateOrConfigurationGivesNoManagerAndTheLogSaysTheGameStaysPut) {
    struct Case {
        const char* why;
        std::function<CSceneTransitionManager*()> manager;
        const char* named;  // what the error line must name
    } cases[] = {
        {"the template is missing",
         [] { return CSceneTransitionManager::CreateFromTemplate("TransitionTest/Absent"); },
         "TransitionTest/Absent"},
        // The fixture data has no general configuration at all.
        {"no configuration", [] { return CSceneTransitionManager::Instance(); }, "general configuration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine_.reset();
        engine_ = std::make_unique<qe::Engine>(Options());
        qe::InstallHeadlessSystems(engine(), 320, 240);
        // Clears the log after the engine is set up, so the counts below start with the scene
        // load.
        log_.clear();
        ASSERT_TRUE(engine().LoadScene("Empty"));
        Tick();
        EXPECT_EQ(c.manager(), nullptr);
        // A failed creation must not leave a manager registered.
        EXPECT_EQ(RegisteredInstance<CSceneTransitionManager>(), nullptr);
        // Asking for a scene after the failure must neither change the scene nor add a second
        // error line.
        SceneCtrlABC::Instance()->LoadNextScene("QuiboABC_Menu");
        RunFor(1.0);
        EXPECT_EQ(engine().activeSceneName(), "Empty");
        // One line for the run, and it says what the player gets.
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 1u) << log_.text();
        // With one error in total, a count of 1 for both texts means that the same line carries
        // both.
        EXPECT_EQ(log_.count(qe::LogLevel::Error, c.named), 1u) << log_.text();
        EXPECT_EQ(log_.count(qe::LogLevel::Error, "the game stays in the current scene"), 1u) << log_.text();
    }
}

TEST_F(TransitionTest, ASecondCopyOfTheManagerRemovesItselfAndTheFirstStays) {
    CSceneTransitionManager* m = CreateOpened();
    qe::Ref<CSceneTransitionManager> first(m);
    qe::GameObject* copy = qe::Instantiate(m->gameObject());
    // The handle tells whether the copy is gone without touching a destroyed object.
    qe::Ref<qe::GameObject> copyRef(copy);
    Tick();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(CSceneTransitionManager::Instance(), first.get());
}

// Uses the packaged assets on a 640 by 480 screen, which is why the pixel tests below read (320,
// 240) as the middle.
class TransitionPackagedTest : public qe::test::AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        qe::InstallHeadlessSystems(engine(), 640, 480);
    }
};

TEST_F(TransitionPackagedTest, TheTemplateHasEveryCoverAndTheWholeLoadingState) {
    CSceneTransitionManager* m = CSceneTransitionManager::Instance();
    ASSERT_NE(m, nullptr) << log_.text();
    std::set<Type> kinds;
    for (const auto& c : m->controllers()) {
        kinds.insert(c->TransitionType());
        qe::Animator* a = c->transitionAnimator();
        ASSERT_NE(a, nullptr) << ENumCollection::Name(c->TransitionType());
        // These four states are the cycle of a cover; FindState gives a negative index for a name
        // it does not have.
        for (const char* state : {"Idle", "Expand", "Loop", "Close"})
            EXPECT_GE(a->controller()->FindState(state), 0) << state;
    }
    // A set shows a missing or an extra kind, but two controllers of the same kind would count
    // once.
    EXPECT_EQ(kinds, (std::set<Type>{Type::Rainbow, Type::Windscreen, Type::Flash, Type::Fade}));
    ASSERT_GE(m->threats().size(), 3u);
    std::set<CLoadingThreatController::ThreatType> threatKinds;
    for (const auto& t : m->threats()) {
        threatKinds.insert(t->m_ThreatType);
        // A path needs two points to have any length to travel.
        EXPECT_GE(t->m_PathPointList.size(), 2u);
        EXPECT_NE(t->m_WaterChunkImg.get(), nullptr);
    }
    EXPECT_EQ(threatKinds.size(), 3u);
    EXPECT_NE(m->pirateController(), nullptr);
    EXPECT_NE(m->pirateGraphic(), nullptr);
}

TEST_F(TransitionPackagedTest, EveryCoverShowsTheChaseAndTheFrightBeforeTheSceneChanges) {
    CSceneTransitionManager* m = CSceneTransitionManager::Instance();
    ASSERT_NE(m, nullptr) << log_.text();
    ASSERT_NE(m->pirateGraphic(), nullptr);
    // Lets the opening cover lift first, otherwise the reference pixel would show that cover.
    RunFor(2.0);
    auto* render = engine().GetSystem<qe::RenderSystem>();
    // With nothing else on screen, the screen's middle shows the clear colour until a cover is up.
    qe::Color bare = render->graphics().ReadPixel(320, 240);
    // Screenshots are taken only if this variable is set; its value is the folder they are written
    // to.
    const char* shots = std::getenv("QUIBO_TRANSITION_SHOTS");
    constexpr double kFrame = 1.0 / 60;
    for (Type kind : {Type::Fade, Type::Windscreen, Type::Flash, Type::Rainbow}) {
        SCOPED_TRACE(ENumCollection::Name(kind));
        bool changed = false;
        m->DeloyTransition([&] { changed = true; }, kind);
        double seconds = 0, shownAt = -1;
        bool coveredWhenShown = false;
        CLoadingThreatController* threat = nullptr;
        glm::vec2 threatFrom{0.0f};
        // The limit of 3 seconds turns a change that hangs into a failed check instead of an
        // endless loop.
        while (!changed && seconds < 3.0) {
            Tick();
            seconds += kFrame;
            // Taken once per cover, on the first frame with the threats on. The start position is
            // kept to measure later how far the threat has moved.
            if (shownAt < 0 && m->threatsGO()->activeSelf()) {
                shownAt = seconds;
                coveredWhenShown = render->graphics().ReadPixel(320, 240) != bare;
                threat = m->threats()[static_cast<size_t>(m->threatIndex())].get();
                threatFrom = threat->m_ThreatRectTrans->anchoredPosition();
            }
            // The first shot falls on the frame where the loading state appears, so its name ends
            // in 0ms; the number is the time since then.
            if (shots && shownAt > 0 && std::fmod(seconds - shownAt, 0.3) < kFrame / 2)
                render->RequestScreenshot(std::string(shots) + "/" + ENumCollection::Name(kind) + "-" +
                                          std::to_string(static_cast<int>((seconds - shownAt) * 1000)) +
                                          "ms.png");
        }
        ASSERT_TRUE(changed);
        // The threat pointer is set together with shownAt, so this check also keeps the lines
        // below from reading through null.
        ASSERT_GE(shownAt, 0.0) << "the loading state never came up";
        // The loading state comes up once the cover is closed ...
        EXPECT_GE(shownAt, 0.3);
        EXPECT_LE(shownAt, 0.7);
        EXPECT_TRUE(coveredWhenShown);
        // ... and stays long enough to see the threat chase the character and the character take
        // fright half a second in, but no longer than that.
        double loading = seconds - shownAt;
        // The lower limit is 1.2 - 1.5 / 60 = 1.175 seconds: 71 frames (1.183) pass and 70 (1.167)
        // do not. At the other end 79 frames (1.317) are too many.
        EXPECT_GE(loading, 1.2 - 1.5 * kFrame);  // the two events land on frames
        EXPECT_LE(loading, 1.3);
        EXPECT_GT(glm::distance(threat->m_ThreatRectTrans->anchoredPosition(), threatFrom), 100.0f);
        EXPECT_EQ(m->pirateGraphic()->AnimationState().GetCurrent(0)->Animation().name(), "Bot_Swim_Scare");
        // One frame after the change the cover must still hide the screen, because nobody has
        // asked it to close yet.
        Tick();
        EXPECT_NE(render->graphics().ReadPixel(320, 240), bare);
        m->CloseAllTransitions(0);
        // The next kind relies on this: if the threats were still on, its shownAt would be set on
        // the very first frame.
        RunFor(1.2);
        EXPECT_TRUE(qe::EventSystem::Current()->enabled());
        EXPECT_FALSE(m->threatsGO()->activeSelf());
    }
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
}

}  // namespace
