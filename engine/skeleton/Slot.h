// A slot in one skeleton: the colour it tints its attachment with and the attachment it shows.
// Attachments change through Skeleton, which knows the skins that resolve their names.
#pragma once

#include <string>

#include "engine/core/Color.h"

namespace qe {

struct SlotData;
struct SpriteAttachment;

class Slot {
  public:
    explicit Slot(const SlotData& data);

    const SlotData& data() const { return *data_; }
    const std::string& name() const;
    int boneIndex() const;

    Color color = Color::white();
    // What the slot shows: null when nothing, or when its name is in neither the skin nor the default.
    const SpriteAttachment* attachment() const { return attachment_; }
    // The name asked for, kept even when no skin has it so a later skin change can resolve it.
    const std::string& attachmentName() const { return attachmentName_; }

  private:
    friend class Skeleton;
    const SlotData* data_;
    std::string attachmentName_;
    const SpriteAttachment* attachment_ = nullptr;
};

}  // namespace qe
