// A test that writes its own small data folder, then starts an engine on it.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TestEngine.h"

namespace qe::test {

class DataTest : public EngineTest {
  protected:
    // Each test writes its own small data folder, then starts an engine on it.
    void SetUp() override {}
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path p = std::filesystem::path(TempDir()) / "data" / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    void Start() {
        EngineOptions o;
        o.dataDir = TempDir() + "/data";
        o.prefsDir = TempDir() + "/prefs";
        engine_ = std::make_unique<Engine>(o);
    }
    void WriteScene(const std::string& name, const std::string& objects) {
        Write("Scenes/" + name + ".scene.json", "{\"objects\": " + objects + "}");
    }
};

}  // namespace qe::test
