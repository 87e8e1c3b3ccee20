// The game drawn with deferred frames reads exactly as the game drawn every frame: the same road
// into a lesson and the lesson itself, played by the autoplay player, compared pixel for pixel at
// moments along the way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/render/RenderSystem.h"
#include "game/dev/Autoplay.h"

namespace {

class DeferredFramesTest : public qe::test::AssetsTest {
  protected:
    void SetUp() override {}  // each run makes its own engine
    qe::EngineOptions Options() override {
        qe::EngineOptions o = AssetsTest::Options();
        o.prefsDir = prefsDir_;  // a fresh profile per run, so both start the same
        return o;
    }
    struct Moment {
        int frame;
        std::vector<uint32_t> pixels;
    };
    std::vector<Moment> Play(bool defer, const std::vector<int>& frames) {
        prefsDir_ = TempDir() + (defer ? "/deferred" : "/immediate");
        std::filesystem::create_directories(prefsDir_);
        engine_.reset();  // first, so the new engine is the current one on its own
        engine_ = std::make_unique<qe::Engine>(Options());
        qe::InstallHeadlessSystems(engine(), 1024, 768);
        qe::Graphics& graphics = engine().GetSystem<qe::RenderSystem>()->graphics();
        EXPECT_TRUE(graphics.SetDeferFrames(defer));
        EXPECT_TRUE(engine().LoadFirstScene());
        Autoplay::Options options;
        options.letters = {0};
        Autoplay bot(options, 11);
        bot.out = [](const std::string&) {};
        std::vector<Moment> moments;
        for (int frame = 1; frame <= frames.back(); ++frame) {
            if (!bot.BeforeFrame(engine(), 1.0 / 60.0)) break;
            Tick();
            if (std::find(frames.begin(), frames.end(), frame) == frames.end()) continue;
            SDL_Surface* s = graphics.frameSurface();
            Moment m{frame, std::vector<uint32_t>(static_cast<size_t>(s->w) * s->h)};
            for (int y = 0; y < s->h; ++y)
                std::memcpy(&m.pixels[static_cast<size_t>(y) * s->w],
                            static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                            static_cast<size_t>(s->w) * 4);
            moments.push_back(std::move(m));
        }
        return moments;
    }

    std::string prefsDir_;
};

TEST_F(DeferredFramesTest, TheRoadAndALessonReadTheSameAsDrawnEveryFrame) {
    // The logo, the intro, the menu and the cover (the first 20 s), then lesson A's two phases to its
    // end panel (it ends after about 70 s).
    const std::vector<int> frames = {90, 600, 1100, 1500, 2100, 2700, 3300, 3900, 4200};
    std::vector<Moment> immediate = Play(false, frames), deferred = Play(true, frames);
    ASSERT_EQ(immediate.size(), frames.size()) << "the lesson ended before the last moment";
    ASSERT_EQ(deferred.size(), immediate.size());
    for (size_t i = 0; i < immediate.size(); ++i) {
        const auto &a = immediate[i].pixels, &b = deferred[i].pixels;
        size_t differing = 0;
        for (size_t p = 0; p < a.size(); ++p) differing += a[p] != b[p];
        EXPECT_EQ(differing, 0u) << "at frame " << immediate[i].frame;
    }
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
}

}  // namespace
