// How the animator reaches the colour (and alpha) of components it knows nothing about: a component type
// that shows a colour registers a getter and a setter once, and its subclasses inherit the binding.
// Renderers are bound in RendererColorBindings.cpp; other parts of the engine bind their own types.
#pragma once

#include <functional>
#include <typeindex>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace qe {

struct ColorAccess {
    std::function<Color(const Component&)> get;
    std::function<void(Component&, const Color&)> set;
};

struct AlphaAccess {
    std::function<float(const Component&)> get;
    std::function<void(Component&, float)> set;
};

class ColorBinding {
  public:
    // `getter` and `setter` are members or callables taking a T: Register<Foo>(&Foo::color, &Foo::SetColor).
    template <class T, class Getter, class Setter>
    static void Register(Getter getter, Setter setter) {
        ColorAccess access{
            [getter](const Component& c) { return Color(std::invoke(getter, static_cast<const T&>(c))); },
            [setter](Component& c, const Color& v) { std::invoke(setter, static_cast<T&>(c), v); }};
        AddColor(typeid(T), std::move(access));
    }
    // For a type whose alpha is not its colour's a (a group fade, say): "alpha" curves use this instead.
    template <class T, class Getter, class Setter>
    static void RegisterAlpha(Getter getter, Setter setter) {
        AlphaAccess access{
            [getter](const Component& c) { return float(std::invoke(getter, static_cast<const T&>(c))); },
            [setter](Component& c, float v) { std::invoke(setter, static_cast<T&>(c), v); }};
        AddAlpha(typeid(T), std::move(access));
    }

    // The binding of the component's own type or of its nearest base that has one; null when none.
    static const ColorAccess* FindColor(const Component& component);
    static const AlphaAccess* FindAlpha(const Component& component);

    static void AddColor(std::type_index type, ColorAccess access);
    static void AddAlpha(std::type_index type, AlphaAccess access);
};

}  // namespace qe
