// The lesson on the game's road: a data folder of its own holding the menu and gameplay scenes,
// lesson templates for C and M only (and one for D without its phase one), and the small transition template,
// whose cover is open when a test begins. What is asked of the scene controller really closes a cover and
// loads a scene.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "LessonFixture.h"
#include "game/base/GlobalDefine.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/lesson/GameplayQuiboABC.h"

namespace lesson_test {

class LessonRoadTest : public LessonTest {
  protected:
    qe::EngineOptions Options() override {
        namespace fs = std::filesystem;
        qe::EngineOptions o = LessonTest::Options();
        fs::path data = fs::path(TempDir()) / "data";
        fs::create_directories(data / "Scenes");
        fs::create_directories(data / "Resources" / "Prefabs" / "Gameplay");
        fs::copy(fs::path(QUIBO_TEST_FIXTURES) / "Resources" / "TransitionTest",
                 data / "Resources" / "TransitionTest",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        Write(data / "Scenes" / "build.json", {{"scenes", {"QuiboABC_Menu", "QuiboABC_Gameplay"}}});
        Write(data / "Scenes" / "QuiboABC_Menu.scene.json", {{"objects", {{{"name", "MenuMarker"}}}}});
        Write(data / "Scenes" / "QuiboABC_Gameplay.scene.json",
              {{"objects", {{{"name", "Gameplay"}, {"components", {{{"type", "GameplayQuiboABC"}}}}}}}});
        auto lessonFile = [&](int letter) {
            return data / "Resources" / "Prefabs" / "Gameplay" /
                   (SceneCtrlABC::ToName(static_cast<SceneCtrlABC::SCENE_NAME>(letter)) + ".prefab.json");
        };
        for (int letter : {2, 12}) Write(lessonFile(letter), LessonJson({kCat}, letter));
        // D's lesson lacks its phase one.
        nlohmann::json broken = LessonJson({kCat}, 3);
        broken["children"][0]["components"] = nlohmann::json::array();
        Write(lessonFile(3), broken);
        o.dataDir = data.string();
        return o;
    }
    static void Write(const std::filesystem::path& file, const nlohmann::json& j) {
        std::ofstream(file) << j.dump();
    }

    void SetUp() override {
        LessonTest::SetUp();
        transitions_ = CSceneTransitionManager::CreateFromTemplate("TransitionTest/Good");
        ASSERT_NE(transitions_, nullptr);
        RunFor(1.5);  // the opening cover lifts by itself
    }

    // The lesson of `letter` loaded as the menu would load it, played until its cover is open.
    void OpenLesson(int letter) {
        SaveScene::Scene() = letter;
        SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(letter);
        ASSERT_TRUE(engine().LoadScene(GlobalDefine::QUIBOABC_OLD_GAMEPLAY));
        RunFor(1.0);
    }
    int Lessons() {
        int n = 0;
        for (GameObject* root : engine().RootObjects())
            n += root->GetComponent<GameCharacterController>() != nullptr;
        return n;
    }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        engine().GetSystem<qe::InputSystem>()->HandleSdlEvent(e);
    }

    CSceneTransitionManager* transitions_ = nullptr;
};

}  // namespace lesson_test
