// No dead ends over the real assets: each scene of the road and the lesson templates, damaged in a
// scratch copy of the data in each of the ways a file goes bad, and reached through real pointer
// input. The child lands on the intro or the menu within seconds, its cover lifted, its lock opening
// the gate and its main button leading on; one line names the file. After the logo there is nowhere
// to go back to, so the run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "OverlayButtonAt.h"
#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/animator/Animator.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GlobalDefine.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/frame/IntroABC.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/lesson/GameCharacterController.h"
#include "game/lesson/GameplayQuiboABC.h"
#include "game/menu/DragWheel.h"
#include "game/ui/UIControllerABC.h"

namespace {

namespace fs = std::filesystem;
using qe::GameObject;

// The ways a packaged file goes bad.
enum class Damage { CutShort, Empty, NotJson, WrongShape, Missing, NoLesson };
const char* DamageName(Damage d) {
    switch (d) {
        case Damage::CutShort:
            return "cut short";
        case Damage::Empty:
            return "empty";
        case Damage::NotJson:
            return "not JSON";
        case Damage::WrongShape:
            return "JSON the loader refuses";
        case Damage::Missing:
            return "missing";
        case Damage::NoLesson:
            return "an object with no lesson in it";
    }
    return "?";
}
constexpr Damage kFileDamages[] = {Damage::CutShort, Damage::Empty, Damage::NotJson, Damage::WrongShape,
                                   Damage::Missing};

const std::string kIntro = GlobalDefine::QUIBOABC_OLD_INTRO;
const std::string kMenu = GlobalDefine::QUIBOABC_OLD_MENU;
const std::string kGameplay = GlobalDefine::QUIBOABC_OLD_GAMEPLAY;

std::string SceneFile(const std::string& scene) {
    return "Scenes/" + scene + ".scene.json";
}
std::string TemplateFile(int letter) {
    return "Resources/" + GameplayQuiboABC::TemplatePath(letter) + ".prefab.json";
}

class NoDeadEndsTest : public qe::test::AssetsTest {
  protected:
    // A data folder of links to the packaged one, but for the folders that hold the files a case
    // damages: those hold links of their own, so a damaged file replaces one link and nothing else.
    qe::EngineOptions Options() override {
        qe::EngineOptions o = AssetsTest::Options();
        if (data_.empty()) {
            data_ = fs::path(TempDir()) / "data";
            Mirror(QUIBO_SOURCE_ASSETS, data_, "");
        }
        o.dataDir = data_.string();
        return o;
    }
    void Mirror(const fs::path& from, const fs::path& to, const std::string& relative) {
        static const std::set<std::string> opened = {"", "Scenes", "Resources", "Resources/Prefabs",
                                                     "Resources/Prefabs/Gameplay"};
        if (!opened.count(relative)) {
            fs::create_symlink(from, to);
            return;
        }
        fs::create_directories(to);
        for (const fs::directory_entry& e : fs::directory_iterator(from)) {
            std::string name = e.path().filename().string();
            Mirror(e.path(), to / name, relative.empty() ? name : relative + "/" + name);
        }
    }
    // Puts the damaged form of a packaged file (relative to the data folder) in place of its link.
    void Break(const std::string& relative, Damage damage) {
        fs::path at = data_ / relative;
        std::ifstream in(fs::path(QUIBO_SOURCE_ASSETS) / relative, std::ios::binary);
        std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(original.empty()) << relative;
        fs::remove(at);
        const bool scene = relative.rfind("Scenes/", 0) == 0;
        std::string bytes;
        switch (damage) {
            case Damage::Missing:
                return;
            case Damage::CutShort:
                bytes = original.substr(0, original.size() / 2);
                break;
            case Damage::Empty:
                break;
            case Damage::NotJson:
                bytes = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + "not a scene at all";
                break;
            case Damage::WrongShape:
                // A scene written as one object, a template written as a list.
                bytes = scene ? R"({"name": "Root", "components": []})" : "[]";
                break;
            case Damage::NoLesson:
                bytes = R"({"name": "Root", "components": []})";
                break;
        }
        std::ofstream(at, std::ios::binary) << bytes;
    }
    // Puts `text` in place of a packaged file's link.
    void Replace(const std::string& relative, const std::string& text) {
        fs::remove(data_ / relative);
        std::ofstream(data_ / relative, std::ios::binary) << text;
    }
    void Repair(const std::string& relative) {
        fs::path at = data_ / relative;
        fs::remove(at);
        fs::create_symlink(fs::path(QUIBO_SOURCE_ASSETS) / relative, at);
    }

