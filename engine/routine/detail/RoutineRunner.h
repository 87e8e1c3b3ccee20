// Runs started routines: resumes each when its wait is over, nested routines first.
// Routines belong to an owner component (stopped with it) or to the tagged scheduler.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace qe {

class RoutineRunner {
  public:
    enum class Pass { Frame, PhysicsStep, EndOfFrame };

    ~RoutineRunner();
    // Runs the routine at once up to its first wait. An owner of {} means the routine belongs to no object.
    RoutineHandle Start(Routine routine, Handle owner, std::string name, std::string tag);
    void Stop(RoutineHandle handle);
    void StopOwner(Handle owner);
    void StopOwnerNamed(Handle owner, std::string_view name);
    size_t StopTag(std::string_view tag);
    bool IsRunning(RoutineHandle handle) const;
    size_t CountTag(std::string_view tag) const;
    size_t Count() const;

    void Run(Pass pass, const RoutineClock& clock);
    void Clear();

  private:
    struct Running {
        uint64_t id;
        Handle owner;
        std::string name;
        std::string tag;
        std::vector<Routine::Handle> stack;  // bottom is the started routine, top the innermost
        bool killed = false;
        bool inside = false;  // being resumed right now
    };
    // Resumes the top of the stack until it waits on something other than a nested routine.
    void Step(Running& r);
    static bool Ready(const RoutineWait& w, Pass pass, const RoutineClock& clock);
    void Destroy(Running& r);
    void Sweep();

    std::vector<std::unique_ptr<Running>> running_;
    uint64_t nextId_ = 0;
    int depth_ = 0;  // nested Run/Start calls; sweeping waits until the outermost returns
};

}  // namespace qe
