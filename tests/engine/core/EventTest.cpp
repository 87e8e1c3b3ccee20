// Events: listeners bound to an owner or a scoped connection, and changes made during a raise.
#include <gtest/gtest.h>

#include <optional>

#include "CoreTestComponents.h"
#include "TestEngine.h"
#include "engine/core/Event.h"

namespace qe::test {
namespace {

using EventTest = EngineTest;

// The owner of the event under test; only it can raise it.
struct Speaker {
    Event<Speaker, int> said;
    void Say(int v) { said.raise(v); }
    void Hush() { said.clear(); }
};

TEST_F(EventTest, AListenerWhoseOwnerIsDestroyedIsNeverCalledAgain) {
    Speaker speaker;
    std::vector<std::string> calls;
    GameObject* a = GameObject::Create("a");
    auto* b = GameObject::Create("b")->AddComponent<FieldHolder>();
    GameObject* c = GameObject::Create("c");
    speaker.said.connect(a, [&](int v) {
        calls.push_back("a " + std::to_string(v));
        if (v == 1) engine().DestroyImmediate(b->gameObject());  // b's turn comes later in this raise
    });
    speaker.said.connect(b, [&, b](int v) { calls.push_back(b->name() + " " + std::to_string(v)); });
    speaker.said.connect(c, [&](int v) { calls.push_back("c " + std::to_string(v)); });
    ASSERT_EQ(speaker.said.count(), 3u);

    speaker.Say(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 1", "c 1"}));
    EXPECT_EQ(speaker.said.count(), 2u);

    // Destroy is deferred to the end of the frame: until then the owner still listens.
    Destroy(a);
    speaker.Say(2);
    Tick();
    speaker.Say(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 1", "c 1", "a 2", "c 2", "c 3"}));
    EXPECT_EQ(speaker.said.count(), 1u);

    // A null owner connects nothing rather than a listener that can never end.
    Connection none = speaker.said.connect(static_cast<Object*>(nullptr), [&](int) { calls.push_back("x"); });
    EXPECT_FALSE(none.connected());
    EXPECT_EQ(speaker.said.count(), 1u);
}

TEST_F(EventTest, ChangesDuringARaise) {
    Speaker speaker;
    std::vector<std::string> calls;
    GameObject* owner = GameObject::Create("owner");
    Connection self, later;
    self = speaker.said.connect(owner, [&](int v) {
        calls.push_back("self " + std::to_string(v));
        self.disconnect();
        later.disconnect();  // not yet called in this raise: it must not be
        speaker.said.connect(owner, [&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    speaker.said.connect(owner, [&](int v) { calls.push_back("second " + std::to_string(v)); });
    later = speaker.said.connect(owner, [&](int v) { calls.push_back("later " + std::to_string(v)); });
    speaker.Say(1);
    speaker.Say(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "second 1", "second 2", "added 2"}));
    EXPECT_FALSE(self.connected());
    EXPECT_EQ(speaker.said.count(), 2u);
}

TEST_F(EventTest, AScopedConnectionEndsWithItsScope) {
    Speaker speaker;
    std::vector<int> heard;
    {
        ScopedConnection inner = speaker.said.connect([&](int v) { heard.push_back(v); });
        speaker.Say(1);
        ScopedConnection moved = std::move(inner);  // the listener goes on under its new scope
        EXPECT_FALSE(inner.connected());
        speaker.Say(2);
        EXPECT_TRUE(moved.connected());
    }
    speaker.Say(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_TRUE(speaker.said.empty());

    // Assigning over a scoped connection ends the listener it held.
    ScopedConnection slot = speaker.said.connect([&](int v) { heard.push_back(10 + v); });
    slot = speaker.said.connect([&](int v) { heard.push_back(20 + v); });
    speaker.Say(4);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 24}));
    EXPECT_EQ(speaker.said.count(), 1u);

    // Clearing ends every listener; a connection then reads so.
    speaker.Hush();
    EXPECT_FALSE(slot.connected());
    speaker.Say(5);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 24}));
}

TEST_F(EventTest, ConnectionsOutlivingTheirEventAndAnEventDestroyedByItsListener) {
    std::optional<Speaker> speaker(std::in_place);
    std::vector<int> heard;
    ScopedConnection outliving = speaker->said.connect([&](int v) { heard.push_back(v); });
    speaker->said
        .connect([&](int v) {
            heard.push_back(-v);
            speaker.reset();  // the event raising this call is gone when it returns
        })
        .release();
    speaker->Say(7);
    EXPECT_EQ(heard, (std::vector<int>{7, -7}));
    EXPECT_FALSE(outliving.connected());
    outliving.disconnect();  // and its scope ends after the event: both are harmless
}

// A component listening through one of its member functions.
class Counter : public Component {
    QE_COMPONENT(Counter, Component)
  public:
    int total = 0;
    void Add(int v) { total += v; }
};
void Counter::Bind(TypeBuilder<Counter>&) {}
QE_REGISTER_COMPONENT_NAMED(Counter, "EventTestCounter")

TEST_F(EventTest, AnOwnersMemberFunctionListensUntilTheOwnerGoes) {
    Speaker speaker;
    auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
    Ref<Counter> ref(counter);
    speaker.said.connect(counter, &Counter::Add);
    speaker.Say(2);
    speaker.Say(3);
    EXPECT_EQ(counter->total, 5);
    engine().DestroyImmediate(counter);
    speaker.Say(4);  // would write through a destroyed component
    EXPECT_FALSE(ref);
    EXPECT_TRUE(speaker.said.empty());
}

}  // namespace
}  // namespace qe::test
