// Registration of the core test components.
#include "CoreTestComponents.h"

namespace qe::test {

// Owns the single call log shared by the recording components and makes the test components known
// to the engine by name. The log is built on first use and lives as long as the process, so
// entries stay until a test clears them.
std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

}  // namespace qe::test

using qe::test::FieldHolder;
using qe::test::Recorder;
using qe::test::RoutineRecorder;
using qe::test::Thrower;

QE_REGISTER_COMPONENT_NAMED(Recorder, "Recorder")
QE_REGISTER_COMPONENT_NAMED(FieldHolder, "FieldHolder")
QE_REGISTER_COMPONENT_NAMED(RoutineRecorder, "RoutineRecorder")
QE_REGISTER_COMPONENT_NAMED(Thrower, "Thrower")

void Recorder::Bind(qe::TypeBuilder<Recorder>&) {}
// Nothing to bind: this component has no fields of its own.
void RoutineRecorder::Bind(qe::TypeBuilder<RoutineRecorder>&) {}
void Thrower::Bind(qe::TypeBuilder<Thrower>&) {}
// Only fields named here are bound; notSerialised is left out on purpose, as its name says.
void FieldHolder::Bind(qe::TypeBuilder<FieldHolder>& t) {
    t.Field("count", &FieldHolder::count)
        .Field("speed", &FieldHolder::speed)
        .Field("flag", &FieldHolder::flag)
        .Field("label", &FieldHolder::label)
        .Field("tint", &FieldHolder::tint)
        .Field("offset", &FieldHolder::offset)
        .Field("target", &FieldHolder::target)
        .Field("peer", &FieldHolder::peer)
        .Field("list", &FieldHolder::list);
}
