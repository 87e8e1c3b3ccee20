// The routine runner: wait checks, nesting and safe stopping.
#include "engine/routine/detail/RoutineRunner.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace qe {

namespace {
// Keeps started coroutines in a list and resumes each one when the pass being run and the clock
// satisfy its recorded wait. Start and Run both drive a routine through Step, which works on the
// top of its stack of nested frames. Stopping only marks a routine as killed; Sweep frees the
// frames once depth_ is back to 0, so a routine may stop itself or others while it is being
// resumed.
constexpr double kTimeEpsilon = 1e-6;  // sums of frame times land a hair below round values
}

RoutineRunner::~RoutineRunner() {
    Clear();
}

RoutineHandle RoutineRunner::Start(Routine routine, Handle owner, std::string name, std::string tag) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto r = std::make_unique<Running>();
    // Ids begin at 1, so a RoutineHandle with id 0 never matches a routine.
    r->id = ++nextId_;
    r->owner = owner;
    r->name = std::move(name);
    r->tag = std::move(tag);
    r->stack.push_back(h);
    // The Running object lives on the heap, so this pointer stays good when the routine starts
    // others and running_ reallocates.
    Running* raw = r.get();
    running_.push_back(std::move(r));
    // Raising depth_ around the first step keeps a stop call made inside the routine from sweeping
    // away the frame that is executing.
    ++depth_;
    Step(*raw);
    --depth_;
    RoutineHandle handle{raw->id};
    if (depth_ == 0) Sweep();
    return handle;
}

void RoutineRunner::Step(Running& r) {
    r.inside = true;
    while (!r.killed && !r.stack.empty()) {
        Routine::Handle top = r.stack.back();
        top.resume();
        // A routine stopped during its own resume ends here, before its next wait is looked at;
        // its frames stay allocated until Sweep.
        if (r.killed) break;
        if (top.promise().exception) {
            try {
                std::rethrow_exception(top.promise().exception);
            } catch (const std::exception& e) {
                Log::Error(std::string("routine '") + r.name + "' stopped by an error: " + e.what());
            } catch (...) {
                Log::Error("routine '" + r.name + "' stopped by an unknown error");
            }
            // An error in a nested routine kills the whole stack; it is not rethrown into the
            // awaiting routine.
            r.killed = true;
            break;
        }
        if (top.done()) {
            top.destroy();
            r.stack.pop_back();
            continue;  // the awaiting routine goes on at once
        }
        if (top.promise().wait.kind == RoutineWait::Kind::Child) {
            Routine::Handle child = std::exchange(top.promise().child, {});
            top.promise().wait = {};
            // The child becomes the new top and is resumed by the next turn of the loop, so it
            // begins within the same Step.
            if (child) r.stack.push_back(child);
            continue;
        }
        break;
    }
    r.inside = false;
    if (r.stack.empty()) r.killed = true;  // finished
}

bool RoutineRunner::Ready(const RoutineWait& w, Pass pass, const RoutineClock& c) {
    using K = RoutineWait::Kind;
    switch (w.kind) {
        case K::None:
            return pass == Pass::Frame;
        case K::NextFrame:
            return pass == Pass::Frame && c.frame > w.frame;
        case K::Seconds:
            // The frame test keeps Seconds(0) from ending in the frame that began it. With a
            // target of 2.5, a clock of 2.4999995 already counts as reached.
            return pass == Pass::Frame && c.frame > w.frame && c.time + kTimeEpsilon >= w.target;
        case K::SecondsRealtime:
            return pass == Pass::Frame && c.frame > w.frame && c.unscaledTime + kTimeEpsilon >= w.target;
        case K::Until:
            return pass == Pass::Frame && c.frame > w.frame && (!w.predicate || w.predicate());
        case K::PhysicsStep:
            // No frame is compared here, so a routine that begins this wait before the physics
            // pass goes on in that same frame.
            return pass == Pass::PhysicsStep;
        case K::EndOfFrame:
            return pass == Pass::EndOfFrame;
        case K::Child:
            // Step clears a Child wait before it moves on, so the top of a stack is not left
            // waiting on a child.
            return false;
    }
    return false;
}

void RoutineRunner::Run(Pass pass, const RoutineClock& clock) {
    ++depth_;
    // Routines started during this pass wait for the next one.
    size_t n = running_.size();
    // Indexing, not iterators, because a step or a predicate can start routines and reallocate
    // running_.
    for (size_t i = 0; i < n; ++i) {
        Running* r = running_[i].get();
        // A Run nested inside a routine must skip that routine: resuming a coroutine that is not
        // suspended is undefined behaviour.
        if (r->killed || r->inside || r->stack.empty()) continue;
        if (r->owner && ObjectTable::Global().Get(r->owner) == nullptr) {
            r->killed = true;  // owner vanished without telling us
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(r->stack.back().promise().wait, pass, clock);
        } catch (const std::exception& e) {
            Log::Error(std::string("routine '") + r->name + "' wait condition failed: " + e.what());
            r->killed = true;
        }
        if (ready) Step(*r);
    }
    --depth_;
    if (depth_ == 0) Sweep();
}

void RoutineRunner::Destroy(Running& r) {
    // Innermost first, so a nested frame never outlives the one awaiting it.
    while (!r.stack.empty()) {
        r.stack.back().destroy();
        r.stack.pop_back();
    }
}

void RoutineRunner::Sweep() {
    // The survivors keep their relative order, so routines go on being resumed in the order they
    // were started.
    auto it = std::remove_if(running_.begin(), running_.end(), [&](std::unique_ptr<Running>& r) {
        if (!r->killed || r->inside) return false;
        Destroy(*r);
        return true;
    });
    running_.erase(it, running_.end());
}

void RoutineRunner::Stop(RoutineHandle handle) {
    for (auto& r : running_)
        if (r->id == handle.id) r->killed = true;
    if (depth_ == 0) Sweep();
}

void RoutineRunner::StopOwner(Handle owner) {
    for (auto& r : running_)
        if (r->owner == owner) r->killed = true;
    if (depth_ == 0) Sweep();
}

void RoutineRunner::StopOwnerNamed(Handle owner, std::string_view name) {
    for (auto& r : running_)
        if (r->owner == owner && r->name == name) r->killed = true;
    if (depth_ == 0) Sweep();
}

size_t RoutineRunner::StopTag(std::string_view tag) {
    size_t n = 0;
    for (auto& r : running_)
        if (!r->killed && r->tag == tag) {
            // Only routines not yet killed are marked and counted, so a second call before the
            // sweep returns 0 for the same ones.
            r->killed = true;
            ++n;
        }
    if (depth_ == 0) Sweep();
    return n;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    for (auto& r : running_)
        if (r->id == handle.id) return !r->killed;
    return false;
}

size_t RoutineRunner::CountTag(std::string_view tag) const {
    return std::count_if(running_.begin(), running_.end(),
                         [&](const auto& r) { return !r->killed && r->tag == tag; });
}

size_t RoutineRunner::Count() const {
    return std::count_if(running_.begin(), running_.end(), [](const auto& r) { return !r->killed; });
}

void RoutineRunner::Clear() {
    for (auto& r : running_) Destroy(*r);
    // nextId_ is not reset, so handles from before the clear cannot match routines started later.
    running_.clear();
}

}  // namespace qe
