// The headless engine every test runs on: a virtual clock, a fixed seed, captured log lines, and
// headless frames rasterised only when a test reads their pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace qe::test {

class EngineTest : public ::testing::Test {
  protected:
    // Most tests check what happens, not what is seen: the headless Graphics a test makes draws a
    // frame only when its pixels are read, which gives the very pixels drawing every frame would.
    EngineTest();
    void SetUp() override { engine_ = std::make_unique<Engine>(Options()); }
    void TearDown() override { engine_.reset(); }
    virtual EngineOptions Options() {
        EngineOptions o;
        o.seed = 12345;
        o.dataDir = QUIBO_TEST_FIXTURES;
        o.prefsDir = TempDir();  // never the player's own preferences
        return o;
    }
    // A fresh, empty folder for this test, removed when the test ends.
    std::string TempDir();
    ~EngineTest() override;
    // Runs `frames` frames of `dt` seconds each.
    void Tick(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine_->Tick(dt);
    }
    // Runs frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds, double dt = 1.0 / 60.0) {
        int frames = static_cast<int>(seconds / dt + 0.5);
        Tick(frames, dt);
    }
    Engine& engine() { return *engine_; }

    LogCapture log_;
    std::string tempDir_;
    std::unique_ptr<Engine> engine_;
};

// The same, over the packaged game assets.
class AssetsTest : public EngineTest {
  protected:
    EngineOptions Options() override {
        EngineOptions o = EngineTest::Options();
        o.dataDir = QUIBO_SOURCE_ASSETS;
        return o;
    }
};

}  // namespace qe::test
