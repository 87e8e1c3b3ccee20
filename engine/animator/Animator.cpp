// State playback: time stepping with loops and next states, events exactly once per crossing, and
// the pose written to the addressed objects.
#include "engine/animator/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <utility>

#include "engine/animator/AnimatorEvents.h"
#include "engine/animator/detail/AnimatorSystem.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace qe {

QE_REGISTER_COMPONENT(Animator)

void Animator::Bind(TypeBuilder<Animator>& t) {
    t.Field("m_Controller", &Animator::controller_)
        .Field("m_DefaultState", &Animator::defaultState_)
        .Field("m_Speed", &Animator::speed_)
        .Field("m_UnscaledTime", &Animator::unscaledTime_);
}

namespace {

// Some faults (a missing state, method or object) repeat every frame or every tap; each is worth
// one line per run, not thousands. Kept per engine, so every test starts with a clean slate.
struct AnimatorWarnings {
    std::set<std::string> said;
};

void WarnOnce(const std::string& key, const std::string& text) {
    Engine* engine = Engine::CurrentOrNull();
    if (engine && !engine->State<AnimatorWarnings>().said.insert(key).second) return;
    Log::Warning(text);
}

// Beyond this many state changes or loops in one step the rest of the step's time is dropped: a
// chain of zero-length states that leads back to itself must not hang the frame.
constexpr int kMaxTransitionsPerStep = 64;
constexpr int kMaxLoopsPerStep = 1000;
// Sums of frame times land a hair off round values (25 frames of 1/50 s fall short of 0.5 s): an
// event or an end that close to the clock counts as reached.
constexpr double kTimeEpsilon = 1e-6;

const std::string kNoState;

AnimatorSystem* RunningSystem() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<AnimatorSystem>() : nullptr;
}

}  // namespace

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    state_ = -1;
    ++playSerial_;
    boundController_ = nullptr;
    playedWhileInactive_ = false;
    if (isActiveAndEnabled()) StartDefaultState();
}

void Animator::OnEnable() {
    if (auto* system = RunningSystem())
        system->Add(this);
    else
        WarnOnce("no-system",
                 "Animator on '" + name() + "': no AnimatorSystem runs, so animators stand still");
    // Every activation starts over from the default state, unless the game chose a state meanwhile.
    if (!playedWhileInactive_) StartDefaultState();
    playedWhileInactive_ = false;
}

void Animator::OnDisable() {
    if (auto* system = RunningSystem()) system->Remove(this);
}

void Animator::StartDefaultState() {
    if (!controller_) return;
    int index = controller_->defaultState();
    if (!defaultState_.empty()) {
        int named = controller_->FindState(defaultState_);
        if (named >= 0)
            index = named;
        else
            WarnOnce("state:" + controller_->name() + ":" + defaultState_,
                     "Animator on '" + name() + "': controller '" + controller_->name() + "' has no state '" +
                         defaultState_ + "'; its default state plays instead");
    }
    ++playSerial_;
    if (index >= 0) Enter(index, 0.0, 0);
}

bool Animator::Play(std::string_view stateName) {
    return Play(stateName, 0.0f);
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!controller_) {
        WarnOnce("no-controller:" + name(), "Animator on '" + name() + "' has no controller; cannot play '" +
                                                std::string(stateName) + "'");
        return false;
    }
    int index = controller_->FindState(stateName);
    if (index < 0) {
        WarnOnce("state:" + controller_->name() + ":" + std::string(stateName),
                 "Animator on '" + name() + "': controller '" + controller_->name() + "' has no state '" +
                     std::string(stateName) + "'; '" + GetCurrentStateName() + "' plays on");
        return false;
    }
    const AnimatorStateData& s = controller_->state(index);
    double n = std::isfinite(normalizedTime) ? std::clamp(double(normalizedTime), 0.0, 1e6) : 0.0;
    int loops = 0;
    if (s.loop) {
        loops = static_cast<int>(n);
        n -= loops;
    } else {
        n = std::min(n, 1.0);
    }
    ++playSerial_;
    if (!isActiveAndEnabled()) playedWhileInactive_ = true;
    Enter(index, n * s.lengthSeconds, loops);
    return true;
}

void Animator::Enter(int state, double timeSeconds, int loops) {
    state_ = state;
    timeSeconds_ = timeSeconds;
    loops_ = loops;
    includeStartEvents_ = true;
    finished_ = false;
    boundController_ = nullptr;  // objects are looked up again: the tree may have changed since
}

const std::string& Animator::GetCurrentStateName() const {
    return controller_ && state_ >= 0 ? controller_->state(state_).name : kNoState;
}

bool Animator::IsPlaying(std::string_view stateName) const {
    return controller_ && state_ >= 0 && !finished_ && controller_->state(state_).name == stateName;
}

float Animator::normalizedTime() const {
    if (!controller_ || state_ < 0) return 0.0f;
    const AnimatorStateData& s = controller_->state(state_);
    if (finished_) return 1.0f;
    if (s.lengthSeconds <= 0.0f) return 0.0f;
    return static_cast<float>(loops_ + timeSeconds_ / s.lengthSeconds);
}

