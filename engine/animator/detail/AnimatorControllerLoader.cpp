// Controller file reading: structure checks, one log line per faulty item, the sound parts kept.
#include "engine/animator/detail/AnimatorControllerLoader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include "engine/animator/detail/AnimatorController.h"
#include "engine/assets/Json.h"
#include "engine/platform/Log.h"

namespace qe {

namespace {

using nlohmann::json;

// Turns a controller's JSON into an AnimatorController. LoadFile reads and parses the text, then
// FromJson walks the list of states through a Reader, whose ReadState fills one AnimatorStateData
// and passes its curves, keys and events to narrower Read methods. These check the JSON type
// before extracting a value, because nlohmann's get throws on a mismatch. Links between states
// come last: the next names are gathered beside the states and become indices once the list is
// complete. The Reader holds only the source name for log lines, so results travel through out
// parameters.
class Reader {
  public:
    explicit Reader(const std::string& file) : file_(file) {}

    // An empty `where` means the fault concerns the whole file, and the line then reads "file:
    // what" without a second colon.
    void Error(const std::string& where, const std::string& what) const {
        Log::Error(file_ + ": " + (where.empty() ? what : where + ": " + what));
    }

    // Names every field the format does not know: a misspelt "interpolation" would otherwise silently
    // turn into the default.
    void CheckFields(const json& object, std::initializer_list<std::string_view> known,
                     const std::string& where) const {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Error(where, "unknown field '" + it.key() + "' ignored");
    }

    // Accepts integers as well as fractions. The finite check matters because callers test ranges
    // with < and >, and a NaN would pass both of those tests. `out` may already be overwritten
    // when this returns false.
    static bool Number(const json& j, double& out) {
        if (!j.is_number()) return false;
        out = j.get<double>();
        return std::isfinite(out);
    }

    bool ReadState(const json& j, size_t index, AnimatorStateData& out, std::string& nextName) const;

  private:
    bool ReadCurve(const json& j, const std::string& where, AnimatorStateData& state) const;
    bool ReadKey(const json& j, const std::string& where, AnimatedProperty property, bool defaultStepped,
                 double lengthSeconds, Keyframe& out) const;
    void ReadEvents(const json& j, const std::string& where, AnimatorStateData& state) const;

    // A reference, not a copy: the string given to the constructor must outlive the Reader.
    // FromJson keeps to this by using a local Reader on its own parameter.
    const std::string& file_;
};

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// Stream formatting keeps log lines short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string Seconds(double t) {
    std::ostringstream out;
    out << t;
    return out.str();
}

// False means the state cannot be used at all, which happens only without a usable name or length;
// `out` may then be half filled and the caller has to drop it. Faults in the other fields are
// logged and leave that field at its default. The name of the next state goes out through
// `nextName`, since its index cannot be known yet.
bool Reader::ReadState(const json& j, size_t index, AnimatorStateData& out, std::string& nextName) const {
    std::string where = "state #" + std::to_string(index);
    if (!j.is_object()) {
        Error(where, "is not an object; skipped");
        return false;
    }
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        Error(where, "has no name; skipped");
        return false;
    }
    // From here on log lines identify the state by name; until now only its position in the list
    // was certain.
    out.name = name->get<std::string>();
    where = "state " + Quoted(out.name);
    CheckFields(j, {"name", "length", "loop", "next", "curves", "events"}, where);

    double length = 0.0;
    auto lengthField = j.find("length");
    if (lengthField == j.end()) {
        Error(where, "has no length; skipped");
        return false;
    }
    if (!Number(*lengthField, length) || length < 0.0) {
        Error(where, "length must be a number of seconds of at least 0; skipped");
        return false;
    }
    // Must be set before curves and events are read, as both check their times against it. Zero is
    // allowed and leaves 0 as the only valid time.
    out.lengthSeconds = length;

    if (auto loop = j.find("loop"); loop != j.end()) {
        if (loop->is_boolean())
            out.loop = loop->get<bool>();
        else
            Error(where, "loop must be true or false; the state does not loop");
    }
    // An explicit null counts the same as leaving the field out, so it is not logged.
    if (auto next = j.find("next"); next != j.end() && !next->is_null()) {
        if (next->is_string())
            nextName = next->get<std::string>();
        else
            Error(where, "next must be a state name; the state has none");
    }

