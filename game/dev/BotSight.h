// What the players see of the screen: where an object, a button or a touch area is drawn in screen
// pixels, and whether the game takes a touch right now. They read the scene; they change nothing.
#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace qe {
class Engine;
class GameObject;
}  // namespace qe

namespace BotSight {

// A world point on the game screen (pixels, y down), as the main camera shows it.
glm::vec2 ScreenOf(const glm::vec3& world);
// The middle of the object's first enabled 2D collider on the screen; false without one.
bool ColliderCentre(qe::GameObject* go, glm::vec2& out);
// The same for the object or, without one of its own, the first of its descendants that has one.
bool ColliderCentreBelow(qe::GameObject* go, glm::vec2& out);
// The middle of an active, interactable overlay button on the screen; false otherwise.
bool ButtonCentre(qe::GameObject* go, glm::vec2& out);
// A descendant by a path of exact names ("UIEndGame/Buttons/Next" finds Next at any depth below
// UIEndGame when the middle names are left out: each name is searched in the whole subtree).
qe::GameObject* FindBelow(qe::GameObject* root, std::string_view path);
// A root object of the running scene by exact name.
qe::GameObject* Root(qe::Engine& engine, std::string_view name);
// Every active, interactable overlay button under the running scene's roots.
std::vector<qe::GameObject*> Buttons(qe::Engine& engine);
// Every active world object with an enabled collider whose press reaches a handler.
std::vector<qe::GameObject*> TouchAreas(qe::Engine& engine);
// The game takes touches: no scene change pending, no cover moving, the event system on.
bool TakesInput(qe::Engine& engine);
// Whether the object is drawn on the screen now: it or an active descendant has an enabled
// renderer (sprite with a picture, text, mesh, skeleton) that is not faded out and lies, at least in
// part, on the screen. `where` gets the world middle of everything of it that is drawn.
bool Drawn(qe::GameObject* go, glm::vec3* where = nullptr);
// The same for the object's own renderers only, its descendants left out.
bool DrawnItself(qe::GameObject* go, glm::vec3* where = nullptr);
// The point is on the screen, `margin` pixels inside its edges.
bool OnScreen(qe::Engine& engine, const glm::vec2& p, float margin = 4.0f);

}  // namespace BotSight
