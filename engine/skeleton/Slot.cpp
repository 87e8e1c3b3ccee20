// Slot state in one skeleton.
#include "engine/skeleton/Slot.h"

#include "engine/skeleton/SkeletonData.h"

namespace qe {

Slot::Slot(const SlotData& data) : color(data.color), data_(&data) {}

const std::string& Slot::name() const {
    return data_->name;
}
int Slot::boneIndex() const {
    return data_->bone;
}

}  // namespace qe
