#pragma once
// Materials: a shader plus named float, colour, vector and texture properties and keywords. Renderers and
// UI graphics share them; a renderer's material() hands out its own copy.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public Object {
public:
    // A material with no shader; its properties exist once they are set.
    Material();
    // A material with the shader's declared properties at their defaults.
    explicit Material(Shader* shader);
    // A full copy: shader, properties, keywords, render queue and name.
    Material(const Material& other);

    static Material* Create(Shader* shader = nullptr) { return Object::New<Material>(shader); }
    // A registered copy of `source` (null source logs an error and gives null).
    static Material* Copy(const Material* source);

    Shader* shader() const { return mShader.Get(); }
    // Adds the new shader's declared properties that are missing; existing values stay.
    void SetShader(Shader* shader);

    // Whether the shader declares the property or it has been set on this material.
    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const { return HasProperty(Shader::IDToPropertyName(id)); }

    // Reading a property the material does not have logs a warning and gives 0 / clear / none.
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const { return GetFloat(Shader::IDToPropertyName(id)); }
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value) { SetFloat(Shader::IDToPropertyName(id), value); }
    int GetInt(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInteger(std::string_view name) const { return GetInt(name); }
    void SetInteger(std::string_view name, int value) { SetInt(name, value); }

    Color GetColor(std::string_view name) const;
    Color GetColor(int id) const { return GetColor(Shader::IDToPropertyName(id)); }
    void SetColor(std::string_view name, const Color& value);
    void SetColor(int id, const Color& value) { SetColor(Shader::IDToPropertyName(id), value); }

    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);

    Texture* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);

    // The "_Color" property.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    // The "_MainTex" property.
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& v) { SetTextureOffset("_MainTex", v); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& v) { SetTextureScale("_MainTex", v); }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    // On for this material or globally (Shader::EnableKeyword).
    bool IsKeywordEnabled(const std::string& keyword) const;
    // This material's keywords, sorted.
    std::vector<std::string> shaderKeywords() const;
    void SetShaderKeywords(const std::vector<std::string>& keywords);

    // -1 means the shader's queue.
    int renderQueue() const { return mRenderQueue; }
    void SetRenderQueue(int q) { mRenderQueue = q; }
    bool enableInstancing() const { return mEnableInstancing; }
    void SetEnableInstancing(bool v) { mEnableInstancing = v; }

    // Takes every property and keyword of `other` (the shader stays).
    void CopyPropertiesFromMaterial(const Material& other);
    // Blends floats, colours and vectors that both have; t is clamped to [0, 1].
    void Lerp(const Material& start, const Material& end, float t);

    // Names of the properties that hold a value, by kind (sorted; for tests and tools).
    std::vector<std::string> GetPropertyNames(ShaderPropertyType type) const;

private:
    struct TextureSlot {
        Ref<Texture> texture;
        Vector2 offset;
        Vector2 scale = Vector2(1.0f, 1.0f);
    };
    void AddShaderDefaults(const Shader* shader);
    void WarnMissing(std::string_view kind, std::string_view name) const;

    Ref<Shader> mShader;
    std::map<std::string, float, std::less<>> mFloats;
    std::map<std::string, Vector4, std::less<>> mVectors;  // colours are stored as vectors too
    std::set<std::string, std::less<>> mColorNames;
    std::map<std::string, TextureSlot, std::less<>> mTextures;
    // Sorted, without repeats. Every material keeps room for a few, so switching a keyword on during play
    // takes nothing from the heap.
    static constexpr size_t kKeywordRoom = 4;
    std::vector<std::string> mKeywords;
    int mRenderQueue = -1;
    bool mEnableInstancing = false;
};

}  // namespace engine
