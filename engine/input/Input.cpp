// Input polling through the current engine's input system.
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace qe {

// Each call fetches the current InputSystem afresh and forwards to it; nothing is cached here. The
// null test comes before every use, so game code may poll at any time, even with no engine
// running.
bool Input::GetMouseButton(int b) {
    InputSystem* in = InputSystem::Current();
    return in && in->GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    InputSystem* in = InputSystem::Current();
    return in && in->GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    InputSystem* in = InputSystem::Current();
    return in && in->GetMouseButtonUp(b);
}
glm::vec3 Input::mousePosition() {
    InputSystem* in = InputSystem::Current();
    // The z of 0 lets the result go straight into code that takes a 3D screen point.
    return in ? glm::vec3(in->mousePosition(), 0.0f) : glm::vec3(0.0f);
}
int Input::touchCount() {
    InputSystem* in = InputSystem::Current();
    return in ? in->touchCount() : 0;
}
Touch Input::GetTouch(int i) {
    InputSystem* in = InputSystem::Current();
    // An index out of range gives the same default Touch as a missing input system, so callers
    // should check touchCount first.
    return in ? in->GetTouch(i) : Touch{};
}
bool Input::GetKey(SDL_Keycode k) {
    InputSystem* in = InputSystem::Current();
    return in && in->GetKey(k);
}
bool Input::GetKeyDown(SDL_Keycode k) {
    InputSystem* in = InputSystem::Current();
    return in && in->GetKeyDown(k);
}
bool Input::GetKeyUp(SDL_Keycode k) {
    InputSystem* in = InputSystem::Current();
    return in && in->GetKeyUp(k);
}

}  // namespace qe
