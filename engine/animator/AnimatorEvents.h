// The methods clip events can call, by name. A component type registers its methods once, for example
// in its Bind: AnimatorEvents::Register<Boat>("OnShowThreat", &Boat::OnShowThreat).
// Subclasses inherit the registrations of their bases and may register the same name again to override.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/Component.h"

namespace qe {

using AnimationEventHandler = std::function<void(Component&)>;

class AnimatorEvents {
  public:
    // clang-tidy 14 takes the names below for copies: it cannot see the move into Add through the
    // template.
    template <class T>
    static void Register(std::string name,  // NOLINT(performance-unnecessary-value-param)
                         void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>);
        Add(typeid(T), std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); });
    }
    template <class T>
    static void Register(std::string name,  // NOLINT(performance-unnecessary-value-param)
                         std::function<void(T&)> handler) {
        static_assert(std::is_base_of_v<Component, T>);
        Add(typeid(T), std::move(name),
            [handler = std::move(handler)](Component& c) { handler(static_cast<T&>(c)); });
    }

    // The handler `component` has for `name` (its own type's, else its nearest base's), or null.
    // The handler stays valid for the rest of the program.
    static const AnimationEventHandler* Find(const Component& component, std::string_view name);

    static void Add(std::type_index type, std::string name, AnimationEventHandler handler);
};

}  // namespace qe
