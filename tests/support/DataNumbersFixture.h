// A scene written from a list of objects, loaded with physics running and stepped, for the tests of
// numbers from data.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TestEngine.h"
#include "engine/physics/PhysicsSystem.h"

namespace qe::test {

class DataNumbersTest : public EngineTest {
  protected:
    void SetUp() override {}
    // Loads a scene of `objects` with physics running, and steps it.
    void LoadScene(const std::string& objects) {
        const std::filesystem::path data = std::filesystem::path(TempDir()) / "data";
        std::filesystem::create_directories(data / "Scenes");
        std::ofstream(data / "Scenes" / "build.json") << R"({"scenes": ["Numbers"]})";
        std::ofstream(data / "Scenes" / "Numbers.scene.json") << "{\"objects\": " << objects << "}";
        EngineOptions o;
        o.dataDir = data.string();
        o.prefsDir = TempDir() + "/prefs";
        engine_ = std::make_unique<Engine>(o);
        engine_->AddSystem(std::make_unique<PhysicsSystem>());
        log_.clear();
        ASSERT_TRUE(engine_->LoadFirstScene());
        Tick(3);
    }
};

}  // namespace qe::test
