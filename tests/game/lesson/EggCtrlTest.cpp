// The egg on the virtual clock: a template built in code (the whole egg, seven cracks, a shell
// skeleton whose one animation lasts 2.5 s, its holders, a few decorations), tapped by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/animator/Animator.h"
#include "engine/animator/detail/AnimatorControllerLoader.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/SkeletonJson.h"
#include "game/audio/AudioManager.h"
#include "game/lesson/EggCtrl.h"
#include "game/lesson/ShakingEgg.h"

namespace {

using qe::GameObject;

// Has to equal the duration written into the skeleton text in MakeEgg, because the tests add it to
// their waits to get past the end of the shell.
constexpr float kShellSeconds = 2.5f;

// What MakeEgg puts into an egg. The defaults give a complete template, so a test names just the
// part it wants to take away or change.
struct EggParts {
    bool full = true;
    bool spine = true;
    bool skeleton = true;
    int cracks = EggCtrl::kCrackCount;
    int decorations = 2;
};

// Builds an egg in code, taps it by calling its click handler, and reads the result from which
// objects are switched on, the sounds counted and the ends counted in ends_.
class EggCtrlTest : public qe::test::EngineTest {
  protected:
    // The clip is one channel of 48000 × 10 samples at 48000 a second, so it lasts ten seconds.
    // That is longer than any test here waits between its first tap and its last count of sounds.
    void SetUp() override {
        EngineTest::SetUp();
        qe::InstallHeadlessSystems(engine());
        AudioManager::Instance()->AddAudioClip(
            qe::AudioClip::FromSamples("Egg-Shell-Break", 1, 48000, std::vector<float>(48000 * 10, 0.1f)));
    }
    // Starts over inside a test, for the next row of a table or the next seed. Objects made before
    // it must not be used afterwards. ends_ keeps its value, so a test that counts ends in a loop
    // sets it to zero itself.
    void Restart() {
        TearDown();
        SetUp();
    }

    static GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        go->SetActive(active);
        return go;
    }

    // The egg starts above the screen, as phase two places its clone.
    EggCtrl* MakeEgg(const EggParts& parts = {}, bool loopingShell = false) {
        GameObject* root = GameObject::Create("Egg");
        root->transform().SetLocalPosition({40.0f, 900.0f, 0.0f});
        // The root stays switched off until the fields and the end callback are in place, so the
        // egg does not come to life half filled in.
        root->SetActive(false);
        auto* egg = root->AddComponent<EggCtrl>();
        if (parts.full) egg->p_EggFullGO = Child(root, "Full");
        // The spine object is made even when the egg is not told of it, because the centre and
        // both decoration holders hang below it. Without the flag only the reference is missing,
        // and content can still be attached to the centre.
        GameObject* spine = Child(root, "Spine");
        if (parts.spine) egg->p_EggSpine = spine;
        if (parts.skeleton) {
            // The callback answers null to whatever it is asked; the data holds just one bone and
            // one animation.
            qe::SkeletonJson reader("egg test", [](const std::string&) { return nullptr; });
            auto data = reader.ReadText(R"({"version": 1, "bones": [{"name": "root"}],
                "animations": {"Break": {"duration": 2.5}}})",
                                        "Shell");
            auto* shell = spine->AddComponent<qe::SkeletonAnimation>();
            shell->skeletonDataAsset = data;
            shell->animationName = "Break";
            shell->loop = loopingShell;
        }
        egg->p_EggSpineCenter = Child(spine, "Center");
        egg->p_EggSpineDecorTop = Child(spine, "Top");
        // The two holders sit 60 units above and below the centre so that a move into them shows.
        // A decoration at y 5 that kept its local position under the top holder would land at y
        // 65.
        egg->p_EggSpineDecorTop->transform().SetLocalPosition({0.0f, 60.0f, 0.0f});
        egg->p_EggSpineDecorBot = Child(spine, "Bottom");
        egg->p_EggSpineDecorBot->transform().SetLocalPosition({0.0f, -60.0f, 0.0f});
        for (int i = 0; i < parts.cracks; ++i)
            egg->p_EggCrackList.push_back(Child(root, "Crack" + std::to_string(i), false));
        for (int i = 0; i < parts.decorations; ++i) {
            GameObject* d = Child(root, "Decor" + std::to_string(i), false);
            d->transform().SetLocalPosition({float(10 * i), 5.0f, 0.0f});
            egg->p_EggDecorList.push_back(d);
        }
        // Counts the calls rather than setting a flag, so that a second end would be noticed.
        egg->SetOnEnd([this] { ++ends_; });
        root->SetActive(true);
        return egg;
    }

    // Goes straight to the handler, past camera, collider and pointer. The tap therefore arrives
    // even when the egg is falling or broken, and the egg itself has to accept or refuse it.
    static void Tap(EggCtrl* egg) {
        qe::PointerEventData e;
        egg->OnPointerClick(e);
    }
    // One character per crack in list order, its digit when switched on and a dot when not: cracks
    // 0 and 1 of seven give "01.....". It looks at each crack's own switch, and the digits are
    // good for ten cracks at most.
    static std::string Cracks(const EggCtrl* egg) {
        std::string shown;
        for (size_t i = 0; i < egg->p_EggCrackList.size(); ++i)
            shown += egg->p_EggCrackList[i]->activeSelf() ? char('0' + i) : '.';
        return shown;
    }
    static int Sounds() { return AudioManager::Instance()->CountWorker("Egg-Shell-Break"); }

    int ends_ = 0;
};

