// The volume shortcut: a fade stays within what a source can play.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/AudioTweens.h"

namespace qe::test {
namespace {

using TweenTargetsTest = TweenTest;

TEST_F(TweenTargetsTest, AudioVolumeFadesWithinWhatASourceCanPlay) {
    struct Case {
        float from, to, expect;
    } cases[] = {{1.0f, 0.0f, 0.0f}, {0.2f, 1.5f, 1.0f}, {0.5f, -1.0f, 0.0f}};
    for (auto c : cases) {
        auto* source = GameObject::Create("a")->AddComponent<AudioSource>();
        source->volume = c.from;
        DOFade(*source, c.to, 0.5f);
        RunFor(0.5);
        EXPECT_EQ(source->volume, c.expect) << c.from << " -> " << c.to;
    }
}

}  // namespace
}  // namespace qe::test