    // A fresh run on the scratch data, as the game starts one.
    void StartRun() {
        engine_.reset();  // first, so the new engine is the current one on its own
        engine_ = std::make_unique<qe::Engine>(Options());
        qe::InstallHeadlessSystems(engine(), 1024, 768);
        log_.clear();
    }

    static constexpr double kDt = 1.0 / 20;
    // Runs frames until `done` holds or `seconds` of game time pass; the seconds it took.
    double RunUntil(const std::function<bool()>& done, double seconds) {
        double t = 0;
        for (; t < seconds && !done(); t += kDt) Tick(1, kDt);
        return t;
    }
    qe::PointerDriver& Pointer() { return engine().GetSystem<qe::InputSystem>()->driver(); }
    void TapAt(glm::vec2 at) {
        Pointer().Tap(at);
        Tick(3, kDt);
    }

    // The cover is up and the screen takes touches: no change under way, every cover resting open.
    bool CoverOpen() {
        CSceneTransitionManager* t = CSceneTransitionManager::Instance();
        if (!t || t->isTransiting() || !qe::EventSystem::Current()->enabled()) return false;
        for (const auto& c : t->controllers()) {
            qe::Animator* a = c ? c->transitionAnimator() : nullptr;
            if (!a) continue;
            std::string state = a->GetCurrentStateName();
            if (state == "Expand" || state == "Loop" || a->IsPlaying("Close")) return false;
        }
        return true;
    }
    // On `scene`, loaded since the scene the run started in, with its cover open.
    bool Landed(const std::string& scene) {
        return engine().activeSceneName() == scene && engine().activeSceneId() != startSceneId_ &&
               !engine().sceneLoadPending() && CoverOpen();
    }

    // The centre on the screen of a button of the overlay, by its path under UIControllerABC.
    glm::vec2 Button(const std::string& path) { return qe::test::OverlayButtonAt(engine(), path); }
    GameObject* Gate() {
        GameObject* ui = engine().Find("UIControllerABC");
        qe::Transform* gate = ui ? ui->transform().Find("ParentGate") : nullptr;
        return gate ? gate->gameObject() : nullptr;
    }
    // The lock opens the grown-ups' gate to a real tap, and the gate's close gives the screen back.
    void ExpectTheLockOpensTheGate() {
        GameObject* gate = Gate();
        ASSERT_NE(gate, nullptr);
        ASSERT_FALSE(gate->activeSelf());
        TapAt(Button("ParentExit"));
        EXPECT_TRUE(gate->activeSelf()) << "the lock did not open the gate";
        RunUntil([] { return false; }, 1.6);
        TapAt(Button("ParentGate/Dialog/Close"));
        EXPECT_FALSE(gate->activeSelf());
        RunUntil([] { return false; }, 0.5);
    }

    // Where a wheel letter's balloon-and-letter touch area is on the screen.
    glm::vec2 WheelLetter(int letter) {
        GameObject* wheel = engine().Find("Wheel");
        EXPECT_NE(wheel, nullptr);
        qe::Transform* t = wheel ? wheel->transform().Find(std::to_string(letter)) : nullptr;
        EXPECT_NE(t, nullptr) << "letter " << letter;
        if (!t) return {-1, -1};
        glm::vec3 s = qe::Camera::main()->WorldToScreenPoint(t->position() + glm::vec3(0, 150, 0));
        return {s.x, s.y};
    }
    DragWheel* Wheel() {
        GameObject* go = engine().Find("Wheel");
        return go ? go->GetComponent<DragWheel>() : nullptr;
    }
    IntroABC* Intro() {
        GameObject* go = engine().Find("IntroABC");
        return go ? go->GetComponent<IntroABC>() : nullptr;
    }
    bool LessonUp(int letter) {
        GameCharacterController* c = GameCharacterController::Instance();
        return engine().activeSceneName() == kGameplay && c &&
               c->m_SceneName == static_cast<SceneCtrlABC::SCENE_NAME>(letter) && CoverOpen();
    }