// The seven cracks are shared out as one for the first tap, three for the second and three for the
// third. Within a run the first crack shows at once and the others follow over the next 0.3 s.
TEST_F(EggCtrlTest, ThreeTapsCrackTheEggInSequenceAndTheThirdBreaksIt) {
    EggCtrl* egg = MakeEgg();
    Tick();
    EXPECT_FALSE(egg->p_EggSpine->activeSelf()) << "the shell waits hidden for the break";
    // The first tap lands while the egg is still falling, and counts like any other.
    Tap(egg);
    EXPECT_EQ(Cracks(egg), "0......");
    EXPECT_EQ(Sounds(), 1);
    // Enough for the fall to finish. The drop changes the height alone, so x is still the 40 that
    // MakeEgg gave it.
    RunFor(0.4);
    EXPECT_FLOAT_EQ(egg->transform().localPosition().y, EggCtrl::kDropY);
    EXPECT_FLOAT_EQ(egg->transform().localPosition().x, 40.0f);

    struct Step {
        double after;  // seconds after the tap
        const char* cracks;
    };
    const Step second[] = {{0.0, "01....."}, {0.2, "012...."}, {0.3, "0123..."}};
    Tap(egg);
    double now = 0.0;
    for (const Step& s : second) {
        // The table counts from the tap, so each pass runs only the difference: 0, then 0.2, then
        // 0.1 s.
        RunFor(s.after - now);
        now = s.after;
        EXPECT_EQ(Cracks(egg), s.cracks) << s.after << " s after the second tap";
    }
    EXPECT_EQ(Sounds(), 2);
    EXPECT_TRUE(egg->EnableInput());

    Tap(egg);
    EXPECT_EQ(Cracks(egg), "01234..");
    EXPECT_EQ(Sounds(), 3);
    RunFor(0.2);
    EXPECT_EQ(Cracks(egg), "012345.");
    EXPECT_TRUE(egg->p_EggFullGO->activeSelf()) << "not broken before the last crack";
    // The break comes with the end of the third run, so a seventh crack is not seen here: by 0.3 s
    // the shell has taken over and the cracks are switched off.
    RunFor(0.1);
    EXPECT_FALSE(egg->EnableInput());
    EXPECT_TRUE(egg->p_EggSpine->activeSelf());
    EXPECT_FALSE(egg->p_EggFullGO->activeSelf());
    EXPECT_EQ(Cracks(egg), ".......") << "the shell replaces the whole egg, cracks and all";

    // A tap on the broken egg is nothing.
    Tap(egg);
    RunFor(0.3);
    // The refused tap is not even counted. No end is reported yet either, as the shell's 2.5 s
    // have barely begun.
    EXPECT_EQ(egg->CurTouchCount(), 3);
    EXPECT_EQ(Sounds(), 3);
    EXPECT_EQ(ends_, 0);
}

