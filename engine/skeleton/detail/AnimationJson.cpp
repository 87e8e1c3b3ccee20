// The animation part of the skeleton loader.
#include "engine/skeleton/detail/AnimationJson.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Codec.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/SkeletonJson.h"
#include "engine/skeleton/detail/SkeletonJsonReport.h"

namespace qe {

using nlohmann::json;

// Turns one animation's JSON into an Animation, reporting bad items and leaving them out instead
// of giving up on the whole. Read settles the explicit duration first, then hands one Context to
// the bone, slot and event readers, which check key times through ReadKeyTime and add what they
// accept. The latest accepted key time becomes the duration when the file gives no usable one.
// Names are resolved against data_, so its bones, slots, skins and declared events must be filled
// in before Read runs.
struct AnimationJson::Context {
    std::string item;                // "animation 'Idle'"
    float explicitDuration = -1.0f;  // below zero: none given
    // Latest accepted key time over all timelines and events; a refused key does not move it.
    float lastKeyTime = 0.0f;
    std::vector<std::unique_ptr<Timeline>> timelines;
    std::vector<EventKey> events;
};

namespace {
// Trims the six decimals of to_string for log lines: 1.500000 becomes "1.5 s" and 2.000000 becomes
// "2 s". The decimal point stops the trimming, so 10 keeps its own zero.
std::string TimeText(float seconds) {
    std::string s = std::to_string(seconds);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s + " s";
}
}  // namespace

// Returns null only when the value is not an object. Otherwise an animation comes back even if
// nothing in it could be used, possibly with no timelines and a duration of 0.
std::unique_ptr<Animation> AnimationJson::Read(const std::string& name, const json& j) {
    Context ctx;
    ctx.item = Quoted("animation", name);
    if (!j.is_object()) {
        report_.Error(ctx.item, "expects an object; left out");
        return nullptr;
    }
    report_.UnknownFields(j, {"duration", "bones", "slots", "events"}, ctx.item);
    if (auto d = j.find("duration"); d != j.end()) {
        // A refused duration leaves the field at -1, the same as none given. A duration of 0
        // counts as given, and then only keys at time 0 are accepted.
        if (d->is_number() && d->get<double>() >= 0.0 && d->get<double>() < 1e6)
            ctx.explicitDuration = d->get<float>();
        else
            report_.Error(ctx.item,
                          "duration expects a number of seconds, 0 or more; the last key time is used");
    }
    // An absent section is normal and passes silently; one of the wrong kind is reported and
    // skipped while the others are still read.
    auto section = [&](const char* key, bool array) -> const json* {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (array ? it->is_array() : it->is_object()) return &*it;
        report_.Error(ctx.item, std::string(key) + (array ? " expects a list" : " expects an object"));
        return nullptr;
    };
    // The readers come after the duration because ReadKeyTime compares each key with it.
    if (const json* b = section("bones", false)) ReadBoneTimelines(*b, ctx);
    if (const json* s = section("slots", false)) ReadSlotTimelines(*s, ctx);
    if (const json* e = section("events", true)) ReadEvents(*e, ctx);
    // With last keys at 0.8 and 1.2 and no duration, the animation lasts 1.2 s; with an explicit 2
    // it lasts 2 s.
    float duration = ctx.explicitDuration >= 0.0f ? ctx.explicitDuration : ctx.lastKeyTime;
    return std::make_unique<Animation>(name, duration, std::move(ctx.timelines), std::move(ctx.events));
}

// The result points at the caller's own JSON value, so it is good only while that document lives.
const json* AnimationJson::KeyList(const json& j, const std::string& item) {
    if (!j.is_array()) {
        report_.Error(item, "expects a list of keys; left out");
        return nullptr;
    }
    return &j;
}

// `previous` is the time of the last key the caller accepted, 0 at the start. `out` is written
// before the later checks, so it may be used only when this returns true.
bool AnimationJson::ReadKeyTime(const json& key, float previous, float& out, const std::string& item,
                                Context& ctx) {
    if (!key.is_object()) {
        report_.Error(item, "a key is an object; left out");
        return false;
    }
    auto t = key.find("time");
    if (t == key.end()) {
        report_.Error(item, "a key has no time; left out");
        return false;
    }
    // The limit is tested on the double, before narrowing to float. Written as a negated
    // comparison, it would refuse a NaN as well.
    if (!t->is_number() || !(std::fabs(t->get<double>()) < 1e6)) {
        report_.Error(item, "time expects a number of seconds; key left out");
        return false;
    }
    out = t->get<float>();
    if (out < 0.0f) {
        report_.Error(item, "key at " + TimeText(out) + " has a negative time; left out");
        return false;
    }
    // Equal times pass, so two keys may share a moment. After a key at 1, another at 1 is kept and
    // one at 0.5 is left out.
    if (out < previous) {
        report_.Error(item, "key at " + TimeText(out) + " comes before the key at " + TimeText(previous) +
                                "; keys go in time order; left out");
        return false;
    }
    // Both sides were narrowed to float the same way, so a key written with the same number as the
    // duration is accepted.
    if (ctx.explicitDuration >= 0.0f && out > ctx.explicitDuration) {
        report_.Error(item, "key at " + TimeText(out) + " is past the duration " +
                                TimeText(ctx.explicitDuration) + "; left out");
        return false;
    }
    return true;
}

// A bad curve never costs the key: it is reported and the key gets a linear curve.
Curve AnimationJson::ReadCurve(const json& key, const std::string& item) {
    auto c = key.find("curve");
    if (c == key.end() || *c == "linear") return Curve::Linear();
    if (*c == "stepped") return Curve::Stepped();
    if (c->is_array() && c->size() == 4 &&
        std::all_of(c->begin(), c->end(), [](const json& v) { return v.is_number(); })) {
        float h[4];
        for (int i = 0; i < 4; ++i) h[i] = (*c)[i].get<float>();
        // Only the x handles, entries 0 and 2, are checked; the y handles may leave the 0 to 1
        // range without a report.
        if (h[0] < 0.0f || h[0] > 1.0f || h[2] < 0.0f || h[2] > 1.0f)
            report_.Error(item, "bezier x handles lie from 0 to 1; clamped");
        return Curve::Bezier(h[0], h[1], h[2], h[3]);
    }
    report_.Error(item, "curve expects \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]; linear used");
    return Curve::Linear();
}

// Shared by the translate, rotate and scale timelines, which differ only in field names, number of
// values and defaults. Keys are added in accepted order, so their times never decrease.
template <int N, class T>
void AnimationJson::ReadValueKeys(const json& keys, T& timeline, const char* const (&fields)[N],
                                  const std::array<float, N>& defaults, const std::string& item,
                                  Context& ctx) {
    float previous = 0.0f;
    for (const json& key : keys) {
        // The limit counts accepted keys, so refused ones use up no room.
        if (timeline.keys.size() == SkeletonJson::kMaxKeysPerTimeline) {
            report_.Error(item, "more than " + std::to_string(SkeletonJson::kMaxKeysPerTimeline) +
                                    " keys; the rest are left out");
            return;
        }
        float time;
        if (!ReadKeyTime(key, previous, time, item, ctx)) continue;
        // Moves on only after acceptance, so one refused key can't cause the keys after it to be
        // refused as out of order.
        previous = time;
        ctx.lastKeyTime = std::max(ctx.lastKeyTime, time);
        std::array<float, N> value = defaults;
        for (int i = 0; i < N; ++i) report_.Number(key, fields[i], value[i], item);
        static_assert(N <= 2, "the value fields are listed below");
        // For one value both entries name the same field ("angle"), for two they are "x" and "y";
        // a third would go unlisted, hence the assertion.
        report_.UnknownFields(key, {"time", "curve", fields[0], fields[N - 1]}, item);
        timeline.keys.Add(time, value, ReadCurve(key, item));
    }
}

void AnimationJson::ReadBoneTimelines(const json& bones, Context& ctx) {
    static const char* const kXY[2] = {"x", "y"};
    static const char* const kAngle[1] = {"angle"};
    for (auto it = bones.begin(); it != bones.end(); ++it) {
        std::string boneItem = ctx.item + ", " + Quoted("bone", it.key());
        int bone = data_.FindBoneIndex(it.key());
        if (bone < 0) {
            report_.Error(boneItem, "no such bone; its timelines are left out");
            continue;
        }
        // A problem with one bone skips just that bone; the loop goes on with the next.
        if (!it->is_object()) {
            report_.Error(boneItem, "expects an object of timelines");
            continue;
        }
        for (auto t = it->begin(); t != it->end(); ++t) {
            std::string item = boneItem + ", " + t.key();
            const json* keys = KeyList(t.value(), item);
            if (!keys) continue;
            if (t.key() == "translate") {
                auto timeline = std::make_unique<TranslateTimeline>(bone);
                ReadValueKeys<2>(*keys, *timeline, kXY, {0.0f, 0.0f}, item, ctx);
                // A timeline whose keys were all refused is dropped, here and in the other
                // branches, so each one handed to the Animation has at least one key.
                if (!timeline->keys.empty()) ctx.timelines.push_back(std::move(timeline));
            } else if (t.key() == "rotate") {
                auto timeline = std::make_unique<RotateTimeline>(bone);
                ReadValueKeys<1>(*keys, *timeline, kAngle, {0.0f}, item, ctx);
                if (!timeline->keys.empty()) ctx.timelines.push_back(std::move(timeline));
            } else if (t.key() == "scale") {
                auto timeline = std::make_unique<ScaleTimeline>(bone);
                // Scale starts from 1, not 0, so the default leaves the size unchanged.
                ReadValueKeys<2>(*keys, *timeline, kXY, {1.0f, 1.0f}, item, ctx);
                if (!timeline->keys.empty()) ctx.timelines.push_back(std::move(timeline));
            } else {
                report_.Error(item, "unknown bone timeline (translate, rotate or scale); left out");
            }
        }
    }
}

void AnimationJson::ReadSlotTimelines(const json& slots, Context& ctx) {
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        std::string slotItem = ctx.item + ", " + Quoted("slot", it.key());
        int slot = data_.FindSlotIndex(it.key());
        if (slot < 0) {
            report_.Error(slotItem, "no such slot; its timelines are left out");
            continue;
        }
        if (!it->is_object()) {
            report_.Error(slotItem, "expects an object of timelines");
            continue;
        }
        for (auto t = it->begin(); t != it->end(); ++t) {
            std::string item = slotItem + ", " + t.key();
            const json* keys = KeyList(t.value(), item);
            if (!keys) continue;
            if (t.key() == "color") {
                auto timeline = std::make_unique<ColorTimeline>(slot);
                float previous = 0.0f;
                for (const json& key : *keys) {
                    if (timeline->keys.size() == SkeletonJson::kMaxKeysPerTimeline) {
                        report_.Error(item, "too many keys; the rest are left out");
                        break;
                    }
                    float time;
                    if (!ReadKeyTime(key, previous, time, item, ctx)) continue;
                    previous = time;
                    ctx.lastKeyTime = std::max(ctx.lastKeyTime, time);
                    report_.UnknownFields(key, {"time", "color", "curve"}, item);
                    // Starts from the slot's setup colour, not white, before the key's own colour
                    // is read.
                    Color c = data_.slots()[slot].color;
                    report_.ColorField(key, "color", c, item);
                    timeline->keys.Add(time, {c.r, c.g, c.b, c.a}, ReadCurve(key, item));
                }
                if (!timeline->keys.empty()) ctx.timelines.push_back(std::move(timeline));
            } else if (t.key() == "attachment") {
                auto timeline = std::make_unique<AttachmentTimeline>(slot);
                // Unlike the colour keys, these can still be refused for their name after the time
                // has passed, so `previous` is moved further down.
                float previous = 0.0f;
                for (const json& key : *keys) {
                    if (timeline->keys.size() == SkeletonJson::kMaxKeysPerTimeline) {
                        report_.Error(item, "too many keys; the rest are left out");
                        break;
                    }
                    float time;
                    if (!ReadKeyTime(key, previous, time, item, ctx)) continue;
                    report_.UnknownFields(key, {"time", "name"}, item);
                    auto n = key.find("name");
                    if (n == key.end() || !(n->is_null() || n->is_string())) {
                        report_.Error(item, "key at " + TimeText(time) +
                                                ": name expects an attachment name or null; left out");
                        continue;
                    }
                    // An explicit null name keeps nullopt, a key that shows no attachment; a
                    // missing name was refused above.
                    AttachmentTimeline::Key k{time, std::nullopt};
                    if (n->is_string()) {
                        std::string name = n->get<std::string>();
                        bool found = false;
                        // One skin holding the name for this slot is enough, since which skin a
                        // skeleton wears is not known at load.
                        for (const auto& skin : data_.skins()) found = found || skin->Find(slot, name);
                        if (!found) {
                            report_.Error(item, "attachment '" + name + "' is in no skin; key left out");
                            continue;
                        }
                        k.attachment = std::move(name);
                    }
                    // Reached only by keys that are kept: after a key at 2 with an unknown name, a
                    // key at 1 is still in order.
                    previous = time;
                    ctx.lastKeyTime = std::max(ctx.lastKeyTime, time);
                    timeline->keys.push_back(std::move(k));
                }
                if (!timeline->keys.empty()) ctx.timelines.push_back(std::move(timeline));
            } else {
                report_.Error(item, "unknown slot timeline (color or attachment); left out");
            }
        }
    }
}

