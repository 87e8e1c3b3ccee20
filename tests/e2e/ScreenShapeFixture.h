// The screen shapes children's devices have, and a fixture that starts a fresh headless game on one:
// for checks that every scene looks and works right on each of them.
#pragma once

#include <memory>

#include "TestEngine.h"
#include "app/StandardSystems.h"

namespace qe::test {

struct ScreenShape {
    const char* name;
    int w, h;
};
inline constexpr ScreenShape kScreenShapes[] = {
    {"4:3", 1024, 768}, {"16:10", 1280, 800}, {"16:9", 1600, 900}, {"19.5:9", 1560, 720}};

class ScreenShapeTest : public AssetsTest {
  protected:
    void StartOn(const ScreenShape& screen) {
        engine_.reset();  // first, so the new engine is the current one on its own
        engine_ = std::make_unique<Engine>(Options());
        InstallHeadlessSystems(engine(), screen.w, screen.h);
    }
};

}  // namespace qe::test