// Run once with a shell that plays a single time and once with one that loops, since a looping
// animation finishes again and again while the egg may report its end just once.
TEST_F(EggCtrlTest, TheContentJumpsFromWhereItLeftTheEggAndTheShellEndsTheEggOnce) {
    for (bool looping : {false, true}) {
        Restart();
        ends_ = 0;
        EggCtrl* egg = MakeEgg({}, looping);
        GameObject* picture = GameObject::Create("Picture");
        // Tilted on purpose, so that the check after the jump shows the picture is set upright as
        // it leaves.
        picture->transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
        egg->AttachToEggCenter(picture, {0.0f, 15.0f, 0.0f});
        Tick();
        EXPECT_FALSE(picture->activeInHierarchy()) << "unseen inside the closed shell";
        EXPECT_EQ(picture->transform().localPosition(), glm::vec3(0.0f, 15.0f, 0.0f));
        RunFor(0.5);
        // All three taps fall in the same instant; a tap does not have to wait for the cracks of
        // the one before.
        for (int i = 0; i < 3; ++i) Tap(egg);
        RunFor(0.25);
        ASSERT_TRUE(egg->p_EggSpine->activeSelf());
        EXPECT_TRUE(picture->activeInHierarchy());

        // The break comes 0.2 to 0.25 s after the taps, and 1.8 s later means 2.0 to 2.05 s. The
        // picture is therefore checked at 1.95 s, still inside, and at 2.10 s, already out.
        RunFor(1.7);
        const glm::vec3 left = picture->transform().position();
        EXPECT_EQ(picture->transform().parent(), &egg->p_EggSpineCenter->transform()) << "still in the egg";
        float top = -1e9f;
        RunFor(0.15);
        ASSERT_EQ(picture->transform().parent(), nullptr) << "it leaves the egg 1.8 s after the break";
        EXPECT_NEAR(picture->transform().eulerAngles().z, 0.0f, 1e-3f);
        // Goes frame by frame to catch the highest point, which one long run would skip over. By
        // the last frame the picture has come down again to where it left the egg.
        for (int frame = 0; frame < 66; ++frame) {
            Tick();
            top = std::max(top, picture->transform().position().y);
        }
        // The tolerance is tight, so one of the sampled frames has to fall close to the top of the
        // jump. A change of the frame step or the jump's length can upset this check.
        EXPECT_NEAR(top, left.y + EggCtrl::kJumpHeight, 1e-3f);
        EXPECT_NEAR(picture->transform().position().y, left.y, 1e-3f);
        EXPECT_NEAR(picture->transform().position().x, left.x, 1e-3f);

        RunFor(kShellSeconds + 3.0);  // well past one or two more loops of a looping shell
        EXPECT_EQ(ends_, 1) << (looping ? "looping" : "single") << " shell";
        EXPECT_FALSE(egg->p_EggSpine->activeSelf());
    }
}

TEST_F(EggCtrlTest, AFourthTapInsideTheLastCrackRunIsCountedSilentlyAndRestartsTheCountdown) {
    EggCtrl* egg = MakeEgg();
    GameObject* picture = GameObject::Create("Picture");
    egg->AttachToEggCenter(picture);
    RunFor(0.5);
    for (int i = 0; i < 3; ++i) Tap(egg);
    RunFor(0.1);
    Tap(egg);  // the fourth breaks the egg at once, with no shake, sound or crack of its own
    EXPECT_EQ(egg->CurTouchCount(), 4);
    EXPECT_EQ(Sounds(), 3);
    EXPECT_TRUE(egg->p_EggSpine->activeSelf());
    EXPECT_FALSE(egg->EnableInput());
    RunFor(0.2);  // the third tap's run still shows its cracks and breaks the egg again
    EXPECT_EQ(Cracks(egg), ".......");
    // The countdown runs from the second break, so 1.8 s after the first the picture is still inside.
    RunFor(1.65);
    // Counted from the three taps, the first break is at 0.1 s and its countdown would end at 1.9
    // s. Now it is 1.95 s and the picture is still inside. The second break, by 0.25 s, lets it go
    // by 2.05 s, before the next check at 2.15 s.
    EXPECT_NE(picture->transform().parent(), nullptr);
    RunFor(0.2);
    EXPECT_EQ(picture->transform().parent(), nullptr);
    RunFor(kShellSeconds);
    // Two breaks still make one end.
    EXPECT_EQ(ends_, 1);
}

