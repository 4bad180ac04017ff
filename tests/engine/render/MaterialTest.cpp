/*
 * Checks how materials store properties and keywords, who owns the copies a renderer makes, and
 * how temporary render textures are pooled. A shader supplies the properties and defaults, a
 * material holds its own values, and a renderer holds materials in slots. Reading material() or
 * materials() replaces a shared material in its slot with a copy owned by that renderer, whereas
 * the shared accessors hand back what is in the slot. Ref handles show afterwards which objects
 * survived a destroy.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestUtil.h"

using namespace engine;

class MaterialTest : public RenderTest {
protected:
    // The properties cover two colours, a float and a texture. The texture is given no default, so
    // it reads as null. Creating the shader also makes it available to Shader::Find under its
    // name.
    Shader* CrackShader() {
        return Shader::Create("Custom/Crack", {Shader::ColorProperty("_Color", Color::White()),
                                               Shader::ColorProperty("_EmissionColor", Color::Black()),
                                               Shader::FloatProperty("_CrackStrength", 0.0f),
                                               Shader::TextureProperty("_MainTex")});
    }
};

TEST_F(MaterialTest, ShaderDeclaresPropertiesWithDefaults) {
    Material* m = Material::Create(CrackShader());
    EXPECT_EQ(Shader::Find("Custom/Crack"), m->shader());
    EXPECT_EQ(Shader::Find("Missing"), nullptr);
    EXPECT_TRUE(m->HasProperty("_EmissionColor"));
    // A property can be reached by name or by numeric id, and the tests mix the two: a value
    // written by id is read back through the plain accessor below.
    EXPECT_TRUE(m->HasProperty(Shader::PropertyToID("_CrackStrength")));
    EXPECT_FALSE(m->HasProperty("_Glossiness"));
    EXPECT_EQ(m->color(), Color::White());
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::Black());
    EXPECT_EQ(m->GetFloat("_CrackStrength"), 0.0f);
    EXPECT_EQ(m->mainTexture(), nullptr);

    m->SetFloat("_CrackStrength", 0.6f);
    m->SetColor(Shader::PropertyToID("_Color"), Color::Red());
    EXPECT_FLOAT_EQ(m->GetFloat(Shader::PropertyToID("_CrackStrength")), 0.6f);
    EXPECT_EQ(m->color(), Color::Red());
    // The same name must give the same id on each call, and different names must not collide,
    // since ids stand in for names.
    EXPECT_EQ(Shader::PropertyToID("_Color"), Shader::PropertyToID("_Color"));
    EXPECT_NE(Shader::PropertyToID("_Color"), Shader::PropertyToID("_EmissionColor"));

    // A missing property reads as a default with a warning; setting one adds it.
    Material* bare = Material::Create();
    {
        LogCapture log;
        EXPECT_EQ(bare->GetFloat("_Glossiness"), 0.0f);
        EXPECT_EQ(bare->color(), Color());
        // One warning for the float and one for the colour: color() looks up a property too, and
        // this material has no shader to declare it.
        EXPECT_EQ(log.Count(LogType::Warning), 2u);
    }
    bare->SetFloat("_Glossiness", 0.5f);
    EXPECT_TRUE(bare->HasProperty("_Glossiness"));
}

TEST_F(MaterialTest, KeywordsPerMaterialAndGlobal) {
    Material* m = Material::Create(CrackShader());
    EXPECT_FALSE(m->IsKeywordEnabled("_EMISSION"));
    m->EnableKeyword("_EMISSION");
    // Enabling a keyword twice stores it once, so a single DisableKeyword further down is enough
    // to turn it off.
    m->EnableKeyword("_EMISSION");
    m->EnableKeyword("FOG_ON");
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    // The list is sorted, not in the order of enabling: 'F' comes before '_' in ASCII.
    EXPECT_EQ(m->shaderKeywords(), (std::vector<std::string>{"FOG_ON", "_EMISSION"}));
    m->DisableKeyword("_EMISSION");
    EXPECT_FALSE(m->IsKeywordEnabled("_EMISSION"));

    Shader::EnableKeyword("GLOBAL_X");
    // The material was never given this keyword itself; the global set counts as well.
    EXPECT_TRUE(m->IsKeywordEnabled("GLOBAL_X"));
    engine::Engine::Reset();
    Material* fresh = Material::Create();
    EXPECT_FALSE(fresh->IsKeywordEnabled("GLOBAL_X"));
}

TEST_F(MaterialTest, CopyIsIndependent) {
    Material* a = Material::Create(CrackShader());
    a->SetName("Stone");
    a->EnableKeyword("_EMISSION");
    auto* tex = Object::New<RenderTexture>(64, 64, 0);
    a->SetMainTexture(tex);
    a->SetTextureScale("_MainTex", {2, 2});
    Material* b = Material::Copy(a);
    EXPECT_EQ(b->name(), "Stone");
    EXPECT_NE(b->GetInstanceID(), a->GetInstanceID());
    EXPECT_EQ(b->shader(), a->shader());
    // The texture is not duplicated: both materials point to the same one.
    EXPECT_EQ(b->mainTexture(), tex);
    EXPECT_EQ(b->GetTextureScale("_MainTex"), Vector2(2, 2));
    EXPECT_TRUE(b->IsKeywordEnabled("_EMISSION"));
    // From here the copy is changed and the original checked, which would fail if the two shared
    // their values or their keyword set.
    b->SetColor(Color::Blue());
    b->DisableKeyword("_EMISSION");
    EXPECT_EQ(a->color(), Color::White());
    EXPECT_TRUE(a->IsKeywordEnabled("_EMISSION"));

    LogCapture log;
    EXPECT_EQ(Material::Copy(nullptr), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "missing"));
}

TEST_F(MaterialTest, RendererMaterialMakesOneCopyOnFirstUse) {
    Material* shared = Material::Create(CrackShader());
    shared->SetName("Rock");
    GameObject* go = GameObject::Create("Rock");
    auto* r = go->AddComponent<MeshRenderer>();
    // An empty slot gives null and no copy is made.
    EXPECT_EQ(r->material(), nullptr);  // no material yet
    r->SetSharedMaterial(shared);
    EXPECT_EQ(r->sharedMaterial(), shared);

    Material* own = r->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Rock (Instance)");
    // Later reads return the same copy, so code may call material() repeatedly without creating
    // more.
    EXPECT_EQ(r->material(), own);
    EXPECT_EQ(r->sharedMaterial(), own);  // the copy now sits in the slot
    own->SetFloat("_CrackStrength", 1.0f);
    EXPECT_EQ(shared->GetFloat("_CrackStrength"), 0.0f);

    // A material given to the renderer is shared again; material() copies it anew.
    Material* other = Material::Create(CrackShader());
    // This takes the first copy out of the slot, but the renderer still owns it, as its fate at
    // the end of the test shows.
    r->SetSharedMaterials({shared, other});
    auto copies = r->materials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], shared);
    EXPECT_NE(copies[1], other);
    EXPECT_EQ(r->sharedMaterials(), copies);

    // The renderer's copies go with it; the shared material stays.
    Ref<Material> ownRef = copies[0];
    Ref<Material> firstCopy = own;
    // Destroy is deferred, so frames have to pass before the handles are checked.
    Object::Destroy(go);
    Steps(2);
    EXPECT_FALSE(ownRef);
    EXPECT_FALSE(firstCopy);
    EXPECT_FALSE(shared->IsDestroyed());
}

TEST_F(MaterialTest, CopiedRendererDoesNotOwnTheOriginalsCopy) {
    Material* shared = Material::Create();
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(shared);
    Ref<Material> own = r->material();
    GameObject* clone = Instantiate(go);
    auto* cr = clone->GetComponent<MeshRenderer>();
    // Cloning copies the slot, so the clone first refers to the original's copy without owning it.
    // Its own material() call must therefore make another copy.
    EXPECT_EQ(cr->sharedMaterial(), own.Get());
    Material* cloneOwn = cr->material();
    EXPECT_NE(cloneOwn, own.Get());
    Object::Destroy(clone);
    Steps(2);
    // Destroying the clone may take the clone's copy along but must leave the one the original
    // still uses.
    EXPECT_TRUE(own);
}

TEST_F(MaterialTest, RenderTexturePoolReusesReleasedTextures) {
    RenderTexture* a = RenderTexture::GetTemporary(128, 128, 24);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsCreated());
    RenderTexture* b = RenderTexture::GetTemporary(128, 128, 24);
    // The first texture is still in use, so an equal request has to get a different one.
    EXPECT_NE(a, b);
    EXPECT_EQ(RenderTexture::TemporaryInUse(), 2);
    RenderTexture::ReleaseTemporary(a);
    // Once released, a texture of the same size and depth is handed out again instead of a new one
    // being made.
    EXPECT_EQ(RenderTexture::GetTemporary(128, 128, 24), a);
    EXPECT_NE(RenderTexture::GetTemporary(64, 64, 24), a);
    LogCapture log;
    // A zero width gives null and an error, so callers must be ready for null.
    EXPECT_EQ(RenderTexture::GetTemporary(0, 128), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "GetTemporary"));
}
