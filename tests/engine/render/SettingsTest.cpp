/*
 * Checks quality, fog and light settings and the state and bounds of skinned and sprite renderers.
 * Quality and fog values are static, so two tests call Engine::Reset midway to prove that it
 * restores the defaults. Bounds are read straight after a transform changes, with no frame stepped
 * in between.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestUtil.h"

using namespace engine;

class SettingsTest : public RenderTest {};

TEST_F(SettingsTest, QualityLevelsStepAndClamp) {
    EXPECT_EQ(QualitySettings::names().size(), 6u);
    QualitySettings::SetQualityLevel(2);
    // From level 2 the three calls give 1, 0 and 0.
    QualitySettings::DecreaseLevel();
    QualitySettings::DecreaseLevel();
    QualitySettings::DecreaseLevel();  // stays at 0
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    {
        LogCapture log;
        // The last of the six levels is 5, so 9 logs an error and still moves the level, to 5.
        QualitySettings::SetQualityLevel(9);
        EXPECT_TRUE(log.Contains(LogType::Error, "out of range"));
    }
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    // With two names left the highest index is 1, so the current level drops from 5 to 1.
    QualitySettings::SetNames({"Low", "High"});
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    QualitySettings::SetShadows(ShadowQuality::Disable);
    engine::Engine::Reset();
    EXPECT_EQ(QualitySettings::names().size(), 6u);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
}

TEST_F(SettingsTest, FogAndLightStateResetBetweenRuns) {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::Red());
    RenderSettings::SetFogMode(FogMode::Linear);
    {
        LogCapture log;
        // A negative density is logged and the density reads 0 afterwards; the fog switch stays
        // on.
        RenderSettings::SetFogDensity(-1.0f);
        EXPECT_TRUE(log.Contains(LogType::Error, "Fog density"));
    }
    EXPECT_EQ(RenderSettings::fogDensity(), 0.0f);
    EXPECT_TRUE(RenderSettings::fog());
    engine::Engine::Reset();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::ExponentialSquared);

    GameObject* go = GameObject::Create("Light");
    go->SetTag("Light");
    auto* light = go->AddComponent<Light>();
    light->SetType(LightType::Directional);
    light->SetShadows(LightShadows::Soft);
    EXPECT_NE(GameObject::FindWithTag("Light")->GetComponent<Light>()->shadows(), LightShadows::None);
    light->SetShadows(LightShadows::None);
    // Strength is capped at 1, so 3 reads back as 1.
    light->SetShadowStrength(3.0f);
    EXPECT_EQ(light->shadowStrength(), 1.0f);
}

TEST_F(SettingsTest, SkinnedAndSpriteRendererState) {
    GameObject* root = GameObject::Create("Rig");
    GameObject* hip = GameObject::Create("Hip", root->transform());
    GameObject* body = GameObject::Create("Body");
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->SetRootBone(hip->transform());
    // A null bone keeps its slot, so the list still counts two.
    skin->SetBones({hip->transform(), nullptr});
    skin->SetSharedMesh(Mesh::CreateBox({2, 2, 2}));
    EXPECT_EQ(skin->rootBone(), hip->transform());
    EXPECT_EQ(skin->bones().size(), 2u);
    // Only the hip moves; the body stays put, yet the bounds centre follows to x = 5.
    hip->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(skin->bounds().center, Vector3(5, 0, 0));  // relative to the root bone
    EXPECT_EQ(MeshLocalBounds(*body)->size(), Vector3(2, 2, 2));
    skin->SetShadowCastingMode(ShadowCastingMode::Off);
    EXPECT_EQ(skin->shadowCastingMode(), ShadowCastingMode::Off);

    auto* sprite = GameObject::Create("Bar")->AddComponent<SpriteRenderer>();
    sprite->SetSize({4, 1});
    // Half scale on x turns the width of 4 into 2 in the bounds; a sprite has no depth, so z is 0.
    sprite->transform()->SetLocalScale({0.5f, 1, 1});
    EXPECT_EQ(sprite->bounds().size(), Vector3(2, 1, 0));
    sprite->SetColor(Color::Green());
    sprite->SetSortingOrder(7);
    EXPECT_EQ(sprite->color(), Color::Green());
    EXPECT_EQ(sprite->sortingOrder(), 7);
    // A sprite has no mesh, so the result is an empty optional and must be checked before use.
    EXPECT_FALSE(MeshLocalBounds(*sprite->gameObject()).has_value());
}
