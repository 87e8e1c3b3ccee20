// Applying each kind of timeline to a skeleton's pose.
#include "engine/skeleton/detail/Timeline.h"

#include <algorithm>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/Skeleton.h"

namespace qe {

// Poses one bone or slot property per timeline from its keys at a given time. Bone timelines
// combine the key value with the setup data rather than the current pose, so applying one twice
// gives the same result and nothing accumulates between frames. Slot timelines overwrite the value
// outright. If two timelines drive the same property, the one applied last wins.
void TranslateTimeline::Apply(Skeleton& skeleton, float timeSeconds) const {
    Bone& b = skeleton.bones()[bone_];
    Keyframes<2>::Value v{0.0f, 0.0f};
    keys.Evaluate(timeSeconds, v);
    b.x = b.data().x + v[0];
    b.y = b.data().y + v[1];
}

void TranslateTimeline::SetToSetupPose(Skeleton& skeleton) const {
    Bone& b = skeleton.bones()[bone_];
    b.x = b.data().x;
    b.y = b.data().y;
}

void RotateTimeline::Apply(Skeleton& skeleton, float timeSeconds) const {
    Bone& b = skeleton.bones()[bone_];
    Keyframes<1>::Value v{0.0f};
    keys.Evaluate(timeSeconds, v);
    b.rotationDegrees = b.data().rotationDegrees + v[0];
}

void RotateTimeline::SetToSetupPose(Skeleton& skeleton) const {
    Bone& b = skeleton.bones()[bone_];
    b.rotationDegrees = b.data().rotationDegrees;
}

void ScaleTimeline::Apply(Skeleton& skeleton, float timeSeconds) const {
    Bone& b = skeleton.bones()[bone_];
    // One is the neutral factor, as zero is for the offsets above. A setup scale of 2 with a key
    // value of 1.5 gives 3.
    Keyframes<2>::Value v{1.0f, 1.0f};
    keys.Evaluate(timeSeconds, v);
    b.scaleX = b.data().scaleX * v[0];
    b.scaleY = b.data().scaleY * v[1];
}

void ScaleTimeline::SetToSetupPose(Skeleton& skeleton) const {
    Bone& b = skeleton.bones()[bone_];
    b.scaleX = b.data().scaleX;
    b.scaleY = b.data().scaleY;
}

void ColorTimeline::Apply(Skeleton& skeleton, float timeSeconds) const {
    Slot& s = skeleton.slots()[slot_];
    Keyframes<4>::Value v;
    // An absolute colour has no neutral starting value, so the setup colour is restored explicitly
    // when there is nothing to evaluate.
    if (!keys.Evaluate(timeSeconds, v)) {
        s.color = s.data().color;
        return;
    }
    s.color = Color(v[0], v[1], v[2], v[3]);
}

void ColorTimeline::SetToSetupPose(Skeleton& skeleton) const {
    Slot& s = skeleton.slots()[slot_];
    s.color = s.data().color;
}

void AttachmentTimeline::Apply(Skeleton& skeleton, float timeSeconds) const {
    // Finds the first key later than the time; the one before it is in force. With keys at 0, 0.5
    // and 1, time 0.5 picks the second, and of keys sharing a time the last wins.
    auto after = std::upper_bound(keys.begin(), keys.end(), timeSeconds,
                                  [](float t, const Key& k) { return t < k.timeSeconds; });
    // Also covers an empty key list, where stepping back one key would be invalid.
    if (after == keys.begin()) {
        SetToSetupPose(skeleton);
        return;
    }
    const Key& k = *(after - 1);
    skeleton.SetSlotAttachment(slot_, k.attachment ? std::string_view(*k.attachment) : std::string_view());
}

void AttachmentTimeline::SetToSetupPose(Skeleton& skeleton) const {
    skeleton.SetSlotAttachment(slot_, skeleton.slots()[slot_].data().attachment);
}

}  // namespace qe
