// The shared, immutable description of a skeleton read from a .skel.json file: bones, slots in
// draw order, skins of sprite attachments, declared events and animations. Loaded once per file and
// shared by every Skeleton made from it; per-object pose and playback live in Skeleton and AnimationState.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/skeleton/Animation.h"

namespace qe {

class Sprite;

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // always below `index`, so posing bones in order visits every parent first
    float x = 0.0f, y = 0.0f;
    float rotationDegrees = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float length = 0.0f;  // for tools and debugging; posing does not use it
};

struct SlotData {
    std::string name;  // may contain '/', e.g. "Loading_Zintaro/Effect_Nuoc2"
    int index = 0;
    int bone = 0;
    Color color = Color::white();
    std::string attachment;  // the setup attachment's name; empty: none
};

// A sprite drawn on a slot's bone. The sprite's pivot sits at (x, y) in bone space, turned by
// `rotationDegrees` and stretched to width × height world units, then scaled.
struct SpriteAttachment {
    std::string name;
    std::string spritePath;
    std::shared_ptr<Sprite> sprite;  // null when the sprite is missing: the attachment draws nothing
    float x = 0.0f, y = 0.0f;
    float rotationDegrees = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float width = 0.0f, height = 0.0f;  // the sprite's own size unless the file says otherwise
    Color color = Color::white();
    // Derived once at load: the corners in bone space (bottom-left, bottom-right, top-right, top-left)
    // and the texture rectangle (u0, v0) top-left to (u1, v1) bottom-right.
    glm::vec2 corners[4]{};
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
};

class Skin {
  public:
    Skin(std::string name, size_t slotCount) : name_(std::move(name)), bySlot_(slotCount) {}
    const std::string& name() const { return name_; }
    const SpriteAttachment* Find(int slot, std::string_view attachment) const;
    // The attachments of one slot, by name.
    const std::map<std::string, SpriteAttachment, std::less<>>& attachments(int slot) const {
        return bySlot_.at(slot);
    }
    size_t attachmentCount() const;

  private:
    friend class SkeletonJson;
    friend class SkeletonData;
    std::string name_;
    std::vector<std::map<std::string, SpriteAttachment, std::less<>>> bySlot_;
};

class SkeletonData {
  public:
    static constexpr const char* kResourceKind = "skeleton";
    static std::vector<std::string> Extensions() { return {".skel.json"}; }
    // Reads a file through the current engine's resources for its sprites; null (logged) when the file
    // cannot be read or is not a skeleton at all. Bad items inside are logged and left out.
    static std::shared_ptr<SkeletonData> LoadFile(const std::string& file, const std::string& name);

    // `source` names the data in log lines: the file it came from.
    SkeletonData(std::string name, std::string source);
    // An empty skeleton, for components whose data is missing: nothing to pose, play or draw.
    static std::shared_ptr<const SkeletonData> Empty();

    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<std::unique_ptr<Skin>>& skins() const { return skins_; }
    const std::vector<EventData>& events() const { return events_; }
    const std::vector<std::unique_ptr<Animation>>& animations() const { return animations_; }

    // Each -1 / null when there is nothing of that name.
    int FindBoneIndex(std::string_view name) const { return Lookup(boneIndex_, name); }
    int FindSlotIndex(std::string_view name) const { return Lookup(slotIndex_, name); }
    const BoneData* FindBone(std::string_view name) const;
    const SlotData* FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Skin& defaultSkin() const { return *skins_.front(); }  // always present, maybe empty
    const EventData* FindEvent(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;

  private:
    friend class SkeletonJson;
    // Puts the small pictures of every skin on one shared texture, so a pose draws in few batches.
    void PackAttachments();
    static int Lookup(const std::map<std::string, int, std::less<>>& index, std::string_view name);

    std::string name_;
    std::string source_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::unique_ptr<Skin>> skins_;  // the default skin first
    std::vector<EventData> events_;
    std::vector<std::unique_ptr<Animation>> animations_;
    std::map<std::string, int, std::less<>> boneIndex_, slotIndex_, skinIndex_, eventIndex_, animationIndex_;
};

}  // namespace qe
