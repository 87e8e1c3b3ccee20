// The few general helpers the game calls: scene loads by name, child searches, delayed calls.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

struct Utilities {
    // False when the engine refuses the scene (it logs why); the current scene then stays.
    static bool LoadSceneByName(const std::string& sceneName);
    // A direct child by exact name; deeper descendants are not searched.
    static qe::GameObject* FindObjectChild(qe::GameObject* root, const std::string& name);
    // A descendant by exact name, depth-first in pre-order; `go` itself is never compared.
    static qe::GameObject* FindObject(qe::GameObject* go, const std::string& name);
};

struct GameUtils {
    static bool LoadScene(const std::string& sceneName);
    // Runs `callback` after `delay` seconds from the scheduler, tagged "CANBEKILLED".
    static qe::RoutineHandle DelayCallBackMEC(float delay, std::function<void()> callback);
    // A routine (not started) that waits `delay` seconds of game time, then runs `callback`.
    static qe::Routine DelayCallBack(float delay, std::function<void()> callback);
};
