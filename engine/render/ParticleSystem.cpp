// Particle emission, simulation and drawing.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/detail/RenderContext.h"

namespace qe {

namespace {
// The soft round dot particles use when they have no sprite: made once per run.
struct SoftDot {
    std::shared_ptr<Texture> texture;
};

constexpr int kDotPixels = 64;

// Colour is white in every pixel and only alpha carries the shape, so the tint passed to DrawQuad
// sets the particle's colour.
std::shared_ptr<Texture> MakeSoftDot() {
    std::vector<uint8_t> rgba(kDotPixels * kDotPixels * 4, 255);
    float radius = kDotPixels * 0.5f;
    for (int y = 0; y < kDotPixels; ++y)
        for (int x = 0; x < kDotPixels; ++x) {
            // Distances run from pixel centres, hence the half pixel, and 1 is the rim. The
            // corners lie beyond 1 and clamp to transparent.
            float r = std::hypot(x + 0.5f - radius, y + 0.5f - radius) / radius;
            // Solid in the middle, smoothly transparent towards the rim.
            float t = std::clamp((1.0f - r) / 0.6f, 0.0f, 1.0f);
            // Smoothstep: full alpha up to r = 0.4, about half at r = 0.7 (t = 0.5), zero at the
            // rim, with no visible edge at either end.
            float alpha = t * t * (3.0f - 2.0f * t);
            rgba[(y * kDotPixels + x) * 4 + 3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    return Texture::FromRGBA(kDotPixels, kDotPixels, rgba, "Particle dot");
}

const Texture* DotTexture() {
    auto& dot = Engine::Current().State<SoftDot>();
    if (!dot.texture) dot.texture = MakeSoftDot();
    return dot.texture.get();
}
}  // namespace

QE_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::Bind(TypeBuilder<ParticleSystem>& t) {
    t.Field("m_StartColor", &ParticleSystem::startColor)
        .Field("m_StartLifetime", &ParticleSystem::startLifetimeSeconds)
        .Field("m_StartSpeed", &ParticleSystem::startSpeed)
        .Field("m_StartSize", &ParticleSystem::startSize)
        .Field("m_Gravity", &ParticleSystem::gravity)
        .Field("m_BurstCount", &ParticleSystem::burstCount)
        .Field("m_RateOverTime", &ParticleSystem::rateOverTime)
        .Field("m_Duration", &ParticleSystem::durationSeconds)
        .Field("m_Looping", &ParticleSystem::looping)
        .Field("m_PlayOnAwake", &ParticleSystem::playOnAwake)
        .Field("m_FadeOut", &ParticleSystem::fadeOut)
        .Field("m_MaxParticles", &ParticleSystem::maxParticles)
        .Field("m_Sprite", &ParticleSystem::sprite);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

// Live particles are kept, so playing again adds a new burst on top of them; resetting the clock
// restarts the duration.
void ParticleSystem::Play() {
    playing_ = true;
    playedSeconds_ = 0.0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // Only the room left under the cap is filled: with 990 alive of 1000, a burst of 50 gives 10.
    // The result turns negative if the cap was lowered below the live count.
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0 || startLifetimeSeconds <= 0.0f) return;
    RandomSource& random = Engine::Current().random();
    // Positions are in world space, so particles already out do not follow the emitter when it
    // moves.
    glm::vec2 origin(transform().position());
    for (int i = 0; i < count; ++i) {
        float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        Particle p;
        p.position = origin;
        p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * startSpeed;
        p.lifetimeSeconds = startLifetimeSeconds;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

// Existing particles move first and new ones are emitted last, so a newborn is drawn once at its
// origin with age zero. Ageing goes on after playing stops.
void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    for (Particle& p : particles_) {
        p.ageSeconds += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting frees their places under the cap in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.ageSeconds >= p.lifetimeSeconds; });
    if (!playing_) return;
    // Emission counts from the start of playing, so a one-shot emitter gives exactly
    // rate × duration particles whatever the frame rate, and no rounding drifts.
    double limit = looping ? INFINITY : static_cast<double>(durationSeconds);
    double before = std::min(playedSeconds_, limit);
    playedSeconds_ += dt;
    double after = std::min(playedSeconds_, limit);
    double rate = std::max(rateOverTime, 0.0f);
    // Emits the difference of two running totals: at rate 10, going from 0.25 to 0.35 seconds
    // gives 3 - 2 = 1. The small addend keeps a total such as 2.9999999 from being floored to 2.
    Emit(static_cast<int>(std::floor(after * rate + 1e-6) - std::floor(before * rate + 1e-6)));
    if (!looping && playedSeconds_ >= durationSeconds) playing_ = false;
}

Bounds ParticleSystem::bounds() const {
    glm::vec3 position = transform().position();
    if (particles_.empty()) return Bounds{position, glm::vec3(0.0f)};
    // Inverted infinities, so the first particle sets both corners.
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const Particle& p : particles_) {
        lo = glm::min(lo, p.position - glm::vec2(p.size * 0.5f));
        hi = glm::max(hi, p.position + glm::vec2(p.size * 0.5f));
    }
    // Bounds takes a centre and half extents: 10 to 30 becomes 20 and 10.
    return Bounds{glm::vec3((lo + hi) * 0.5f, position.z), glm::vec3((hi - lo) * 0.5f, 0.0f)};
}

void ParticleSystem::Draw(RenderContext& context) {
    if (particles_.empty()) return;
    const Texture* texture = sprite ? sprite->texture().get() : DotTexture();
    glm::vec4 uv = sprite ? sprite->uvRect() : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    // One upright quad each rather than one triangle list: the software renderer copies an upright
    // rectangle several times faster than it fills the two triangles of the same picture.
    for (const Particle& p : particles_) {
        Color c = p.color;
        // The divisor is above zero because Emit refuses lifetimes of zero or less; a quarter
        // through its life a particle keeps 0.75 of its alpha.
        if (fadeOut) c.a *= 1.0f - p.ageSeconds / p.lifetimeSeconds;
        float h = p.size * 0.5f;
        // Bottom-left, bottom-right, top-right, top-left: the order DrawQuad needs to match
        // corners with the texture rectangle.
        const glm::vec2 corners[4] = {p.position + glm::vec2(-h, -h), p.position + glm::vec2(h, -h),
                                      p.position + glm::vec2(h, h), p.position + glm::vec2(-h, h)};
        context.DrawQuad(texture, corners, uv, c);
    }
}

}  // namespace qe
