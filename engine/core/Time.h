// Game time of the current frame. Only the engine advances it; nothing reads the wall clock.
#pragma once

namespace qe {

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime() { return 1.0f / 60.0f; }
    static float time();  // scaled seconds since the engine started
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long frameCount();
};

struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 1.0f / 60.0f;
    float timeScale = 1.0f;
    long frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace qe