Animator::Flow Animator::Check(const Ref<Animator>& self, uint32_t serial) {
    Animator* a = self.get();
    if (!a || !a->isActiveAndEnabled()) return Flow::Stopped;
    return a->playSerial_ == serial ? Flow::Continue : Flow::Replayed;
}

void Animator::Advance(float deltaSeconds) {
    if (!controller_ || state_ < 0) return;
    // Handlers may swap the controller; this copy keeps the state data being walked alive.
    std::shared_ptr<AnimatorController> controller = controller_;
    Ref<Animator> self(this);
    const uint32_t serial = playSerial_;
    double remaining = std::max(0.0, double(deltaSeconds) * std::max(0.0f, speed_));
    Flow flow = Flow::Continue;

    for (int transitions = 0; flow == Flow::Continue;) {
        const AnimatorStateData& s = controller->state(state_);
        const double length = s.lengthSeconds;
        if (finished_) {
            // An ended state holds its last pose, as the clip left it.
            flow = ApplyPose(self, *controller, state_, length, serial);
            break;
        }
        double from = timeSeconds_;
        double to = from + remaining;
        bool includeFrom = std::exchange(includeStartEvents_, false);

        if (s.loop && length > 0.0) {
            for (int wraps = 0; to + kTimeEpsilon >= length; ++wraps) {
                flow = FireEvents(self, s, from, length, includeFrom, serial);
                if (flow != Flow::Continue) break;
                to = std::max(0.0, to - length);
                from = 0.0;
                includeFrom = true;  // time 0 of the next loop is a new crossing
                ++loops_;
                if (wraps + 1 >= kMaxLoopsPerStep) to = std::fmod(to, length);
            }
            if (flow == Flow::Continue) flow = FireEvents(self, s, from, to, includeFrom, serial);
            if (flow == Flow::Continue) {
                timeSeconds_ = to;
                flow = ApplyPose(self, *controller, state_, to, serial);
            }
            break;
        }
        if (s.loop || to + kTimeEpsilon < length) {  // a zero-length loop sits at time 0
            if (s.loop) to = 0.0;
            flow = FireEvents(self, s, from, to, includeFrom, serial);
            if (flow == Flow::Continue) {
                timeSeconds_ = to;
                flow = ApplyPose(self, *controller, state_, to, serial);
            }
            break;
        }
        // The state ends within this step: its last events, its end pose, then the next state with
        // the time left over.
        flow = FireEvents(self, s, from, length, includeFrom, serial);
        if (flow != Flow::Continue) break;
        timeSeconds_ = length;
        flow = ApplyPose(self, *controller, state_, length, serial);
        if (flow != Flow::Continue) break;
        if (s.next < 0 || ++transitions > kMaxTransitionsPerStep) {
            finished_ = true;
            break;
        }
        Enter(s.next, 0.0, 0);
        remaining = std::max(0.0, to - length);
    }

    // A handler played a state: show that state's first pose now rather than a frame late.
    if (flow == Flow::Replayed) {
        Animator* a = self.get();
        std::shared_ptr<AnimatorController> current = a->controller_;
        if (current && a->state_ >= 0)
            a->ApplyPose(self, *current, a->state_, a->timeSeconds_, a->playSerial_);
    }
}

Animator::Flow Animator::FireEvents(const Ref<Animator>& self, const AnimatorStateData& state, double from,
                                    double to, bool includeFrom, uint32_t serial) {
    // Windows of successive steps meet exactly ((a, b] then (b, c], all shifted by the same tolerance),
    // so each event fires once per crossing.
    const double lower = includeFrom ? from - kTimeEpsilon : from + kTimeEpsilon;
    const double upper = to + kTimeEpsilon;
    for (const AnimationEventData& e : state.events) {
        double t = e.timeSeconds;
        if (t < lower || (t == lower && !includeFrom)) continue;
        if (t > upper) break;
        Flow flow = CallEvent(self, e.name, serial);
        if (flow != Flow::Continue) return flow;
    }
    return Flow::Continue;
}

Animator::Flow Animator::CallEvent(const Ref<Animator>& self, const std::string& method, uint32_t serial) {
    GameObject* go = gameObject();
    // Handlers may add or remove components; the list is taken before the first one runs.
    std::vector<Ref<Component>> targets;
    targets.reserve(go->components().size());
    for (const auto& c : go->components()) targets.emplace_back(c.get());
    int handled = 0;
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        if (!c || c->destroyPending()) continue;
        const AnimationEventHandler* handler = AnimatorEvents::Find(*c, method);
        if (!handler) continue;
        ++handled;
        try {
            (*handler)(*c);
        } catch (const std::exception& e) {
            Log::Error("animation event '" + method + "' of " + c->GetType().name + " failed: " + e.what());
        } catch (...) {
            Log::Error("animation event '" + method + "' of " + c->GetType().name + " failed");
        }
        Flow flow = Check(self, serial);
        if (flow != Flow::Continue) return flow;
    }
    if (handled == 0)
        WarnOnce("method:" + method, "Animator on '" + name() +
                                         "': no component of the object has a method '" + method +
                                         "' for the animation event");
    return Flow::Continue;
}

