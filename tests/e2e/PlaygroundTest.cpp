// The development playground over the real assets, driven through the scripted pointer: a dragged
// letter moves and touches the other, a tapped balloon is heard in the recorded mix.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/detail/RenderSystem.h"
#include "game/dev/PlaygroundDrag.h"

namespace {

using qe::GameObject;

// Runs the development playground headless on a 1024x768 screen and plays scripted touches on it.
// SetUp leaves the scene loaded and one frame old. A test turns an object's name into a screen
// point, queues pointer actions at such points, then ticks until the queue has drained, so nothing
// queued has happened before RunPointer. Results are read back from the scene's own log
// components, the engine log, a recorded sound file and the renderer's last draw order.
class PlaygroundTest : public qe::test::AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        qe::InstallHeadlessSystems(engine(), 1024, 768);
        ASSERT_TRUE(engine().LoadScene("Playground"));
        Tick();
    }
    glm::vec2 ScreenOf(const char* name) {
        GameObject* go = engine().Find(name);
        glm::vec3 s = qe::Camera::main()->WorldToScreenPoint(go->transform().position());
        return {s.x, s.y};
    }
    qe::PointerDriver& pointer() { return engine().GetSystem<qe::InputSystem>()->driver(); }
    void RunPointer() {
        // The limit of 600 frames lets a script that never goes idle end in failed checks and not
        // in a hang.
        for (int i = 0; i < 600 && !pointer().idle(); ++i) Tick();
        // The extra frames let the last pointer action reach handlers and physics before a test
        // looks.
        Tick(3);
    }
};

TEST_F(PlaygroundTest, ADraggedLetterFollowsThePointerAndTouchesTheOther) {
    GameObject* b = engine().Find("Box B");
    auto* log = b->GetComponent<PlaygroundContactLog>();
    glm::vec3 before = b->transform().position();
    // Both points are taken before the drag, because Box B's own position changes with it and
    // `from` is needed again for the way back.
    glm::vec2 from = ScreenOf("Box B"), to = ScreenOf("Box C");
    pointer().Down(from);
    pointer().MoveTo(to - glm::vec2(60, 0), 30);
    pointer().Wait(5);
    // No Up was queued, so the letter is still held here and the next MoveTo carries on the same
    // drag.
    RunPointer();
    EXPECT_GT(b->transform().position().x, before.x + 300);
    EXPECT_EQ(log->contacts, 1);
    EXPECT_EQ(log_.count("contact begins: Box B touches Box C"), 1u) << log_.text();
    EXPECT_EQ(log_.count("contact begins: Box C touches Box B"), 1u) << log_.text();
    // Dragged away again: the contact ends on both sides.
    pointer().MoveTo(from, 30);
    pointer().Up();
    RunPointer();
    EXPECT_EQ(log->contacts, 0);
    EXPECT_EQ(log_.count("contact ends: Box B leaves Box C"), 1u) << log_.text();
}

TEST_F(PlaygroundTest, ATappedBalloonIsHeardAtTheTapForTheClipsLength) {
    std::string wav = TempDir() + "/heard.wav";
    auto* audio = engine().GetSystem<qe::AudioSystem>();
    ASSERT_TRUE(audio->StartRecording(wav));
    RunFor(0.5);
    pointer().Tap(ScreenOf("Balloon"));
    RunPointer();
    RunFor(1.0);
    audio->StopRecording();
    EXPECT_EQ(engine().Find("Balloon")->GetComponent<PlaygroundTapSound>()->taps, 1);

    // Read the 16-bit stereo samples back and find where the sound is.
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 44u);
    // After the 44-byte header a frame is two 16-bit channels, 4 bytes: 192044 bytes give 48000
    // frames, one second.
    size_t frames = (bytes.size() - 44) / 4;
    auto sample = [&](size_t f) {
        int16_t v;
        // Copies the first channel's two bytes; memcpy avoids a misaligned read.
        std::memcpy(&v, bytes.data() + 44 + f * 4, 2);
        return std::abs(v);
    };
    // `first` starts past the end, so it still equals `frames` if no sample is loud enough.
    size_t first = frames, last = 0;
    for (size_t f = 0; f < frames; ++f)
        if (sample(f) > 300) {
            first = std::min(first, f);
            last = f;
        }
    ASSERT_LT(first, frames) << "nothing was heard";
    double startSeconds = first / 48000.0, lengthSeconds = (last - first) / 48000.0;
    EXPECT_NEAR(startSeconds, 0.55, 0.1);  // the tap lands a few frames after half a second
    EXPECT_GT(lengthSeconds, 0.03);
    EXPECT_LT(lengthSeconds, 0.6);
}

TEST_F(PlaygroundTest, EverySortingLayerIsDrawnBackToFront) {
    Tick();
    auto& order = engine().GetSystem<qe::RenderSystem>()->lastDrawOrder();
    std::vector<std::string> layers;
    for (auto* r : order)
        if (r->gameObject()->transform().parent() &&
            r->gameObject()->transform().parent()->gameObject()->name() == "Layers")
            layers.push_back(r->sortingLayerName());
    // Comparing the whole list also catches a layer drawn twice or left out.
    EXPECT_EQ(layers,
              (std::vector<std::string>{"Default", "Item", "Item2", "Piece_Idle", "Piece_Pickup", "UI"}));
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
}

}  // namespace
