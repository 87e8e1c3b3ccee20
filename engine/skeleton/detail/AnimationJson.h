// Reads one animation of a skeleton file: bone and slot timelines, event keys and the duration.
// Keys with a missing, negative or out-of-order time, unknown bones, slots, attachments or events
// are reported and left out; the rest of the animation still loads.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/detail/Curve.h"

namespace qe {

class SkeletonData;
class SkeletonJsonReport;

class AnimationJson {
  public:
    // Bones, slots, skins and events of `data` must already be read: timelines refer to them.
    AnimationJson(const SkeletonData& data, SkeletonJsonReport& report) : data_(data), report_(report) {}
    // Null (reported) when `j` is not an animation object.
    std::unique_ptr<Animation> Read(const std::string& name, const nlohmann::json& j);

  private:
    struct Context;
    void ReadBoneTimelines(const nlohmann::json& bones, Context& ctx);
    void ReadSlotTimelines(const nlohmann::json& slots, Context& ctx);
    void ReadEvents(const nlohmann::json& events, Context& ctx);
    template <int N, class T>
    void ReadValueKeys(const nlohmann::json& keys, T& timeline, const char* const (&fields)[N],
                       const std::array<float, N>& defaults, const std::string& item, Context& ctx);
    // Every key's time: present, a number, not negative, not before the previous key, within an
    // explicit duration. False (reported) when the key must be left out.
    bool ReadKeyTime(const nlohmann::json& key, float previous, float& out, const std::string& item,
                     Context& ctx);
    Curve ReadCurve(const nlohmann::json& key, const std::string& item);
    // The array of keys of a timeline, or null (reported) when it is not one.
    const nlohmann::json* KeyList(const nlohmann::json& j, const std::string& item);

    const SkeletonData& data_;
    SkeletonJsonReport& report_;
};

}  // namespace qe
