// Scheduler routines run on the engine's runner with no owner.
#include "engine/routine/Timing.h"

#include "engine/core/Engine.h"

namespace qe {

namespace {
// Hands each call to the current engine's runner with an empty owner, so a routine started here is
// stopped by its handle or its tag. CallDelayed wraps the callback in a small coroutine, which
// lets a delayed call be counted and killed like any other routine.
Routine DelayedCall(double delaySeconds, std::function<void()> callback) {
    co_await Seconds(delaySeconds);
    if (callback) callback();
}
}  // namespace

RoutineHandle Timing::RunCoroutine(Routine routine, std::string tag) {
    return Engine::Current().routines().Start(std::move(routine), Handle{}, "", std::move(tag));
}

RoutineHandle Timing::CallDelayed(double delaySeconds, std::function<void()> callback, std::string tag) {
    // The callback is moved into the coroutine frame, so it outlives this call.
    return RunCoroutine(DelayedCall(delaySeconds, std::move(callback)), std::move(tag));
}

size_t Timing::KillCoroutines(std::string_view tag) {
    return Engine::Current().routines().StopTag(tag);
}
void Timing::KillCoroutine(RoutineHandle handle) {
    Engine::Current().routines().Stop(handle);
}
bool Timing::IsRunning(RoutineHandle handle) {
    return Engine::Current().routines().IsRunning(handle);
}
size_t Timing::CountCoroutines(std::string_view tag) {
    return Engine::Current().routines().CountTag(tag);
}

}  // namespace qe
