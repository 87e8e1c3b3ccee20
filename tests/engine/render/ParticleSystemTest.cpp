// The particle emitter: bursts, rate, lifetime, gravity, scaled time, and what it draws.
#include "RenderTestScene.h"
#include "engine/render/ParticleSystem.h"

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

}  // namespace
}  // namespace qe::test
