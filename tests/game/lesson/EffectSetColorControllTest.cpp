// Tinting the patch effect: new particles take the colour, and so does the burst it let out as it
// woke; particles already on their way keep theirs.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/render/ParticleSystem.h"
#include "game/lesson/EffectSetColorControll.h"

namespace {

using qe::GameObject;

class EffectSetColorControllTest : public qe::test::EngineTest {};

constexpr qe::Color kTint{0.1f, 0.8f, 0.3f, 1.0f};

TEST_F(EffectSetColorControllTest, TheBurstOfTheFrameItWokeInTakesTheColourAndLaterOnesToo) {
    GameObject* go = GameObject::Create("Patch");
    go->SetActive(false);
    auto* particles = go->AddComponent<qe::ParticleSystem>();
    particles->burstCount = 5;
    particles->looping = true;
    particles->startLifetimeSeconds = 5.0f;
    auto* tint = go->AddComponent<EffectSetColorControll>();
    go->SetActive(true);
    tint->SetColor(kTint);
    ASSERT_EQ(particles->particleCount(), 5u);
    for (const auto& p : particles->particles()) EXPECT_EQ(p.color.g, kTint.g);
    EXPECT_EQ(particles->startColor.b, kTint.b);

    // Once they are flying, a new colour is for the particles still to come.
    Tick(10);
    size_t flying = particles->particleCount();
    tint->SetColor(qe::Color{1, 0, 0, 1});
    EXPECT_EQ(particles->particleCount(), flying);
    EXPECT_EQ(particles->particles().front().color.g, kTint.g);
    EXPECT_EQ(particles->startColor.r, 1.0f);
}

}  // namespace