// An index below half the count, rounded down, goes on top. With three decorations the half is 1,
// so index 0 goes to the top and 1 and 2 to the bottom; a single one has a half of 0 and goes to
// the bottom.
TEST_F(EggCtrlTest, TheDecorationGoesToTheTopOrBottomHalfByItsPlaceInTheList) {
    // For each count, the holder of each index: the first half of the list goes on top.
    struct Case {
        int count;
        std::string holders;  // T or B per index
    };
    const Case cases[] = {{1, "B"}, {2, "TB"}, {3, "TBB"}, {4, "TTBB"}};
    for (const Case& c : cases) {
        std::string seen(c.holders.size(), '?');
        // The egg picks its decoration at random, so seeds are tried until every index has come up
        // once. An index not drawn in 39 tries leaves its '?' and fails the comparison at the end.
        for (uint64_t seed = 1; seed < 40 && seen.find('?') != std::string::npos; ++seed) {
            Restart();
            // Seeded after the restart and before the egg is made, so that the pick follows from
            // this seed.
            qe::Random::InitState(seed);
            EggParts parts;
            parts.decorations = c.count;
            EggCtrl* egg = MakeEgg(parts);
            Tick();
            GameObject* decor = egg->EggDecorGO();
            ASSERT_NE(decor, nullptr);
            int index = egg->EggDecorIndex();
            ASSERT_GE(index, 0);
            ASSERT_LT(index, c.count);
            for (int i = 0; i < c.count; ++i)
                EXPECT_EQ(egg->p_EggDecorList[size_t(i)]->activeSelf(), i == index) << "only the chosen one";
            // The egg must have landed before the position is noted, or its own fall would count
            // as movement of the decoration.
            RunFor(0.5);
            for (int i = 0; i < 3; ++i) Tap(egg);
            const glm::vec3 before = decor->transform().position();
            RunFor(0.3);
            qe::Transform* holder = decor->transform().parent();
            // An 'x' stands for any other parent, such as the root it started under, and matches
            // no expected letter.
            seen[size_t(index)] = holder == &egg->p_EggSpineDecorTop->transform()   ? 'T'
                                  : holder == &egg->p_EggSpineDecorBot->transform() ? 'B'
                                                                                    : 'x';
            EXPECT_NEAR(glm::distance(decor->transform().position(), before), 0.0f, 1e-3f)
                << "it keeps its place";
        }
        EXPECT_EQ(seen, c.holders) << c.count << " decorations";
    }
}

TEST_F(EggCtrlTest, ATemplateMissingAPartDropsButNeverTakesATap) {
    struct Case {
        const char* what;
        EggParts parts;
    };
    // Fields not named keep their defaults, so each row lacks exactly one part.
    const Case cases[] = {
        {"no whole egg", {.full = false}},
        {"no shell", {.spine = false}},
        {"no shell skeleton", {.skeleton = false}},
        {"no cracks", {.cracks = 0}},
    };
    for (const Case& c : cases) {
        Restart();
        ends_ = 0;
        EggCtrl* egg = MakeEgg(c.parts);
        GameObject* picture = GameObject::Create("Picture");
        egg->AttachToEggCenter(picture);
        RunFor(0.5);
        EXPECT_FLOAT_EQ(egg->transform().localPosition().y, EggCtrl::kDropY) << c.what;
        EXPECT_EQ(picture->transform().parent(), &egg->p_EggSpineCenter->transform())
            << c.what << " keeps it";
        for (int i = 0; i < 3; ++i) Tap(egg);
        // A complete egg would break within 0.3 s and end 2.5 s later, so 4.5 s is ample for a
        // wrongly accepted tap to show up.
        RunFor(kShellSeconds + 2.5);
        EXPECT_EQ(egg->CurTouchCount(), 0) << c.what;
        EXPECT_EQ(Sounds(), 0) << c.what;
        EXPECT_EQ(ends_, 0) << c.what;
    }
}

