// Reads the .skel.json format (docs/skeleton-format.md) into SkeletonData. Every problem is logged
// with the file and the item; what is sound still loads, and nothing in the file can crash the game.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/skeleton/detail/SkeletonJsonReport.h"

namespace qe {

class SkeletonData;
class Sprite;
struct SpriteAttachment;

class SkeletonJson {
  public:
    // Limits on what one file may hold: far above any real skeleton, low enough that broken or
    // hostile data cannot exhaust memory. Items past a limit are reported and left out.
    static constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;
    static constexpr size_t kMaxBones = 1024;
    static constexpr size_t kMaxSlots = 1024;
    static constexpr size_t kMaxSkins = 256;
    static constexpr size_t kMaxAttachmentsPerSkin = 4096;
    static constexpr size_t kMaxEventTypes = 1024;
    static constexpr size_t kMaxAnimations = 1024;
    static constexpr size_t kMaxKeysPerTimeline = 10000;

    // Finds the sprite for an attachment's resource path; null when there is none.
    using SpriteLookup = std::function<std::shared_ptr<Sprite>(const std::string& path)>;

    // `source` names the data in log lines (the file path); `name` becomes the data's name.
    SkeletonJson(std::string source, SpriteLookup sprites);

    // Null (logged) only when the file cannot be read, is not JSON, or is not an object.
    std::shared_ptr<SkeletonData> ReadFile(const std::string& file, const std::string& name);
    std::shared_ptr<SkeletonData> ReadText(std::string_view text, const std::string& name);
    std::shared_ptr<SkeletonData> Read(const nlohmann::json& root, const std::string& name);
    int problems() const { return report_.problems(); }

  private:
    void ReadBones(const nlohmann::json& bones, SkeletonData& data);
    void ReadSlots(const nlohmann::json& slots, SkeletonData& data);
    void ReadSkins(const nlohmann::json& skins, SkeletonData& data);
    void ReadSkin(const std::string& name, const nlohmann::json& skin, SkeletonData& data);
    bool ReadAttachment(const std::string& name, const nlohmann::json& j, const std::string& item,
                        SpriteAttachment& out);
    void ReadEvents(const nlohmann::json& events, SkeletonData& data);
    void ReadAnimations(const nlohmann::json& animations, SkeletonData& data);
    void CheckSetupAttachments(const SkeletonData& data);

    SkeletonJsonReport report_;
    SpriteLookup sprites_;
    // Sprites asked for in this file, so a missing one is reported once however many attachments use it.
    std::map<std::string, std::shared_ptr<Sprite>> spriteCache_;
};

}  // namespace qe
