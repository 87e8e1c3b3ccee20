// Fuzzes skeleton data: reading it, then posing and animating a skeleton of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/assets/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/Skeleton.h"
#include "engine/skeleton/detail/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::fuzz::SharedEngine();  // for the sprites attachments name
    qe::SkeletonJson reader("Fuzz.skel.json",
                            [](const std::string& path) { return qe::Resources::Load<qe::Sprite>(path); });
    auto skeleton = reader.ReadText(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz");
    if (!skeleton) return 0;
    // Every animation on every skin, stepped through a second, so timelines and events all run.
    std::vector<std::string> skins{""};
    for (const auto& skin : skeleton->skins()) skins.push_back(skin->name());
    for (const std::string& skin : skins) {
        qe::Skeleton pose(skeleton);
        qe::AnimationState state(skeleton);
        if (!skin.empty()) pose.SetSkin(skin);
        auto step = [&](float seconds) {
            state.Update(seconds);
            state.Apply(pose);
            pose.UpdateWorldTransform();
        };
        for (const auto& animation : skeleton->animations()) {
            state.SetAnimation(0, animation.get(), true);
            state.AddAnimation(1, animation.get(), false, 0.1f);
            for (int i = 0; i < 6; ++i) step(0.2f);
        }
        if (skeleton->animations().empty()) step(0.1f);
    }
    return 0;
}
