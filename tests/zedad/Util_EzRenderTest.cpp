// Ez helpers that act on skinned meshes and UI images.
#include "ZedadTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "zedad/Core/Ez.h"

using namespace Zedad;
using engine::GameObject;
using engine::Transform;

namespace {
class EzRenderTest : public ZedadTest {};
}  // namespace

// Bones are looked up by name at any depth under the new root: A is found below Hip. The array
// keeps its length and order, because mesh vertices refer to bones by position; a bone without a
// match becomes null and is not removed.
TEST_F(EzRenderTest, UpdateRootBoneRebindsByNameAmongActiveBones) {
    GameObject* oldRoot = GameObject::Create("OldRoot");
    Transform* oldA = GameObject::Create("A", oldRoot->transform())->transform();
    Transform* oldB = GameObject::Create("B", oldRoot->transform())->transform();
    Transform* oldC = GameObject::Create("C", oldRoot->transform())->transform();

    GameObject* newRoot = GameObject::Create("NewRoot");
    Transform* hip = GameObject::Create("Hip", newRoot->transform())->transform();
    Transform* newA = GameObject::Create("A", hip)->transform();
    GameObject* newB = GameObject::Create("B", newRoot->transform());
    newB->SetActive(false);  // inactive bones are not candidates

    auto* smr = GameObject::Create("Mesh")->AddComponent<engine::SkinnedMeshRenderer>();
    // Covers each outcome in one array: A has a match, B matches only an inactive object, C has no
    // namesake, and the last entry is null from the start.
    smr->SetBones({oldA, oldB, oldC, nullptr});
    Ez::UpdateRootBone(smr, newRoot->transform());

    EXPECT_EQ(smr->rootBone(), newRoot->transform());
    const std::vector<Transform*> bones = smr->bones();
    ASSERT_EQ(bones.size(), 4u);
    EXPECT_EQ(bones[0], newA);
    EXPECT_EQ(bones[1], nullptr);
    EXPECT_EQ(bones[2], nullptr);
    EXPECT_EQ(bones[3], nullptr);
}

TEST_F(EzRenderTest, SetNativeSizeCapsEachAxis) {
    engine::RectTransform* rt = engine::CreateUIObject("Img");
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    // The native size comes from the sprite's 200 by 100 rectangle, not from the 256 by 256
    // texture.
    img->SetSprite(engine::Sprite::Create(engine::Texture2D::Create(256, 256), engine::Rect(0, 0, 200, 100),
                                          {0.5f, 0.5f}));
    // Only the width exceeds its cap, so it drops from 200 to 150 while the height stays 100;
    // keeping the proportions would give 75.
    Ez::SetNativeSize(img, 150, 500);
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 150.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta().y, 100.0f);
}