// With three cracks the later steps of the runs point past the end of the list. They must be
// passed over without holding up the break, which comes within 0.3 s as with a full list.
TEST_F(EggCtrlTest, AShortCrackListShowsWhatItHasAndTheEggStillEnds) {
    EggParts parts;
    parts.cracks = 3;
    EggCtrl* egg = MakeEgg(parts);
    RunFor(0.5);
    for (int i = 0; i < 3; ++i) Tap(egg);
    RunFor(0.3);
    EXPECT_TRUE(egg->p_EggSpine->activeSelf());
    // The break came by 0.25 s and the shell lasts 2.5 s, so the end is due by 2.75 s; this wait
    // reaches 2.8 s.
    RunFor(kShellSeconds);
    EXPECT_EQ(ends_, 1);
}

TEST_F(EggCtrlTest, TheEggFindsItsJitterWhichJittersInsideItsRadiusOnlyWhenStarted) {
    GameObject* root = GameObject::Create("Egg");
    root->SetActive(false);
    auto* shake = root->AddComponent<ShakingEgg>();
    shake->ShakeRadius = 5;
    root->transform().SetPosition({100.0f, 50.0f, 4.0f});
    root->SetActive(true);
    Tick(3);
    EXPECT_EQ(root->transform().position(), glm::vec3(100.0f, 50.0f, 4.0f)) << "nothing starts it by itself";

    shake->StartShake(true);
    EXPECT_TRUE(shake->IsShaking());
    int moved = 0;
    glm::vec3 last = root->transform().position();
    for (int frame = 0; frame < 60; ++frame) {
        Tick();
        glm::vec3 p = root->transform().position();
        // Measured in the plane only, because the jitter sets z to 0 although the object started
        // at 4.
        EXPECT_LE(glm::distance(glm::vec2(p), glm::vec2(100.0f, 50.0f)), 5.0f + 1e-4f);
        EXPECT_EQ(p.z, 0.0f);
        // Counts the frames that differ from the one before. The check below asks for more than 50
        // of 60, leaving room for a few that do not move.
        moved += p != last;
        last = p;
    }
    EXPECT_GT(moved, 50);
    // Had it taken the present place as its new centre, up to 5 units off, the object could stray
    // as far as 10 from the first one.
    shake->StartShake(false);  // a second start keeps the first centre
    Tick();
    EXPECT_LE(glm::distance(glm::vec2(root->transform().position()), glm::vec2(100.0f, 50.0f)), 5.0f + 1e-4f);
    shake->StopShake();
    // Stopping does not bring the object back to its centre; it rests wherever it is at that
    // moment.
    glm::vec3 stopped = root->transform().position();
    Tick(5);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(root->transform().position(), stopped);

    // And an egg that carries one knows it.
    GameObject* eggRoot = GameObject::Create("Egg2");
    auto* jitter = eggRoot->AddComponent<ShakingEgg>();
    // This object is already active, so the fields have to be filled before the first Tick. The
    // jitter is not assigned: the egg finds it on its own object, and does not start it.
    auto* egg = eggRoot->AddComponent<EggCtrl>();
    GameObject* full = GameObject::Create("Full");
    GameObject* spine = GameObject::Create("Spine");
    spine->AddComponent<qe::SkeletonAnimation>();
    egg->p_EggFullGO = full;
    egg->p_EggSpine = spine;
    egg->p_EggCrackList.push_back(GameObject::Create("Crack"));
    Tick();
    EXPECT_EQ(egg->ShakeEffect(), jitter);
    EXPECT_FALSE(jitter->IsShaking());
}

