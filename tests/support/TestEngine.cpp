// Test fixture support: per-test temporary folders.
#include "TestEngine.h"

#include <cstdlib>
#include <filesystem>

namespace qe::test {

std::string EngineTest::TempDir() {
    if (tempDir_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quibo-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) tempDir_ = made;
    }
    return tempDir_;
}

EngineTest::~EngineTest() {
    engine_.reset();
    std::error_code ec;
    if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_, ec);
}

}  // namespace qe::test
