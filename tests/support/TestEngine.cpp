// Test fixture support: per-test temporary folders, deferred headless frames.
#include "TestEngine.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/detail/Graphics.h"

namespace qe::test {

// Defers headless drawing while a test's fixture lives, and gives the test a temporary folder made
// on first request and deleted with the fixture.
EngineTest::EngineTest() {
    Graphics::SetDeferHeadlessFrames(true);
}

std::string EngineTest::TempDir() {
    if (tempDir_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quibo-test-XXXXXX").string();
        // mkdtemp fills in the X's in place; on failure the path stays empty and the next call
        // tries again.
        if (char* made = mkdtemp(pattern.data())) tempDir_ = made;
    }
    return tempDir_;
}

EngineTest::~EngineTest() {
    engine_.reset();
    Graphics::SetDeferHeadlessFrames(false);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_, ec);
}

}  // namespace qe::test
