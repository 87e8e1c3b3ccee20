// Posing and skinning of one skeleton instance.
#include "engine/skeleton/detail/Skeleton.h"

#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonData.h"

namespace qe {

// Holds one instance's pose over shared data, with bones and slots built in the data's order so
// that an index found in the data also fits the vectors here. A slot keeps both the name of its
// attachment and the pointer that name resolved to, and a change of skin resolves the names again.
// World transforms are a separate last step: edits to local poses show in them only after
// UpdateWorldTransform.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(data ? std::move(data) : SkeletonData::Empty()) {
    bones_.reserve(data_->bones().size());
    for (const BoneData& b : data_->bones()) bones_.emplace_back(b);
    slots_.reserve(data_->slots().size());
    for (const SlotData& s : data_->slots()) slots_.emplace_back(s);
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_->FindBoneIndex(name);
    return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data_->FindSlotIndex(name);
    return i < 0 ? nullptr : &slots_[i];
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* skin = name.empty() ? &data_->defaultSkin() : data_->FindSkin(name);
    if (!skin) {
        Log::Error(data_->source() + ": no skin '" + std::string(name) + "'");
        return false;
    }
    skin_ = skin;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        // The name stays even when the lookup finds nothing, so a later skin that has it shows the
        // attachment again.
        s.attachment_ =
            s.attachmentName_.empty() ? nullptr : GetAttachment(static_cast<int>(i), s.attachmentName_);
    }
    return true;
}

const SpriteAttachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
    if (skin_)
        if (const SpriteAttachment* a = skin_->Find(slot, name)) return a;
    return data_->defaultSkin().Find(slot, name);
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    int i = data_->FindSlotIndex(slotName);
    if (i < 0) return false;
    SetSlotAttachment(i, attachmentName);
    return true;
}

void Skeleton::SetSlotAttachment(int slot, std::string_view attachmentName) {
    Slot& s = slots_[slot];
    // An unchanged name skips the lookup even if it resolved to null; SetSkin and
    // SetSlotsToSetupPose are what look it up again.
    if (s.attachmentName_ == attachmentName) return;  // timelines call this every frame
    s.attachmentName_.assign(attachmentName);
    s.attachment_ = attachmentName.empty() ? nullptr : GetAttachment(slot, attachmentName);
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        s.color = s.data().color;
        s.attachmentName_ = s.data().attachment;
        // Resolved through the current skin, which the setup pose leaves in place.
        s.attachment_ =
            s.attachmentName_.empty() ? nullptr : GetAttachment(static_cast<int>(i), s.attachmentName_);
    }
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
    Affine2 root = Affine2::FromLocal(x, y, 0.0f, scaleX, scaleY);
    for (Bone& b : bones_) {
        int p = b.parentIndex();
        // One pass is enough because the loader accepts only parents declared earlier: bones_[p]
        // already holds this pass's transform.
        b.UpdateWorldTransform(p < 0 ? root : bones_[p].world());
    }
}

}  // namespace qe
