// Controller files with faults: each faulty item is logged with the file and the item, the rest loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "TestEngine.h"
#include "engine/animator/detail/AnimatorController.h"
#include "engine/animator/detail/AnimatorControllerLoader.h"
#include "engine/assets/Resources.h"

namespace qe::test {
namespace {

// What survived of state "S": "S 1s [scale.y/1] {OnA@0.2}", with " loop", " -> next", " default".
std::string Describe(const AnimatorController& c) {
    // A negative index from FindState means the name is absent. The table spells that as "(none)",
    // which marks the cases where the whole state was refused instead of one item in it.
    int index = c.FindState("S");
    if (index < 0) return "(none)";
    const AnimatorStateData& s = c.state(index);
    std::ostringstream out;
    // Default stream formatting drops trailing zeros and rounds to six significant digits, so a
    // length of 1 prints as "1s" and an event time of 0.2 as "0.2". The expected strings depend on
    // that.
    out << s.name << " " << s.lengthSeconds << "s";
    if (s.loop) out << " loop";
    // next holds a state index, and a negative one stands for no following state. A next state
    // that was refused therefore leaves no arrow in the text.
    if (s.next >= 0) out << " -> " << c.state(s.next).name;
    out << " [";
    for (size_t i = 0; i < s.curves.size(); ++i) {
        const PropertyCurve& curve = s.curves[i];
        // A curve keeps only an index into the state's path list, so the path has to be looked up
        // there. An empty path prints no prefix and no colon, as in "scale.y/1" against
        // "A:alpha/1".
        const std::string& path = s.paths[static_cast<size_t>(curve.pathIndex)].path;
        // The number after the slash is the count of keys that were kept. A curve written with
        // four keys of which one is out of order shows up as "scale.x/3".
        out << (i ? " " : "") << (path.empty() ? "" : path + ":") << AnimatedPropertyName(curve.property)
            << "/" << curve.curve.keys().size();
        // One "s" is added for each stepped key, so "scale.x/3ss" means three keys of which two
        // are stepped. Active curves are left out of this, so their text says nothing about how
        // their keys are interpolated.
        for (const Keyframe& k : curve.curve.keys())
            if (k.stepped && curve.property != AnimatedProperty::Active) out << "s";
    }
    out << "] {";
    for (size_t i = 0; i < s.events.size(); ++i)
        out << (i ? " " : "") << s.events[i].name << "@" << s.events[i].timeSeconds;
    out << "}";
    if (c.defaultState() == index) out << " default";
    return out.str();
}

// This faultless state stands beside the state under test in each case of the table. It has
// exactly one curve, and the loop checks that count to see that a neighbour's fault did no damage
// here.
constexpr const char* kGood =
    R"({"name": "Good", "length": 1, "curves": [{"property": "position.x", "keys": [[0, 0], [1, 1]]}]})";

// The good state comes first, so the state under test is item #1, which is the number the "state
// #1: has no name" case expects. The extra text is pasted right after the opening brace and must
// end with its own comma. The state text may hold several objects separated by commas, as the
// "state defined twice" case does.
std::string WithGood(const std::string& state, const std::string& extra = "") {
    return "{" + extra + R"("states": [)" + kGood + ", " + state + "]}";
}

// The tests write a controller file, pass its full path to the loader and then read the captured
// log. The path that Write returns is also the key for ErrorsAbout, so both must see the same
// string.
class AnimatorLoadTest : public EngineTest {
  protected:
    // The stream is a temporary that is flushed and closed at the end of its statement, so the
    // text is on disk before the path is returned. Writing the same name again replaces the
    // earlier content.
    std::string Write(const std::string& name, const std::string& text) {
        std::string file = TempDir() + "/" + name + ".anim.json";
        std::ofstream(file) << text;
        return file;
    }
    // The error lines that name `file`, joined for failure messages.
    std::vector<std::string> ErrorsAbout(const std::string& file) const {
        std::vector<std::string> out;
        // Calling rfind with position 0 can only match at the very start, so this is a prefix
        // test. A line that mentions the file further on, or that has another level, is not
        // counted.
        for (const auto& line : log_.lines())
            if (line.level == LogLevel::Error && line.text.rfind(file + ": ", 0) == 0)
                out.push_back(line.text);
        return out;
    }
};

// Each case pairs a fragment of the expected error with an exact picture of what is left of state
// "S". Checking both catches a fault that is dropped silently as well as one that is logged but
// still loaded.
TEST_F(AnimatorLoadTest, FaultyItemsAreLoggedAndLeftOutWhileTheRestLoads) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged;  // in an error line that starts with the file; "" for none at all
        const char* survives;
    } cases[] = {
        {"unknown property",
         WithGood(R"({"name": "S", "length": 1, "curves": [{"property": "position.w", "keys": [[0, 1]]},
                                                          {"property": "scale.y", "keys": [[0, 1]]}]})"),
         "state 'S' curve #0 ('' position.w): unknown property 'position.w'", "S 1s [scale.y/1] {}"},
        {"curve without property", WithGood(R"({"name": "S", "length": 1, "curves": [{"keys": [[0, 1]]}]})"),
         "curve #0 ('' ): has no property", "S 1s [] {}"},
        {"negative length", WithGood(R"({"name": "S", "length": -1})"), "state 'S': length must be",
         "(none)"},
        {"missing length", WithGood(R"({"name": "S", "loop": true})"), "state 'S': has no length", "(none)"},
        {"length not a number", WithGood(R"({"name": "S", "length": "long"})"), "state 'S': length must be",
         "(none)"},
        {"keys out of order", WithGood(R"({"name": "S", "length": 1, "curves": [{"property": "scale.x",
                     "keys": [[0, 0], [0.5, 1], [0.2, 2], [0.8, 3]]}]})"),
         "state 'S' curve #0 ('' scale.x) key #2: time 0.2 comes before the previous key's",
         "S 1s [scale.x/3] {}"},
        {"key after the end",
         WithGood(
             R"({"name": "S", "length": 1, "curves": [{"property": "scale.x", "keys": [[0, 0], [1.5, 1]]}]})"),
         "key #1: time 1.5 lies outside the state (0 to 1 s)", "S 1s [scale.x/1] {}"},
        {"key before the start",
         WithGood(
             R"({"name": "S", "length": 1, "curves": [{"property": "scale.x", "keys": [[-0.1, 0], [0.5, 1]]}]})"),
         "key #0: time -0.1 lies outside the state", "S 1s [scale.x/1] {}"},
        {"key without value",
         WithGood(
             R"({"name": "S", "length": 1, "curves": [{"property": "alpha", "keys": [{"time": 0}, [0.5, 1]]}]})"),
         "key #0: has no numeric value", "S 1s [alpha/1] {}"},
        {"curve left without keys",
         WithGood(
             R"({"name": "S", "length": 1, "curves": [{"path": "A/B", "property": "active", "keys": [[2, 1]]}]})"),
         "curve #0 ('A/B' active): has no usable keys", "S 1s [] {}"},
        {"unknown interpolation",
         WithGood(R"({"name": "S", "length": 1, "curves": [{"property": "color.r", "interpolation": "cubic",
                     "keys": [[0, 0], [1, 1]]}]})"),
         "interpolation must be \"linear\" or \"stepped\"", "S 1s [color.r/2] {}"},
        {"misspelt field",
         WithGood(R"({"name": "S", "length": 1, "curves": [{"property": "color.r", "interpolaton": "stepped",
                     "keys": [[0, 0], [1, 1]]}]})"),
         "unknown field 'interpolaton' ignored", "S 1s [color.r/2] {}"},
        {"empty name in a path",
         WithGood(
             R"({"name": "S", "length": 1, "curves": [{"path": "A//B", "property": "alpha", "keys": [[0, 1]]}]})"),
         "path has an empty object name", "S 1s [] {}"},
        {"same property twice",
         WithGood(
             R"({"name": "S", "length": 1, "curves": [{"path": "A", "property": "alpha", "keys": [[0, 1]]},
                     {"path": "A", "property": "alpha", "keys": [[0, 0], [1, 1]]}]})"),
         "curve #1 ('A' alpha): animates the same property as an earlier curve", "S 1s [A:alpha/1] {}"},
        {"event without name",
         WithGood(R"({"name": "S", "length": 1, "events": [{"time": 0.5}, {"time": 0.2, "name": "OnA"}]})"),
         "state 'S' event #0: has no method name", "S 1s [] {OnA@0.2}"},
        {"event after the end",
         WithGood(R"({"name": "S", "length": 1, "events": [{"time": 2, "name": "OnLate"}]})"),
         "state 'S' event #0 ('OnLate'): time 2 lies outside the state", "S 1s [] {}"},
        {"event without time", WithGood(R"({"name": "S", "length": 1, "events": [{"name": "OnA"}]})"),
         "event #0 ('OnA'): has no time", "S 1s [] {}"},
        {"missing next state", WithGood(R"({"name": "S", "length": 1, "next": "Nowhere"})"),
         "state 'S': next state 'Nowhere' does not exist", "S 1s [] {}"},
        {"next state of a loop", WithGood(R"({"name": "S", "length": 1, "loop": true, "next": "Good"})"),
         "state 'S': loops, so it never moves on", "S 1s loop [] {}"},
        {"state without name", WithGood(R"({"length": 1})"), "state #1: has no name", "(none)"},
        {"state defined twice", WithGood(R"({"name": "S", "length": 1}, {"name": "S", "length": 2})"),
         "state 'S': is defined twice", "S 1s [] {}"},
        {"missing default state", WithGood(R"({"name": "S", "length": 1})", R"("defaultState": "Nope", )"),
         "default state 'Nope' does not exist", "S 1s [] {}"},
        {"sound file",
         WithGood(R"({"name": "S", "length": 2, "next": "Good", "events": [{"time": 1, "name": "B"},
                     {"time": 0.5, "name": "A"}], "curves": [{"path": "L/C", "property": "active", "keys": [[0, 1]]},
                     {"property": "scale.x", "interpolation": "stepped", "keys": [[0, 1], {"time": 1, "value": 2,
                     "interpolation": "linear"}, [2, 3]]}]})",
                  R"("defaultState": "S", )"),
         "", "S 2s -> Good [L/C:active/1 scale.x/3ss] {A@0.5 B@1} default"},
    };
    // The counter gives each case its own file, "case0", "case1" and so on, so the file name at
    // the start of an error line also tells which case it belongs to.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, errors from earlier cases would still be in the log, and the sound case,
        // which demands a count of zero, would fail.
        log_.clear();
        std::string file = Write("case" + std::to_string(n++), c.text);
        auto controller = AnimatorControllerLoader::LoadFile(file, "case");
        // The controller is dereferenced on the next line, so this has to be an ASSERT. A null
        // result ends the whole test, and the remaining cases do not run.
        ASSERT_TRUE(controller) << log_.text();
        EXPECT_EQ(Describe(*controller), c.survives);
        // This is an ASSERT because the next line uses the index to fetch the state, and a
        // negative one must not get that far.
        ASSERT_GE(controller->FindState("Good"), 0) << "the sound state must survive";
        EXPECT_EQ(controller->state(controller->FindState("Good")).curves.size(), 1u);
        std::vector<std::string> errors = ErrorsAbout(file);
        if (std::string(c.logged).empty()) {
            // The sound case counts errors over the whole log, not just those that begin with its
            // file name. It then skips the search below, as there is no line to find.
            EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
            continue;
        }
        // One matching line is enough, and further errors about the same file do not fail the
        // case. The fragment may sit anywhere in the line, so a case can leave out the "state 'S'"
        // part.
        bool found = std::any_of(errors.begin(), errors.end(), [&](const std::string& line) {
            return line.find(c.logged) != std::string::npos;
        });
        EXPECT_TRUE(found) << "expected a line with: " << c.logged << "\ngot:\n" << log_.text();
    }
}

