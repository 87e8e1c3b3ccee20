// Meshes in headless frames: drawn while enabled, and a broken one reported once.
#include "RenderTestScene.h"
#include "TestColors.h"
#include "engine/render/MeshRenderer.h"

namespace qe::test {
namespace {

TEST_F(RenderTest, AMeshDrawsWhileEnabledAndABrokenOneLogsOnce) {
    GameObject* go = GameObject::Create("Mesh");
    go->transform().SetPosition({-20, 0, 0});
    auto* mesh = go->AddComponent<MeshRenderer>();
    // A 40 × 40 square in two triangles, all green.
    mesh->SetMesh({{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}}, {},
                  {kGreen, kGreen, kGreen, kGreen}, {0, 1, 2, 0, 2, 3});
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(-20, 0), kGreen));
    EXPECT_TRUE(ColorNear(WorldPixel(-20 + 30, 0), kBackground));

    mesh->SetEnabled(false);
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(-20, 0), kBackground));

    mesh->SetEnabled(true);
    mesh->SetMesh({{0, 0, 0}, {20, 0, 0}, {0, 20, 0}}, {}, {}, {0, 1, 7});
    Tick(3);
    EXPECT_TRUE(ColorNear(WorldPixel(-15, 5), kBackground));
    EXPECT_EQ(log_.count(LogLevel::Error, "MeshRenderer on Mesh"), 1u) << log_.text();
}

}  // namespace
}  // namespace qe::test