// The template as the lesson data writes it, with a collider taking real taps and an animator whose
// named states the egg plays.
TEST_F(EggCtrlTest, ATemplateFromDataTakesRealTapsAndPlaysItsNamedStates) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    // Half the view is 768 units high. The conversion from screen to world used for the taps below
    // rests on this size and on the camera standing at x and y 0.
    cam->AddComponent<qe::Camera>()->SetOrthographicSize(768);
    nlohmann::json cracks = nlohmann::json::array(), crackRefs = nlohmann::json::array();
    for (int i = 0; i < 7; ++i) {
        cracks.push_back({{"name", "Crack" + std::to_string(i)}, {"active", false}});
        crackRefs.push_back({{"ref", "Crack" + std::to_string(i)}});
    }
    nlohmann::json data = nlohmann::json::parse(R"({"name": "Egg", "active": false, "components": [
        {"type": "BoxCollider2D", "m_Size": [200, 260]},
        {"type": "Animator", "m_DefaultState": "Idle"},
        {"type": "EggCtrl", "p_EggFullGO": {"ref": "Full"}, "p_EggSpine": {"ref": "Spine"},
         "p_EggDecorList": [{"ref": "Bow"}], "p_EggSpineDecorTop": {"ref": "Spine/Top"},
         "p_EggSpineDecorBot": {"ref": "Spine/Bottom"}, "p_EggSpineCenter": {"ref": "Spine/Center"},
         "m_Animator": {"ref": "."}, "m_NameAnimEggFall": "Landed", "m_NameAnimEggWait": "Opened"}],
      "children": [
        {"name": "Full"}, {"name": "Bow", "active": false},
        {"name": "Spine", "components": [
            {"type": "SkeletonAnimation", "skeletonDataAsset": {"skeleton": "SkeletonTest/Story"},
             "animationName": "Loop", "loop": true}],
         "children": [{"name": "Center"}, {"name": "Top"}, {"name": "Bottom"}]}]})");
    for (auto& c : cracks) data["children"].push_back(c);
    // The index 2 is the EggCtrl entry in the component list above, after the collider and the
    // animator. Reordering that list would put the cracks on the wrong component.
    data["components"][2]["p_EggCrackList"] = crackRefs;
    GameObject* root = qe::Instantiate(qe::Prefab::FromJson(data, "Egg", "egg test"));
    ASSERT_NE(root, nullptr);
    auto* animator = root->GetComponent<qe::Animator>();
    // Set while the root is still switched off, so the states named in the egg's data exist before
    // it plays any of them.
    animator->SetController(
        qe::AnimatorControllerLoader::FromJson(nlohmann::json::parse(R"({"defaultState": "Idle", "states": [
            {"name": "Idle", "length": 1, "loop": true}, {"name": "Landed", "length": 1, "loop": true},
            {"name": "Opened", "length": 1, "loop": true}]})"),
                                               "egg states", "Egg"));
    auto* egg = root->GetComponent<EggCtrl>();
    ASSERT_NE(egg, nullptr);
    egg->SetOnEnd([this] { ++ends_; });
    root->transform().SetPosition({0.0f, 900.0f, 0.0f});
    root->SetActive(true);
    RunFor(0.5);
    EXPECT_EQ(animator->GetCurrentStateName(), "Landed");
    ASSERT_EQ(egg->EggDecorGO(), root->transform().Find("Bow")->gameObject());

    // Screen to world is x × 2 − 1024, 768 − y × 2: the egg, landed at y −283, is at (512, 525).
    qe::PointerDriver& pointer = engine().GetSystem<qe::InputSystem>()->driver();
    // Lands at (-824, 568) in the world, far outside the 200 by 260 box, so it must not be
    // counted. The taps below land at (0, -282), inside it.
    pointer.Tap({100, 100});  // beside the egg
    pointer.Wait(10);
    for (int i = 0; i < 3; ++i) {
        pointer.Tap({512, 525});
        pointer.Wait(10);
    }
    // The taps are queued in the driver and carried out as time runs, so this second has to cover
    // all of them and the break that follows.
    RunFor(1.0);
    EXPECT_EQ(egg->CurTouchCount(), 3);
    EXPECT_EQ(Sounds(), 3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Opened");
    EXPECT_FALSE(egg->p_EggFullGO->activeSelf());
    EXPECT_EQ(egg->EggDecorGO()->transform().parent(), &egg->p_EggSpineDecorBot->transform())
        << "a single decoration goes to the bottom half";
    RunFor(2.0);
    // The shell's animation loops here too, yet the egg has ended once.
    EXPECT_EQ(ends_, 1);
}

}  // namespace
