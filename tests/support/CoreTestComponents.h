// Small components the core tests use to record what the engine calls, in order.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/routine/Routine.h"

namespace qe::test {

// Every call lands here as "<object>.<callback>".
std::vector<std::string>& CallLog();

// Turns each callback into one log entry, so the order of calls across several objects can be
// compared as a plain list. Awake on an object named A adds "A.Awake".
class Recorder : public Component {
    QE_COMPONENT(Recorder, Component)
  public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) { CallLog().push_back(name() + "." + what); }
};

// Adds three endless routines to the inherited callbacks, showing where each kind of wait resumes
// among them.
class RoutineRecorder : public Recorder {
    QE_COMPONENT(RoutineRecorder, Recorder)
  public:
    // Replaces the logging version, so no "Start" entry appears for this component.
    void Start() override {
        StartCoroutine(EveryFrame());
        StartCoroutine(AtEndOfFrame());
        StartCoroutine(AfterPhysics());
    }
    // The wait comes before the note, so starting the routine logs nothing and each entry marks
    // one resumption. The loop has no exit of its own; the suspension on each pass is what hands
    // control back to the engine.
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            Note("routine");
        }
    }
    Routine AtEndOfFrame() {
        for (;;) {
            co_await EndOfFrame();
            Note("endOfFrame");
        }
    }
    Routine AfterPhysics() {
        for (;;) {
            co_await PhysicsStep();
            Note("afterPhysics");
        }
    }
};

// Fails on each Update with a standard exception, for tests of how the engine deals with a
// throwing callback.
class Thrower : public Component {
    QE_COMPONENT(Thrower, Component)
  public:
    void Update() override { throw std::runtime_error("boom"); }
};

// Serialised fields of every supported kind, for the data and clone tests.
class FieldHolder : public Component {
    QE_COMPONENT(FieldHolder, Component)
  public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    Color tint;
    glm::vec3 offset{0.0f};
    Ref<GameObject> target;
    Ref<FieldHolder> peer;
    std::vector<Ref<GameObject>> list;
    int notSerialised = 0;
};

}  // namespace qe::test
