// The game drawn with deferred frames reads exactly as the game drawn every frame: the road into a
// lesson, and a lesson itself, played by the autoplay player, compared pixel for pixel at moments
// along the way. The two are tests of their own, so ctest runs them side by side.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/render/detail/RenderSystem.h"
#include "game/dev/Autoplay.h"
#include "game/frame/SceneCtrlABC.h"

namespace {

class DeferredFramesTest : public qe::test::AssetsTest {
  protected:
    void SetUp() override {}  // each run makes its own engine
    qe::EngineOptions Options() override {
        qe::EngineOptions o = AssetsTest::Options();
        o.prefsDir = prefsDir_;                       // a fresh profile per run, so both start the same
        if (start_ == Start::LessonA) o.seed = 7000;  // draws the word set, three pieces, as the road does
        return o;
    }
    struct Moment {
        int frame;
        std::vector<uint32_t> pixels;
    };
    // Where a run starts: the first scene of the build, as the game starts, or lesson A as --letter A
    // starts it.
    enum class Start { Logo, LessonA };
    std::vector<Moment> Play(Start start, bool defer, const std::vector<int>& frames) {
        start_ = start;
        prefsDir_ = TempDir() + (defer ? "/deferred" : "/immediate");
        std::filesystem::create_directories(prefsDir_);
        engine_.reset();  // first, so the new engine is the current one on its own
        engine_ = std::make_unique<qe::Engine>(Options());
        qe::InstallHeadlessSystems(engine(), 1024, 768);
        qe::Graphics& graphics = engine().GetSystem<qe::RenderSystem>()->graphics();
        EXPECT_TRUE(graphics.SetDeferFrames(defer));
        if (start == Start::LessonA) {
            SaveScene::Scene() = 0;
            SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(0);
            EXPECT_TRUE(engine().LoadScene("QuiboABC_Gameplay"));
        } else {
            EXPECT_TRUE(engine().LoadFirstScene());
        }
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
    // Plays the run drawn every frame and deferred, and compares them at `frames`.
    void Compare(Start start, const std::vector<int>& frames) {
        std::vector<Moment> immediate = Play(start, false, frames), deferred = Play(start, true, frames);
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

    std::string prefsDir_;
    Start start_ = Start::Logo;
};

TEST_F(DeferredFramesTest, TheRoadIntoALessonReadsTheSameAsDrawnEveryFrame) {
    // The logo, the intro, the menu, the cover closed over it, and lesson A's first phase once the
    // cover has lifted (the lesson starts at about 19 s).
    Compare(Start::Logo, {90, 300, 600, 1100, 1500});
}

TEST_F(DeferredFramesTest, ALessonReadsTheSameAsDrawnEveryFrame) {
    // Lesson A from its start: the pieces jumped away from their frames, all home in a burst, the egg,
    // the egg cracking and hatching its picture, the letter loose before its word, and the story (the
    // player is done at about 51 s).
    Compare(Start::LessonA, {300, 450, 1050, 2250, 2400, 2700, 3000});
}

}  // namespace