// A fault in the document as a whole gives a null controller, unlike a fault in one item, which
// costs only that item.
TEST_F(AnimatorLoadTest, UnreadableFilesLoadAsNothing) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    } cases[] = {
        {"not JSON", R"({"states": [ {"name": "Idle",)", "not valid JSON"},
        {"nested too deep", std::string(200, '[') + std::string(200, ']'), "nested deeper than"},
        {"root not an object", R"([{"name": "Idle", "length": 1}])", "is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        // All cases share one file name, so each write replaces the text of the case before it.
        std::string file = Write("bad", c.text);
        EXPECT_EQ(AnimatorControllerLoader::LoadFile(file, "bad"), nullptr);
        // Exactly one line is expected: the loader must report the fault and stop, without
        // follow-on errors about the same file.
        EXPECT_EQ(ErrorsAbout(file).size(), 1u) << log_.text();
        EXPECT_TRUE(log_.contains(c.logged)) << log_.text();
    }
    // Through the resource folder a broken file reads as absent, so the field that names it is empty.
    EXPECT_EQ(Resources::Load<AnimatorController>("AnimatorTest/NotJson"), nullptr);
    // A resource that does not exist gives the same null as a broken one, so a caller cannot tell
    // the two apart by the result.
    EXPECT_EQ(Resources::Load<AnimatorController>("AnimatorTest/Missing"), nullptr);
}

// A root object without states is still a readable controller, so the result is not null. The file
// names "Idle" as its default, but with no state to point at, the default index stays at -1.
TEST_F(AnimatorLoadTest, AFileWithoutStatesLoadsEmpty) {
    std::string file = Write("empty", R"({"defaultState": "Idle"})");
    auto controller = AnimatorControllerLoader::LoadFile(file, "empty");
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->states().empty());
    EXPECT_EQ(controller->defaultState(), -1);
    EXPECT_TRUE(log_.contains("has no list of states")) << log_.text();
}

}  // namespace
}  // namespace qe::test
