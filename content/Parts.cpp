/*
 * Builds ready-to-use scene pieces from a few arguments. The 3D helpers create an object under the
 * given parent, add its component and set it up; the UI helpers Label and Picture first get their
 * rectangle from Rect and then add a component to its object. A new material, mesh or animator
 * controller is handed to TieAssetToBuiltScene right after it is created, which is how its
 * lifetime follows the scene under construction. Nothing is cached here except through the shader
 * lookup, so calling a helper twice gives two independent pieces.
 */
#include "content/Parts.h"

#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::parts {

// Each call makes a separate material, so animating the properties of one obstacle leaves the
// others as they are. Callers that want boxes to share a look must pass the same pointer to Box.
engine::Material* StoneMaterial(const engine::Color& color) {
    engine::Shader* shader = engine::Shader::Find("Digger/Stone");
    // The shader is looked up by name first and created only when the lookup finds none, so the
    // materials can share it.
    if (shader == nullptr) shader = engine::Shader::Create("Digger/Stone");
    auto* m = engine::Material::Create(shader);
    engine::SceneManager::TieAssetToBuiltScene(m);
    m->SetName("Stone");
    m->SetColor("_Color", color);
    // Neutral start values: black emission adds no glow and zero strength shows no cracks until
    // something animates them.
    m->SetColor("_EmissionColor", engine::Color(0, 0, 0, 1));
    m->SetFloat("_CrackStrength", 0.0f);
    return m;
}

engine::GameObject* Box(const std::string& name, engine::Transform* parent, const engine::Vector3& localPos,
                        const engine::Vector3& size, engine::Material* material) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPos);
    // The size goes into the mesh itself and not into the transform's scale, so children attached
    // to the box are not stretched by it.
    engine::Mesh* mesh = engine::Mesh::CreateBox(size);
    engine::SceneManager::TieAssetToBuiltScene(mesh);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    // With a null material the renderer is still added, and its material is left as the component
    // set it up.
    if (material != nullptr) renderer->SetSharedMaterial(material);
    return go;
}

engine::ParticleSystem* Particles(const std::string& name, engine::Transform* parent, const ParticleSpec& spec) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main().loop = spec.loop;
    ps->main().duration = spec.duration;
    ps->main().startLifetime = engine::MinMaxCurve(spec.lifetime);
    ps->main().playOnAwake = spec.playOnAwake;
    // The stop action is written only on request; otherwise the component keeps its own default.
    if (spec.disableWhenDone) ps->main().stopAction = engine::ParticleSystemStopAction::Disable;
    return ps;
}

engine::Animator* AnimatorWith(engine::GameObject* go, std::initializer_list<StateSpec> states,
                               const char* floatParameter) {
    auto* animator = go->AddComponent<engine::Animator>();
    // The controller is named after the object, and a fresh one is made per call, so two animators
    // never share states or parameters.
    auto* ctrl = engine::AnimatorController::Create(go->name() + " Controller");
    engine::SceneManager::TieAssetToBuiltScene(ctrl);
    // States go in the order of the list, which matters because the first becomes the default. The
    // controller is filled completely before the animator receives it.
    for (const StateSpec& s : states) ctrl->AddState(s.name, s.length, s.loop, s.next);
    if (floatParameter != nullptr) ctrl->AddParameter(floatParameter, engine::AnimatorControllerParameterType::Float);
    animator->SetRuntimeAnimatorController(ctrl);
    return animator;
}

engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, const engine::Vector2& pos,
                            const engine::Vector2& size) {
    engine::RectTransform* rt = engine::CreateUIObject(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, const engine::Vector2& pos,
                    const std::string& text) {
    // Labels get a fixed 240 by 60 rectangle; a caller that needs another size changes it on the
    // returned label's rectangle.
    engine::RectTransform* rt = Rect(name, parent, pos, {240, 60});
    auto* label = rt->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetRaycastTarget(false);
    return label;
}

engine::Image* Picture(const std::string& name, engine::Transform* parent, const engine::Vector2& pos,
                       const engine::Vector2& size, bool filled, const engine::Color& color) {
    engine::RectTransform* rt = Rect(name, parent, pos, size);
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->SetColor(color);
    // Only buttons take pointer presses; pictures let them through.
    img->SetRaycastTarget(false);
    // The fill settings apply only to this type of image. The bar starts full, so a progress bar
    // must be set to 0 by its caller.
    if (filled) {
        img->SetType(engine::Image::Type::Filled);
        img->SetFillMethod(engine::Image::FillMethod::Horizontal);
        img->SetFillAmount(1.0f);
    }
    return img;
}

}  // namespace content::parts