    // Taps a letter of the wheel (the one in its slot, or one beside it) once the wheel takes taps.
    void TapTheWheel(int letter) {
        auto ready = [&] { return Wheel() && Wheel()->canClick() && CoverOpen(); };
        RunUntil(ready, 3);
        ASSERT_TRUE(ready());
        TapAt(WheelLetter(letter));
        ASSERT_TRUE(Wheel()->isDone()) << "the wheel took no tap";
    }
    // Waits for the intro's play area and presses it.
    void PressPlay() {
        auto ready = [&] { return Intro() && Intro()->canPlay() && CoverOpen(); };
        RunUntil(ready, 8);
        ASSERT_TRUE(ready());
        TapAt({512, 600});
        ASSERT_FALSE(Intro()->canPlay()) << "the play area took no tap";
    }

    fs::path data_;
    int startSceneId_ = 0;
};

// The ways a child reaches a damaged file, and the screen that must come back.
struct Road {
    const char* name;
    const char* what;
    std::string file;     // under the data folder
    std::string start;    // the scene the run starts in
    std::string landing;  // where the child must end up
    std::vector<Damage> damages;
};
void PrintTo(const Road& road, std::ostream* out) {
    *out << road.what;
}
constexpr int kRoadLetter = 10;  // K
const std::vector<Damage> kEveryDamage(std::begin(kFileDamages), std::end(kFileDamages));
const Road kRoads[] = {
    {"MenuFromTheIntro", "the menu, from the intro's play button", SceneFile(kMenu), kIntro, kIntro,
     kEveryDamage},
    {"LessonSceneFromTheWheel", "the lesson scene, from the wheel", SceneFile(kGameplay), kMenu, kMenu,
     kEveryDamage},
    {"LessonTemplateFromTheWheel", "K's lesson, from the wheel", TemplateFile(kRoadLetter), kMenu, kMenu,
     kEveryDamage},
    {"IntroFromALessonsHomeButton", "the intro, from a lesson's home button", SceneFile(kIntro), kGameplay,
     kMenu, kEveryDamage},
    // The menu's file again: one way of damage shows the step back past it to the intro.
    {"MenuFromALessonsMenuButton",
     "the menu, from a lesson's menu button",
     SceneFile(kMenu),
     kGameplay,
     kIntro,
     {Damage::CutShort}},
};

class NoDeadEndsRoadTest : public NoDeadEndsTest, public ::testing::WithParamInterface<Road> {
  protected:
    // The child's taps that ask for the damaged file.
    void Reach(const Road& road) {
        if (road.start == kIntro) {
            PressPlay();
        } else if (road.start == kMenu) {
            TapTheWheel(kRoadLetter);
        } else {
            RunUntil([&] { return LessonUp(kRoadLetter); }, 4);
            ASSERT_TRUE(LessonUp(kRoadLetter));
            if (road.landing == kMenu) {
                TapAt(Button("UIInGame/Home"));
                TapAt(Button("UIInGame/Home"));  // the second press goes home
            } else {
                TapAt(Button("UIInGame/Menu"));
            }
            ASSERT_TRUE(CSceneTransitionManager::Instance()->isTransiting()) << "the button took no press";
        }
    }
};

// The file damaged in each way, reached the way a child reaches it: within seconds the child is on
// the intro or the menu, its cover lifted, its lock opening the gate to a tap and its main button
// leading on; one line names the file, and the run's letter and flags fit the screen.
TEST_P(NoDeadEndsRoadTest, TheDamagedFileLeadsBackToAScreenThatWorks) {
    const Road& road = GetParam();
    for (Damage damage : road.damages) {
        SCOPED_TRACE(std::string(road.what) + ", " + DamageName(damage));
        StartRun();
        UIControllerABC::m_isBackFromGame() = road.start == kMenu;  // the wheel at once
        SaveScene::Scene() = kRoadLetter;
        SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(kRoadLetter);
        ASSERT_TRUE(engine().LoadScene(road.start));
        Tick(1, kDt);
        startSceneId_ = engine().activeSceneId();
        Break(road.file, damage);

        Reach(road);
        if (HasFatalFailure()) return;
        const double took = RunUntil([&] { return Landed(road.landing); }, 8);
        EXPECT_TRUE(Landed(road.landing)) << engine().activeSceneName() << "\n" << log_.text();
        EXPECT_LT(took, 6.0) << "seconds of game time to a working screen";
        EXPECT_FALSE(engine().sceneLoadFailed());
        EXPECT_EQ(log_.count(qe::LogLevel::Error, fs::path(road.file).filename().string()), 1u)
            << log_.text();
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 1u) << log_.text();
        EXPECT_EQ(static_cast<int>(SaveScene::strScene()), SaveScene::Scene());
        EXPECT_EQ(SaveScene::Scene(), kRoadLetter) << "the letter the child chose stays the current one";
        EXPECT_EQ(UIControllerABC::m_isBackFromGame(), road.landing == kMenu) << "the wheel shows at once";

        // The screen works: its lock where it has one, and its main button once the file is back.
        // Whatever the damage, the screen gone back to is loaded afresh, so its main button is
        // followed on the first damage of each road. A lesson template that failed stays failed for
        // the run (a resource is read once): there the wheel opens the next letter's lesson.
        Repair(road.file);
        const bool mainButton = damage == road.damages.front();
        if (road.landing == kMenu) {
            ExpectTheLockOpensTheGate();
            if (mainButton) {
                const int next = road.file == TemplateFile(kRoadLetter) ? kRoadLetter + 1 : kRoadLetter;
                TapTheWheel(next);
                RunUntil([&] { return LessonUp(next); }, 8);
                EXPECT_TRUE(LessonUp(next)) << "the wheel's letter did not open its lesson\n" << log_.text();
            }
        } else {
            ExpectTheLockOpensTheGate();
            PressPlay();  // the intro takes its press whatever the damage
            if (mainButton) {
                RunUntil([&] { return Landed(kMenu); }, 6);
                EXPECT_TRUE(Landed(kMenu)) << "the play button did not reach the menu\n" << log_.text();
            }
        }
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 1u) << log_.text();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, NoDeadEndsRoadTest, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.name);
                         });