GameObject* Animator::FindPath(const std::string& path) const {
    Transform* t = &gameObject()->transform();
    size_t start = 0;
    while (t && start < path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        t = t->Find(std::string_view(path).substr(start, slash - start));
        start = slash + 1;
    }
    return t ? t->gameObject() : nullptr;
}

void Animator::BindPaths(const AnimatorController& controller, int state) {
    const AnimatorStateData& s = controller.state(state);
    bound_.assign(s.paths.size(), BoundPath{});
    for (size_t i = 0; i < s.paths.size(); ++i) {
        const AnimatedPath& p = s.paths[i];
        std::string where = "clip '" + controller.name() + "' state '" + s.name + "'";
        GameObject* go = FindPath(p.path);
        if (!go) {
            WarnOnce("path:" + controller.name() + ":" + s.name + ":" + p.path,
                     "Animator on '" + name() + "': " + where + " animates '" + p.path +
                         "', which does not exist under the object; its curves are skipped");
            continue;
        }
        BoundPath& b = bound_[i];
        b.object = go;
        if (!p.needsColor && !p.needsAlpha) continue;
        // The first component in order that shows a colour (or an alpha of its own) is the one tinted.
        for (const auto& owned : go->components()) {
            Component* c = owned.get();
            if (c->destroyPending()) continue;
            const ColorAccess* color = ColorBinding::FindColor(*c);
            const AlphaAccess* alpha = ColorBinding::FindAlpha(*c);
            if (color && !b.color) {
                b.color = color;
                b.colorOwner = c;
            }
            if ((alpha || color) && !b.alpha && !b.alphaViaColor) {
                b.alphaOwner = c;
                if (alpha)
                    b.alpha = alpha;
                else
                    b.alphaViaColor = color;
            }
        }
        if ((p.needsColor && !b.color) || (p.needsAlpha && !b.alpha && !b.alphaViaColor))
            WarnOnce("color:" + controller.name() + ":" + s.name + ":" + p.path,
                     "Animator on '" + name() + "': " + where + " tints '" + p.path +
                         "', which has no component with a colour; those curves are skipped");
    }
    boundController_ = &controller;
    boundState_ = state;
}

Animator::Flow Animator::ApplyPose(const Ref<Animator>& self, const AnimatorController& controller, int state,
                                   double timeSeconds, uint32_t serial) {
    const AnimatorStateData& s = controller.state(state);
    if (boundController_ != &controller || boundState_ != state || bound_.size() != s.paths.size())
        BindPaths(controller, state);
    const float t = static_cast<float>(timeSeconds);
    for (const PropertyCurve& curve : s.curves) {
        // bound_ is only rebuilt here, never by game code, so it cannot change under this loop.
        const BoundPath& b = bound_[static_cast<size_t>(curve.pathIndex)];
        GameObject* go = b.object.get();
        if (!go) continue;
        float v = curve.curve.Evaluate(t);
        Transform& tr = go->transform();
        switch (curve.property) {
            case AnimatedProperty::Active: {
                bool on = v >= 0.5f;
                if (go->activeSelf() == on) break;
                go->SetActive(on);  // runs OnEnable / OnDisable, which may replay or stop this animator
                if (Flow flow = Check(self, serial); flow != Flow::Continue) return flow;
                break;
            }
            case AnimatedProperty::PositionX:
            case AnimatedProperty::PositionY:
            case AnimatedProperty::PositionZ: {
                glm::vec3 p = tr.localPosition();
                p[static_cast<int>(curve.property) - static_cast<int>(AnimatedProperty::PositionX)] = v;
                tr.SetLocalPosition(p);
                break;
            }
            case AnimatedProperty::ScaleX:
            case AnimatedProperty::ScaleY:
            case AnimatedProperty::ScaleZ: {
                glm::vec3 sc = tr.localScale();
                sc[static_cast<int>(curve.property) - static_cast<int>(AnimatedProperty::ScaleX)] = v;
                tr.SetLocalScale(sc);
                break;
            }
            case AnimatedProperty::RotationZ: {
                glm::vec3 e = tr.localEulerAngles();
                e.z = v;
                tr.SetLocalEulerAngles(e);
                break;
            }
            case AnimatedProperty::ColorR:
            case AnimatedProperty::ColorG:
            case AnimatedProperty::ColorB:
            case AnimatedProperty::ColorA: {
                Component* owner = b.colorOwner.get();
                if (!owner) break;
                Color c = b.color->get(*owner);
                float* channel[] = {&c.r, &c.g, &c.b, &c.a};
                *channel[static_cast<int>(curve.property) - static_cast<int>(AnimatedProperty::ColorR)] = v;
                b.color->set(*owner, c);
                break;
            }
            case AnimatedProperty::Alpha: {
                Component* owner = b.alphaOwner.get();
                if (!owner) break;
                if (b.alpha) {
                    b.alpha->set(*owner, v);
                } else {
                    b.alphaViaColor->set(*owner, b.alphaViaColor->get(*owner).WithAlpha(v));
                }
                break;
            }
        }
    }
    return Check(self, serial);
}

}  // namespace qe
