// A small particle emitter: bursts and a steady rate of soft dots (or a sprite) that fly out,
// fall with gravity and fade over their lifetime. Driven by scaled time in its own Update.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace qe {

class ParticleSystem : public Renderer {
    QE_COMPONENT(ParticleSystem, Renderer)
  public:
    struct Particle {
        glm::vec2 position{0.0f};  // world units
        glm::vec2 velocity{0.0f};  // world units per second
        float ageSeconds = 0.0f;
        float lifetimeSeconds = 1.0f;
        float size = 1.0f;
        Color color{};
    };

    Color startColor = Color::white();
    float startLifetimeSeconds = 1.0f;
    float startSpeed = 300.0f;   // world units per second, in a random direction
    float startSize = 40.0f;     // world units across
    float gravity = 0.0f;        // world units per second squared, pulling down
    int burstCount = 0;          // emitted at once when playing starts
    float rateOverTime = 10.0f;  // particles per second while emitting
    float durationSeconds = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    bool fadeOut = true;  // alpha runs to zero over each particle's life
    int maxParticles = 1000;
    // Drawn for every particle; a soft round dot when none is given.
    std::shared_ptr<Sprite> sprite;

    // Starts emitting from the beginning of the duration, with the burst.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the simulation by `dtSeconds` of game time (Update does this every frame).
    void Simulate(float dtSeconds);

    void Awake() override;
    void Update() override;
    Bounds bounds() const override;
    void Draw(RenderContext& context) override;

  private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    double playedSeconds_ = 0.0;  // since Play, in game time
};

}  // namespace qe
