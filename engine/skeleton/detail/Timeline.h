// The animated properties, one timeline type each: bone translate, rotate and scale (relative to the
// bone's setup pose), slot colour and slot attachment (absolute). Before its first key a timeline
// holds its property at the setup pose.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/detail/Keyframes.h"

namespace qe {

class Skeleton;

class Timeline {
  public:
    virtual ~Timeline() = default;
    virtual void Apply(Skeleton& skeleton, float timeSeconds) const = 0;
    // Puts the property this timeline drives back to the setup pose.
    virtual void SetToSetupPose(Skeleton& skeleton) const = 0;
};

// Adds (x, y) to the bone's setup position.
class TranslateTimeline : public Timeline {
  public:
    explicit TranslateTimeline(int bone) : bone_(bone) {}
    void Apply(Skeleton& skeleton, float timeSeconds) const override;
    void SetToSetupPose(Skeleton& skeleton) const override;
    int bone() const { return bone_; }
    Keyframes<2> keys;

  private:
    int bone_;
};

// Adds degrees to the bone's setup rotation; values are not wrapped, so 0 to 720 turns twice.
class RotateTimeline : public Timeline {
  public:
    explicit RotateTimeline(int bone) : bone_(bone) {}
    void Apply(Skeleton& skeleton, float timeSeconds) const override;
    void SetToSetupPose(Skeleton& skeleton) const override;
    int bone() const { return bone_; }
    Keyframes<1> keys;

  private:
    int bone_;
};

// Multiplies the bone's setup scale.
class ScaleTimeline : public Timeline {
  public:
    explicit ScaleTimeline(int bone) : bone_(bone) {}
    void Apply(Skeleton& skeleton, float timeSeconds) const override;
    void SetToSetupPose(Skeleton& skeleton) const override;
    int bone() const { return bone_; }
    Keyframes<2> keys;

  private:
    int bone_;
};

// Sets the slot's colour, alpha included.
class ColorTimeline : public Timeline {
  public:
    explicit ColorTimeline(int slot) : slot_(slot) {}
    void Apply(Skeleton& skeleton, float timeSeconds) const override;
    void SetToSetupPose(Skeleton& skeleton) const override;
    int slot() const { return slot_; }
    Keyframes<4> keys;

  private:
    int slot_;
};

// Shows an attachment by name (looked up in the current skin, then the default skin), or hides the
// slot with an empty key. Attachments switch at their key times: there is nothing to ease.
class AttachmentTimeline : public Timeline {
  public:
    struct Key {
        float timeSeconds = 0.0f;
        std::optional<std::string> attachment;  // none: the slot shows nothing
    };
    explicit AttachmentTimeline(int slot) : slot_(slot) {}
    void Apply(Skeleton& skeleton, float timeSeconds) const override;
    void SetToSetupPose(Skeleton& skeleton) const override;
    int slot() const { return slot_; }
    std::vector<Key> keys;  // non-decreasing times

  private:
    int slot_;
};

}  // namespace qe
