// Runs one of a component's callbacks so that an exception it throws is logged with the component's
// type and name and goes no further: one faulty component must not take the frame down with it.
#pragma once

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Log.h"

namespace qe::detail {

template <class F>
void GuardedCall(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + c->GetType().name + " on '" + c->name() +
                   "' failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of " + c->GetType().name + " on '" + c->name() + "' failed");
    }
}

}  // namespace qe::detail
