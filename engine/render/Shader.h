#pragma once
// Shaders as named assets that declare the properties their materials carry (with defaults). Nothing is
// compiled or drawn.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4, Int = 5 };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    // Default of a float, range or int property.
    float defaultFloat = 0.0f;
    // Default of a colour or vector property.
    Vector4 defaultVector;
};

class Shader : public Object {
public:
    Shader() = default;
    explicit Shader(std::string name, std::vector<ShaderProperty> properties = {});

    // Makes and registers a shader that Find can look up by name.
    static Shader* Create(const std::string& name, std::vector<ShaderProperty> properties = {});
    // The live shader of that name, or null.
    static Shader* Find(std::string_view name);

    // Stable id of a property name for the whole process (same name, same id).
    static int PropertyToID(std::string_view name);
    // The name behind an id; empty for an id that was never handed out.
    static std::string IDToPropertyName(int id);

    const std::vector<ShaderProperty>& properties() const { return mProperties; }
    void AddProperty(ShaderProperty p);
    const ShaderProperty* FindProperty(std::string_view name) const;
    int GetPropertyCount() const { return static_cast<int>(mProperties.size()); }

    int maximumLOD() const { return mMaximumLod; }
    void SetMaximumLOD(int v) { mMaximumLod = v; }
    bool isSupported() const { return true; }

    // Shader keywords switched on for every material.
    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(const std::string& keyword);

    // Helpers for declaring properties.
    static ShaderProperty FloatProperty(std::string name, float def = 0.0f) {
        return {std::move(name), ShaderPropertyType::Float, def, {}};
    }
    static ShaderProperty ColorProperty(std::string name, const Color& def = Color::White()) {
        return {std::move(name), ShaderPropertyType::Color, 0.0f, Vector4(def.r, def.g, def.b, def.a)};
    }
    static ShaderProperty VectorProperty(std::string name, const Vector4& def = {}) {
        return {std::move(name), ShaderPropertyType::Vector, 0.0f, def};
    }
    static ShaderProperty TextureProperty(std::string name) {
        return {std::move(name), ShaderPropertyType::Texture, 0.0f, {}};
    }

private:
    std::vector<ShaderProperty> mProperties;
    int mMaximumLod = -1;
};

}  // namespace engine
