// The particle emitter: bursts, rate, lifetime, gravity, scaled time, and what it draws.
#include "RenderTestScene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/detail/RenderContext.h"

namespace qe::test {
namespace {

class RenderParticleTest : public RenderTest {
  protected:
    // Built inactive so its settings are in place before it wakes and plays.
    ParticleSystem* AddEmitter(const std::function<void(ParticleSystem&)>& setup) {
        GameObject* go = GameObject::Create("Sparkles");
        go->SetActive(false);
        auto* p = go->AddComponent<ParticleSystem>();
        setup(*p);
        go->SetActive(true);
        return p;
    }
};

TEST_F(RenderParticleTest, ABurstAppearsAtOnceAndDiesAfterItsLifetime) {
    ParticleSystem* p = AddEmitter([](ParticleSystem& s) {
        s.burstCount = 25;
        s.rateOverTime = 0;
        s.durationSeconds = 0.1f;
        s.startLifetimeSeconds = 0.5f;
        s.startSpeed = 0;
        s.startColor = Color{1, 0, 0, 1};
        s.startSize = 30;
        s.fadeOut = false;
    });
    EXPECT_EQ(p->particleCount(), 25u);
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(0, 0), Color{1, 0, 0, 1}, 0.05f));
    EXPECT_TRUE(ColorNear(WorldPixel(0, 30), kBackground));
    RunFor(0.4);
    EXPECT_EQ(p->particleCount(), 25u);
    RunFor(0.2);
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_FALSE(p->isAlive());
    EXPECT_TRUE(ColorNear(WorldPixel(0, 0), kBackground));
}

TEST_F(RenderParticleTest, TheRateEmitsOverTheDurationWhateverTheFrameRate) {
    for (double dt : {1.0 / 60.0, 1.0 / 7.0, 0.25}) {
        SCOPED_TRACE(dt);
        ParticleSystem* p = AddEmitter([](ParticleSystem& s) {
            s.rateOverTime = 12;
            s.durationSeconds = 1.5f;
            s.startLifetimeSeconds = 10;
        });
        EXPECT_TRUE(p->isPlaying());
        RunFor(3.0, dt);
        EXPECT_EQ(p->particleCount(), 18u);
        EXPECT_FALSE(p->isPlaying());
        p->Stop(true);
        EXPECT_FALSE(p->isAlive());
        engine().DestroyImmediate(p->gameObject());
    }
}

TEST_F(RenderParticleTest, ParticlesFlyOutFallAndFreezeWithGameTime) {
    ParticleSystem* p = AddEmitter([](ParticleSystem& s) {
        s.burstCount = 8;
        s.rateOverTime = 0;
        s.startLifetimeSeconds = 5;
        s.startSpeed = 50;
        s.gravity = 100;
    });
    p->transform().SetPosition({10, 20, 0});  // later emissions start here; the burst started at 0
    RunFor(1.0);
    for (const auto& q : p->particles()) {
        // Speed 50 in some direction, plus about half of g t² downwards.
        glm::vec2 fall = q.position + glm::vec2(0, 50.0f);
        EXPECT_NEAR(glm::length(fall), 50.0f, 2.0f);
    }
    std::vector<ParticleSystem::Particle> before = p->particles();
    Time::SetTimeScale(0);
    RunFor(1.0);
    ASSERT_EQ(p->particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(p->particles()[i].position, before[i].position);
    Time::SetTimeScale(1);
    p->Emit(3);
    EXPECT_EQ(p->particleCount(), 11u);
    EXPECT_EQ(p->particles().back().position, glm::vec2(10, 20));
}

TEST_F(RenderParticleTest, EmissionStopsAtTheCapAndFadingParticlesThin) {
    ParticleSystem* p = AddEmitter([](ParticleSystem& s) {
        s.burstCount = 50;
        s.maxParticles = 20;
        s.rateOverTime = 0;
        s.startLifetimeSeconds = 1;
        s.startSpeed = 0;
        s.startSize = 40;
        s.startColor = Color{0, 0, 1, 1};
    });
    EXPECT_EQ(p->particleCount(), 20u);
    p->Emit(5);
    EXPECT_EQ(p->particleCount(), 20u);
    // Twenty soft dots on top of each other: solid in the middle, thinning as they age.
    Tick();
    float early = WorldPixel(0, 0).b;
    RunFor(0.9);
    float late = WorldPixel(0, 0).b;
    EXPECT_GT(early, 0.9f);
    EXPECT_LT(late, early);
    EXPECT_GT(late, kBackground.b);
    // Soft round: the corner of the square the dot is drawn in stays background.
    EXPECT_TRUE(ColorNear(WorldPixel(19, 19), kBackground, 0.03f));
}

// A burst drawn as one copy per particle covers the pixels its triangles covered, but for a pixel's
// shift along the edges: the two sample the picture at slightly different places.
TEST_F(RenderParticleTest, ParticlesDrawnAsCopiesCoverWhatTheirTrianglesDid) {
    ParticleSystem* p = AddEmitter([](ParticleSystem& s) {
        s.burstCount = 12;
        s.rateOverTime = 0;
        s.startSpeed = 80;
        s.startSize = 22;
        s.startLifetimeSeconds = 5;
        s.startColor = Color{1.0f, 0.8f, 0.2f, 0.9f};
        s.sprite = Solid(Color::white(), 16, 16);
    });
    RunFor(0.5);
    auto sdl = Graphics::Headless(kRenderWidth, kRenderHeight);
    ASSERT_TRUE(sdl);
    sdl->Clear(kBackground);
    {
        // The same particles as the triangle list they used to be drawn as.
        RenderContext context(*sdl, camera_->WorldToScreenMatrix());
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        for (const auto& q : p->particles()) {
            Color c = q.color;
            c.a *= 1.0f - q.ageSeconds / q.lifetimeSeconds;
            float h = q.size * 0.5f;
            int base = static_cast<int>(vertices.size());
            vertices.push_back({q.position + glm::vec2(-h, -h), {0, 1}, c});
            vertices.push_back({q.position + glm::vec2(h, -h), {1, 1}, c});
            vertices.push_back({q.position + glm::vec2(h, h), {1, 0}, c});
            vertices.push_back({q.position + glm::vec2(-h, h), {0, 0}, c});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        ASSERT_TRUE(context.DrawTriangles(p->sprite->texture().get(), vertices, indices));
    }
    Graphics& direct = render_->graphics();
    int drawnDirect = 0, drawnTriangles = 0, differing = 0;
    for (int y = 0; y < kRenderHeight; ++y)
        for (int x = 0; x < kRenderWidth; ++x) {
            Color a = direct.ReadPixel(x, y), b = sdl->ReadPixel(x, y);
            drawnDirect += !ColorNear(a, kBackground, 0.01f);
            drawnTriangles += !ColorNear(b, kBackground, 0.01f);
            differing += !ColorNear(a, b, 0.02f);
        }
    // Twelve 22-pixel squares, some overlapping: a few thousand pixels, of which only edge ones differ.
    EXPECT_GT(drawnTriangles, 1500);
    EXPECT_NEAR(drawnDirect, drawnTriangles, drawnTriangles / 20);
    EXPECT_LT(differing, 12 * 4 * 22);
}

}  // namespace
}  // namespace qe::test
