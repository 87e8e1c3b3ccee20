// What the app's tests share: a scratch folder per test and files written into it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quibo::test {

namespace fs = std::filesystem;

class ScratchFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quibo-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    static void Write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // A folder with what the game needs to start: a build list naming `firstScene`, that scene's file
    // with `sceneText`, and a Resources folder.
    fs::path MakeDataFolder(const fs::path& dir, const std::string& firstScene = "Empty",
                            const std::string& sceneText = "{\"objects\": []}") {
        Write(dir / "Scenes" / "build.json", "{\"scenes\": [\"" + firstScene + "\"]}");
        if (!firstScene.empty()) Write(dir / "Scenes" / (firstScene + ".scene.json"), sceneText);
        fs::create_directories(dir / "Resources");
        return dir;
    }

    fs::path root_;
};

}  // namespace quibo::test
