// One posed instance of a SkeletonData: bones, slots, the current skin and the skeleton's colour.
// Each object showing a skeleton owns one; the data it points at is shared.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/skeleton/Slot.h"
#include "engine/skeleton/detail/Bone.h"

namespace qe {

class SkeletonData;
class Skin;
struct SpriteAttachment;

class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    // In draw order, back to front.
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // Multiplies every slot's colour when drawn; its alpha fades the whole skeleton.
    Color color = Color::white();
    // The skeleton's placement in its object's space; a negative scale mirrors it.
    float x = 0.0f, y = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;

    // Switches skin; every slot's attachment is looked up again by name in the new skin, then in
    // the default skin. False (logged) when there is no skin of that name, leaving the skin as it was.
    bool SetSkin(std::string_view name);
    const Skin* skin() const { return skin_; }
    // The attachment of a slot by name in the current skin, then the default skin; null if neither has it.
    const SpriteAttachment* GetAttachment(int slot, std::string_view name) const;
    // Shows an attachment on a slot (an empty name hides it). False when the slot does not exist.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
    void SetSlotAttachment(int slot, std::string_view attachmentName);

    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();  // colours and setup attachments
    void SetToSetupPose();
    // Derives every bone's world transform from the local poses, parents first.
    void UpdateWorldTransform();

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const Skin* skin_ = nullptr;  // null: the default skin alone
};

}  // namespace qe
