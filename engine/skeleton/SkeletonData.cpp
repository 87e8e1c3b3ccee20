// Lookups of the shared skeleton description, and loading it as a resource.
#include "engine/skeleton/SkeletonData.h"

#include "engine/assets/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/detail/TextureAtlas.h"
#include "engine/skeleton/detail/SkeletonJson.h"

namespace qe {

// Answers name and index lookups on a shared skeleton description and builds that description from
// a file. LoadFile runs the reader first and then, when atlases are enabled, moves the attachments
// of all skins onto packed textures. The named lookups share Lookup, which turns a name into a
// position in the matching vector, so the index maps and vectors must stay in step.
const SpriteAttachment* Skin::Find(int slot, std::string_view attachment) const {
    // Also covers a skin with no slots, such as the default skin as the constructor makes it.
    if (slot < 0 || static_cast<size_t>(slot) >= bySlot_.size()) return nullptr;
    const auto& m = bySlot_[slot];
    auto it = m.find(attachment);
    return it == m.end() ? nullptr : &it->second;
}

size_t Skin::attachmentCount() const {
    size_t n = 0;
    for (const auto& m : bySlot_) n += m.size();
    return n;
}

// The default skin exists from the start at index 0, because defaultSkin() dereferences the first
// entry without a check.
SkeletonData::SkeletonData(std::string name, std::string source)
    : name_(std::move(name)), source_(std::move(source)) {
    skins_.push_back(std::make_unique<Skin>("default", 0));
    skinIndex_["default"] = 0;
}

std::shared_ptr<const SkeletonData> SkeletonData::Empty() {
    static const std::shared_ptr<const SkeletonData> empty =
        std::make_shared<SkeletonData>("", "(no skeleton)");
    return empty;
}

std::shared_ptr<SkeletonData> SkeletonData::LoadFile(const std::string& file, const std::string& name) {
    SkeletonJson reader(file, [](const std::string& path) { return Resources::Load<Sprite>(path); });
    auto data = reader.ReadFile(file, name);
    if (data && TextureAtlas::enabled()) data->PackAttachments();
    return data;
}

// Works in two passes, since packing needs the sprites of every skin together before any
// attachment can be changed.
void SkeletonData::PackAttachments() {
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const auto& skin : skins_)
        for (const auto& slot : skin->bySlot_)
            for (const auto& [name, attachment] : slot)
                if (attachment.sprite) sprites.push_back(attachment.sprite);
    auto packed = TextureAtlas::Pack(sprites, name_ + " atlas");
    if (packed.empty()) return;
    // Same size, pivot and pixels per unit: the corners stay, only the texture rectangle moves.
    for (auto& skin : skins_)
        for (auto& slot : skin->bySlot_)
            for (auto& [name, attachment] : slot)
                if (auto it = attachment.sprite ? packed.find(attachment.sprite.get()) : packed.end();
                    it != packed.end()) {
                    // The map is keyed by the old sprite's address; `sprites` still holds the old
                    // ones, so no address is reused during the loop.
                    attachment.sprite = it->second;
                    attachment.uv = attachment.sprite->uvRect();
                }
}

int SkeletonData::Lookup(const std::map<std::string, int, std::less<>>& index, std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

// Points into the vector itself, so adding bones later could leave the pointer dangling; skins and
// animations are held by unique_ptr and stay put.
const BoneData* SkeletonData::FindBone(std::string_view name) const {
    int i = FindBoneIndex(name);
    return i < 0 ? nullptr : &bones_[i];
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
    int i = FindSlotIndex(name);
    return i < 0 ? nullptr : &slots_[i];
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    int i = Lookup(skinIndex_, name);
    return i < 0 ? nullptr : skins_[i].get();
}

const EventData* SkeletonData::FindEvent(std::string_view name) const {
    int i = Lookup(eventIndex_, name);
    return i < 0 ? nullptr : &events_[i];
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    int i = Lookup(animationIndex_, name);
    return i < 0 ? nullptr : animations_[i].get();
}

}  // namespace qe