    if (auto curves = j.find("curves"); curves != j.end()) {
        if (!curves->is_array()) {
            Error(where, "curves must be a list; the state animates nothing");
        } else {
            // The result is ignored on purpose: a rejected curve has logged its reason and added
            // nothing to the state, so the remaining curves go on unaffected.
            for (size_t i = 0; i < curves->size(); ++i)
                ReadCurve((*curves)[i], where + " curve #" + std::to_string(i), out);
        }
    }
    if (auto events = j.find("events"); events != j.end()) ReadEvents(*events, where, out);
    return true;
}

// Appends one curve to `state`, or leaves it unchanged and returns false. Nothing is written to
// `state` until the path, the property and the keys have passed their checks. Expects
// state.lengthSeconds to be set.
bool Reader::ReadCurve(const json& j, const std::string& whereIn, AnimatorStateData& state) const {
    std::string where = whereIn;
    if (!j.is_object()) {
        Error(where, "is not an object; skipped");
        return false;
    }
    // Without a path field this stays empty, which addresses the animator's own object.
    std::string path;
    if (auto p = j.find("path"); p != j.end()) {
        if (!p->is_string()) {
            Error(where, "path must be a string; skipped");
            return false;
        }
        path = p->get<std::string>();
    }
    // A missing property and one that is not a string both end as an empty name, so a single check
    // further down rejects them.
    auto propertyField = j.find("property");
    std::string propertyName =
        propertyField != j.end() && propertyField->is_string() ? propertyField->get<std::string>() : "";
    where += " (" + Quoted(path) + " " + propertyName + ")";
    CheckFields(j, {"path", "property", "interpolation", "keys"}, where);

    // Each name between slashes is a direct child, so empty names can never match anything.
    if (!path.empty() &&
        (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)) {
        Error(where, "path has an empty object name; skipped");
        return false;
    }
    AnimatedProperty property;
    if (propertyName.empty()) {
        Error(where, "has no property; skipped");
        return false;
    }
    if (!ParseAnimatedProperty(propertyName, property)) {
        Error(where, "unknown property " + Quoted(propertyName) + "; skipped");
        return false;
    }

    // The active flag has no values between on and off, so its curves start out stepped, and
    // "linear" below does not clear that. For the other properties the default is linear.
    bool stepped = property == AnimatedProperty::Active;
    if (auto interp = j.find("interpolation"); interp != j.end()) {
        if (*interp == "stepped")
            stepped = true;
        else if (*interp != "linear")
            Error(where, "interpolation must be \"linear\" or \"stepped\"; linear used");
    }

    auto keysField = j.find("keys");
    if (keysField == j.end() || !keysField->is_array()) {
        Error(where, "has no list of keys; skipped");
        return false;
    }
    std::vector<Keyframe> keys;
    // The index in the log line is the key's position in the file, which runs ahead of `keys` once
    // a key has been skipped.
    for (size_t i = 0; i < keysField->size(); ++i) {
        std::string keyWhere = where + " key #" + std::to_string(i);
        Keyframe key;
        if (!ReadKey((*keysField)[i], keyWhere, property, stepped, state.lengthSeconds, key)) continue;
        // AnimationCurve's binary search needs non-decreasing times. The comparison is with the
        // last key kept, not the last one read: times 0, 2, 1, 1.5 keep only 0 and 2, as 1 and 1.5
        // both lie before 2. Equal times pass, because two keys at one time make a jump.
        if (!keys.empty() && key.timeSeconds < keys.back().timeSeconds) {
            Error(keyWhere, "time " + Seconds(key.timeSeconds) + " comes before the previous key's; skipped");
            continue;
        }
        keys.push_back(key);
    }
    if (keys.empty()) {
        Error(where, "has no usable keys; skipped");
        return false;
    }

    // Curves on the same object share one entry in `paths`, so the path is stored once per state.
    auto found = std::find_if(state.paths.begin(), state.paths.end(),
                              [&](const AnimatedPath& p) { return p.path == path; });
    // Taken before push_back, which may invalidate `found`. When the path is new, this distance
    // equals the old size, which is exactly the slot the new entry gets: with two paths stored, a
    // third gets index 2.
    int pathIndex = static_cast<int>(found - state.paths.begin());
    if (found == state.paths.end()) state.paths.push_back(AnimatedPath{path});
    // The first curve for a path and property wins. A path added just above cannot match here,
    // since no earlier curve has its index, so a rejected curve leaves no unused path behind.
    for (const PropertyCurve& c : state.curves)
        if (c.pathIndex == pathIndex && c.property == property) {
            Error(where, "animates the same property as an earlier curve; skipped");
            return false;
        }
    // This reference is taken only after the possible push_back, which could have moved the
    // entries. The flags add up over all curves of the path and are never cleared.
    AnimatedPath& target = state.paths[static_cast<size_t>(pathIndex)];
    if (IsColorChannel(property)) target.needsColor = true;
    if (property == AnimatedProperty::Alpha) target.needsAlpha = true;
    state.curves.push_back(PropertyCurve{pathIndex, property, AnimationCurve(std::move(keys))});
    return true;
}