// Every letter's lesson template, damaged (each letter in another way), sends the gameplay scene
// back to the menu, the wheel to show at once on that letter, with one line naming that letter's
// file. The lesson load alone is what differs from letter to letter, so the menu and the gameplay
// scene are small stand-ins here: the road with the real ones is above.
TEST_F(NoDeadEndsTest, EveryLessonTemplateThatCannotBeUsedGoesBackToTheMenu) {
    constexpr Damage kTemplateDamages[] = {Damage::CutShort,   Damage::Empty,   Damage::NotJson,
                                           Damage::WrongShape, Damage::Missing, Damage::NoLesson};
    Replace(SceneFile(kMenu), R"({"objects": [{"name": "MenuMarker"}]})");
    Replace(SceneFile(kGameplay),
            R"({"objects": [{"name": "Gameplay", "components": [{"type": "GameplayQuiboABC"}]}]})");
    StartRun();
    for (int letter = 0; letter < SceneCtrlABC::SCENE_NAME_COUNT; ++letter) {
        const Damage damage = kTemplateDamages[letter % std::size(kTemplateDamages)];
        const std::string file = TemplateFile(letter);
        SCOPED_TRACE(file + ", " + DamageName(damage));
        log_.clear();
        Break(file, damage);
        SaveScene::Scene() = letter;
        SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(letter);
        UIControllerABC::m_isBackFromGame() = false;
        ASSERT_TRUE(engine().LoadScene(kGameplay));
        Tick(3, kDt);
        EXPECT_EQ(engine().activeSceneName(), kMenu);
        EXPECT_NE(engine().Find("MenuMarker"), nullptr);
        EXPECT_EQ(GameCharacterController::Instance(), nullptr) << "no lesson was left behind";
        EXPECT_TRUE(UIControllerABC::m_isBackFromGame());
        EXPECT_EQ(SaveScene::Scene(), letter);
        EXPECT_EQ(log_.count(qe::LogLevel::Error, fs::path(file).filename().string()), 1u) << log_.text();
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 1u) << log_.text();
        Repair(file);
    }
}

// After the logo there is no screen that worked to go back to, and going round the logo again
// would never end: the run gives up, with one line, and the app ends it with exit status 1.
TEST_F(NoDeadEndsTest, AnIntroThatCannotBeLoadedAfterTheLogoEndsTheRun) {
    for (Damage damage : kFileDamages) {
        SCOPED_TRACE(DamageName(damage));
        StartRun();
        Break(SceneFile(kIntro), damage);
        ASSERT_TRUE(engine().LoadFirstScene());
        RunUntil([&] { return engine().sceneLoadFailed(); }, 4);
        EXPECT_TRUE(engine().sceneLoadFailed());
        EXPECT_EQ(engine().activeSceneName(), kIntro);
        EXPECT_EQ(log_.count(qe::LogLevel::Error, "QuiboABC_IntroScene.scene.json"), 1u) << log_.text();
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 1u) << log_.text();
        Repair(SceneFile(kIntro));
    }
}

}  // namespace