void AnimationJson::ReadEvents(const json& events, Context& ctx) {
    std::string item = ctx.item + ", events";
    float previous = 0.0f;
    for (const json& key : events) {
        if (ctx.events.size() == SkeletonJson::kMaxKeysPerTimeline) {
            report_.Error(item, "too many keys; the rest are left out");
            return;
        }
        float time;
        if (!ReadKeyTime(key, previous, time, item, ctx)) continue;
        report_.UnknownFields(key, {"time", "name", "int", "float", "string", "volume"}, item);
        auto n = key.find("name");
        // A missing name, a name that is not a string and an undeclared one all end up null here
        // and share one report.
        const EventData* declared =
            n != key.end() && n->is_string() ? data_.FindEvent(n->get<std::string>()) : nullptr;
        if (!declared) {
            report_.Error(item, "key at " + TimeText(time) + ": event " +
                                    (n == key.end() ? "without a name" : n->dump()) +
                                    " is not declared in the file's events; left out");
            continue;
        }
        // As with attachments, an undeclared event affects neither the order check nor the
        // duration.
        previous = time;
        ctx.lastKeyTime = std::max(ctx.lastKeyTime, time);
        // The key takes its own copy of the declared event, and the fields below override that
        // copy without touching the declaration.
        EventKey e{time, *declared};
        std::string keyItem = item + ", " + Quoted("event", declared->name) + " at " + TimeText(time);
        report_.Integer(key, "int", e.data.intValue, keyItem);
        report_.Number(key, "float", e.data.floatValue, keyItem);
        report_.Text(key, "string", e.data.stringValue, keyItem);
        report_.Number(key, "volume", e.data.volume, keyItem);
        // Checks the final value, so a volume carried over from the declaration is covered too. A
        // volume of 1.5 is reported and becomes 1, and the event is kept.
        if (!(e.data.volume >= 0.0f && e.data.volume <= 1.0f)) {
            report_.Error(keyItem, "volume expects 0 to 1");
            e.data.volume = std::clamp(e.data.volume, 0.0f, 1.0f);
        }
        ctx.events.push_back(std::move(e));
    }
}

}  // namespace qe