// Reads a key in either of its two forms. `time` and `value` point into `j` and stay null when
// absent, so both forms share the checks below. `out` is complete only when true is returned.
bool Reader::ReadKey(const json& j, const std::string& where, AnimatedProperty property, bool defaultStepped,
                     double lengthSeconds, Keyframe& out) const {
    const json* time = nullptr;
    const json* value = nullptr;
    // The curve's mode applies unless the key names its own; the [time, value] form has no place
    // for one.
    out.stepped = defaultStepped;
    if (j.is_array() && j.size() == 2) {
        time = &j[0];
        value = &j[1];
    } else if (j.is_object()) {
        CheckFields(j, {"time", "value", "interpolation"}, where);
        if (auto t = j.find("time"); t != j.end()) time = &*t;
        if (auto v = j.find("value"); v != j.end()) value = &*v;
        // For the active flag a key's interpolation is passed over without a log line, so such
        // keys remain stepped whatever the file says.
        if (auto interp = j.find("interpolation");
            interp != j.end() && property != AnimatedProperty::Active) {
            if (*interp == "stepped")
                out.stepped = true;
            else if (*interp == "linear")
                out.stepped = false;
            else
                Error(where, "interpolation must be \"linear\" or \"stepped\"; the curve's used");
        }
    } else {
        Error(where, "must be {\"time\", \"value\"} or [time, value]; skipped");
        return false;
    }
    double t = 0.0;
    if (!time || !Number(*time, t)) {
        Error(where, "has no time in seconds; skipped");
        return false;
    }
    // Both ends are included: with a length of 2, a key at 2 is kept and one at 2.5 is dropped.
    // This lets a clip define its final pose.
    if (t < 0.0 || t > lengthSeconds) {
        Error(where, "time " + Seconds(t) + " lies outside the state (0 to " + Seconds(lengthSeconds) +
                         " s); skipped");
        return false;
    }
    double v = 0.0;
    // Booleans are not numbers to the JSON library, so true and false are mapped to 1 and 0 here;
    // that lets a file write the active flag naturally.
    if (value && value->is_boolean())
        v = value->get<bool>() ? 1.0 : 0.0;
    else if (!value || !Number(*value, v)) {
        Error(where, "has no numeric value; skipped");
        return false;
    }
    // Narrowed only after the range check, which compares in double. The order check in ReadCurve
    // therefore sees the float times that the curve will actually search.
    out.timeSeconds = static_cast<float>(t);
    out.value = static_cast<float>(v);
    return true;
}

// Appends the usable events to `state` and sorts them by time. Expects state.lengthSeconds to be
// set.
void Reader::ReadEvents(const json& j, const std::string& where, AnimatorStateData& state) const {
    if (!j.is_array()) {
        Error(where, "events must be a list; the state has none");
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        std::string eventWhere = where + " event #" + std::to_string(i);
        if (!e.is_object()) {
            Error(eventWhere, "is not an object; skipped");
            continue;
        }
        auto name = e.find("name");
        if (name == e.end() || !name->is_string() || name->get<std::string>().empty()) {
            Error(eventWhere, "has no method name; skipped");
            continue;
        }
        AnimationEventData data;
        data.name = name->get<std::string>();
        eventWhere += " (" + Quoted(data.name) + ")";
        CheckFields(e, {"time", "name"}, eventWhere);
        double t = 0.0;
        auto time = e.find("time");
        if (time == e.end() || !Number(*time, t)) {
            Error(eventWhere, "has no time in seconds; skipped");
            continue;
        }
        if (t < 0.0 || t > state.lengthSeconds) {
            Error(eventWhere, "time " + Seconds(t) + " lies outside the state (0 to " +
                                  Seconds(state.lengthSeconds) + " s); skipped");
            continue;
        }
        // Stays in double, unlike key times, because it is compared with the animator's double
        // clock.
        data.timeSeconds = t;
        state.events.push_back(std::move(data));
    }
    // Files may list events in any order, while the state promises time order. The sort has to be
    // stable so that events at one time keep their file order: A at 0.5, B at 0.2, C at 0.5 become
    // B, A, C.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEventData& a, const AnimationEventData& b) {
                         return a.timeSeconds < b.timeSeconds;
                     });
}

}  // namespace

