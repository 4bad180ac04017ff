#pragma once
// Building blocks the scene builders share: boxes with meshes and materials, particle effects,
// animators with named states, UI rectangles, labels and images.
#include <initializer_list>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class Image;
class Material;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace content::parts {

// The assets these helpers make inside a scene's builder (materials, meshes, animator controllers) are
// freed with that scene when it is unloaded; made outside one (for templates) they last.

// A material of the level shader with the crack, colour and glow properties the obstacles animate.
engine::Material* StoneMaterial(const engine::Color& color);

// A visible box: mesh filter with a box mesh of `size` and a renderer with `material` (may be null).
engine::GameObject* Box(const std::string& name, engine::Transform* parent, const engine::Vector3& localPos,
                        const engine::Vector3& size, engine::Material* material);

struct ParticleSpec {
    bool loop = false;
    float duration = 0.5f;
    float lifetime = 0.4f;
    bool playOnAwake = false;
    // The object switches itself off when the effect has finished (pooled effects).
    bool disableWhenDone = false;
};
engine::ParticleSystem* Particles(const std::string& name, engine::Transform* parent, const ParticleSpec& spec);

struct StateSpec {
    const char* name;
    float length;
    bool loop;
    const char* next = "";
};
// An animator on `go` whose controller holds the states (the first is the default).
// `floatParameter`, when given, is added as a float parameter.
engine::Animator* AnimatorWith(engine::GameObject* go, std::initializer_list<StateSpec> states,
                               const char* floatParameter = nullptr);

// A UI rectangle at an anchored position with a size, under `parent`.
engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, const engine::Vector2& pos,
                            const engine::Vector2& size);
engine::Text* Label(const std::string& name, engine::Transform* parent, const engine::Vector2& pos,
                    const std::string& text);
// A filled image (fill amount 1) when `filled`, else a plain one. Labels and pictures let pointer
// presses through to what lies below them.
engine::Image* Picture(const std::string& name, engine::Transform* parent, const engine::Vector2& pos,
                       const engine::Vector2& size, bool filled, const engine::Color& color);

}  // namespace content::parts
