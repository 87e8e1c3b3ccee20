// Plays the states of an animator controller on its object: keyframed properties of the object and its
// descendants, and events that call named methods on the object's components. Stepped by AnimatorSystem
// in the animate phase of the frame (after tweens, before LateUpdate).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator/detail/AnimatorController.h"
#include "engine/animator/detail/ColorBinding.h"
#include "engine/core/ComponentType.h"

namespace qe {

class Animator : public Component {
    QE_COMPONENT(Animator, Component)
  public:
    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    // Starts the default state when the animator is running; otherwise on its next activation.
    void SetController(std::shared_ptr<AnimatorController> controller);
    // The state each activation starts in; empty: the controller's own default.
    const std::string& defaultStateName() const { return defaultState_; }
    void SetDefaultStateName(std::string name) { defaultState_ = std::move(name); }
    // A multiplier of the clock; below zero counts as zero (clips never play backwards).
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    // Unscaled animators keep playing while the game's time scale is zero (menus over a paused game).
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    // Starts `stateName` from its beginning (again, if it is the current one). An unknown name is
    // logged once and the current state plays on. The new state's events at its start time fire on
    // the next step; called from an event handler of this animator, the old state's remaining
    // events of that frame are dropped.
    bool Play(std::string_view stateName);
    // Starts at `normalizedTime` of the state (0 its start, 1 its end; past 1 a looping state counts loops).
    bool Play(std::string_view stateName, float normalizedTime);

    // Empty when no state is playing.
    const std::string& GetCurrentStateName() const;
    // True while `stateName` is the current state and has not ended (a looping state never ends).
    bool IsPlaying(std::string_view stateName) const;
    // Time in the current state over its length; the whole part counts completed loops. 1 once a
    // non-looping state has ended.
    float normalizedTime() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimatorSystem;
    // One step of `deltaSeconds` of the animator's clock (before speed). Only the system steps
    // animators, so a step never runs inside another step of the same animator.
    void Advance(float deltaSeconds);

    enum class Flow { Continue, Replayed, Stopped };
    struct BoundPath {
        Ref<GameObject> object;
        Ref<Component> colorOwner;
        const ColorAccess* color = nullptr;
        Ref<Component> alphaOwner;
        const AlphaAccess* alpha = nullptr;  // null: alpha goes through alphaViaColor's a
        const ColorAccess* alphaViaColor = nullptr;
    };

    void StartDefaultState();
    void Enter(int state, double timeSeconds, int loops);
    // Each of these may run game code (event handlers, OnEnable/OnDisable of toggled objects) that
    // destroys or replays this animator: they return how the step must go on, and the caller touches
    // no member once they say Stopped.
    Flow FireEvents(const Ref<Animator>& self, const AnimatorStateData& state, double from, double to,
                    bool includeFrom, uint32_t serial);
    Flow CallEvent(const Ref<Animator>& self, const std::string& method, uint32_t serial);
    Flow ApplyPose(const Ref<Animator>& self, const AnimatorController& controller, int state,
                   double timeSeconds, uint32_t serial);
    static Flow Check(const Ref<Animator>& self, uint32_t serial);
    void BindPaths(const AnimatorController& controller, int state);
    GameObject* FindPath(const std::string& path) const;

    // Serialised.
    std::shared_ptr<AnimatorController> controller_;
    std::string defaultState_;
    float speed_ = 1.0f;
    bool unscaledTime_ = false;

    // Playback.
    int state_ = -1;
    double timeSeconds_ = 0.0;  // within the current loop
    int loops_ = 0;
    bool includeStartEvents_ = false;   // the next step fires events at exactly the current time too
    bool finished_ = false;             // a non-looping state without a next state reached its end
    bool playedWhileInactive_ = false;  // a Play before activation wins over the default state
    uint32_t playSerial_ = 0;           // bumped by every Play, so a step notices one made by its handlers
    std::vector<BoundPath> bound_;
    const AnimatorController* boundController_ = nullptr;
    int boundState_ = -1;
};

}  // namespace qe