// Parsing is attempted only when reading succeeded, so `error` describes the step that failed.
std::shared_ptr<AnimatorController> AnimatorControllerLoader::LoadFile(const std::string& file,
                                                                       const std::string& name) {
    std::string text, error;
    json root;
    if (!ReadFileBytes(file, text, kMaxJsonFileBytes, error) || !ParseJson(text, root, error)) {
        Log::Error(file + ": " + error);
        return nullptr;
    }
    return FromJson(root, file, name);
}

// Only a root that is not an object gives null. A missing or unusable list of states is logged and
// yields a controller without states, whose default state is -1.
std::shared_ptr<AnimatorController> AnimatorControllerLoader::FromJson(const json& root,
                                                                       const std::string& file,
                                                                       const std::string& name) {
    Reader reader(file);
    if (!root.is_object()) {
        reader.Error("", "is not a JSON object");
        return nullptr;
    }
    reader.CheckFields(root, {"defaultState", "states"}, "");

    std::vector<AnimatorStateData> states;
    // Runs parallel to `states`: entry i is the next name of states[i]. The two are pushed
    // together, after every reason to skip a state, or the indices would drift apart.
    std::vector<std::string> nextNames;
    auto statesField = root.find("states");
    if (statesField == root.end() || !statesField->is_array()) {
        reader.Error("", "has no list of states");
    } else {
        for (size_t i = 0; i < statesField->size(); ++i) {
            AnimatorStateData state;
            std::string next;
            // `i` is the position in the file and serves only for log lines; next and defaultState
            // are indices into `states`, where skipped entries take no place.
            if (!reader.ReadState((*statesField)[i], i, state, next)) continue;
            // Names must be unique because states are found by name; the first definition stays.
            bool duplicate = std::any_of(states.begin(), states.end(),
                                         [&](const AnimatorStateData& s) { return s.name == state.name; });
            if (duplicate) {
                reader.Error("state " + Quoted(state.name), "is defined twice; the later one skipped");
                continue;
            }
            states.push_back(std::move(state));
            nextNames.push_back(std::move(next));
        }
    }

    // Next states are resolved once every state is known, so a state may name one defined after it.
    for (size_t i = 0; i < states.size(); ++i) {
        if (nextNames[i].empty()) continue;
        std::string where = "state " + Quoted(states[i].name);
        auto it = std::find_if(states.begin(), states.end(),
                               [&](const AnimatorStateData& s) { return s.name == nextNames[i]; });
        if (it == states.end()) {
            reader.Error(where, "next state " + Quoted(nextNames[i]) +
                                    " does not exist; the state holds its last pose");
        } else if (states[i].loop) {
            // `next` keeps its -1 here, so a looping state never carries a link to another.
            reader.Error(where, "loops, so it never moves on to its next state " + Quoted(nextNames[i]));
        } else {
            // `states` no longer changes after this point, so the index stays valid in the
            // controller. With states A, B, C, a next of "C" on A becomes 2.
            states[i].next = static_cast<int>(it - states.begin());
        }
    }

    // The first state kept is the fallback, which may not be the first in the file if that one was
    // skipped.
    int defaultState = states.empty() ? -1 : 0;
    if (auto d = root.find("defaultState"); d != root.end()) {
        std::string wanted = d->is_string() ? d->get<std::string>() : "";
        auto it = std::find_if(states.begin(), states.end(),
                               [&](const AnimatorStateData& s) { return s.name == wanted; });
        if (it != states.end())
            defaultState = static_cast<int>(it - states.begin());
        else
            reader.Error(
                "", "default state " + Quoted(wanted) + " does not exist; the first state is the default");
    }
    return std::make_shared<AnimatorController>(name, std::move(states), defaultState);
}

}  // namespace qe
