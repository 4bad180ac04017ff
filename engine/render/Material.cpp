/*
 * Stores a material's values in name-keyed maps and its keywords in a sorted vector. Ints share
 * the float map and colours share the vector map, with mColorNames recording which vectors count
 * as colours. Constructing with a shader or setting one fills in declared defaults without
 * touching values already held. Getters look only in the maps, while HasProperty also asks the
 * shader. Setters create missing entries, so a material can hold properties its shader does not
 * declare.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/math/Maths.h"

namespace engine {

namespace {
// Channels map r, g, b, a to x, y, z, w, and ToColor reverses it, so GetVector on a colour returns
// its channels.
Vector4 ToVector(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
}  // namespace

Material::Material() {
    SetName("New Material");
    mKeywords.reserve(kKeywordRoom);
}

Material::Material(Shader* shader) : mShader(shader) {
    // A null shader is allowed: the name falls back and AddShaderDefaults returns at once.
    SetName(shader ? shader->name() : "New Material");
    mKeywords.reserve(kKeywordRoom);
    AddShaderDefaults(shader);
}

Material::Material(const Material& other)
    : Object(other),
      mShader(other.mShader),
      mFloats(other.mFloats),
      mVectors(other.mVectors),
      mColorNames(other.mColorNames),
      mTextures(other.mTextures),
      mRenderQueue(other.mRenderQueue),
      mEnableInstancing(other.mEnableInstancing) {
    // Keywords are left out of the initialiser list because a copied vector need not have spare
    // room. Reserving first lets the assignment reuse that storage: two keywords still get room
    // for four, six get room for six.
    mKeywords.reserve(std::max(kKeywordRoom, other.mKeywords.size()));
    mKeywords = other.mKeywords;
}

Material* Material::Copy(const Material* source) {
    if (source == nullptr || source->IsDestroyed()) {
        Debug::LogError("Material copy: the source material is missing");
        return nullptr;
    }
    return Object::New<Material>(*source);
}

void Material::AddShaderDefaults(const Shader* shader) {
    if (shader == nullptr) return;
    for (const auto& p : shader->properties()) {
        switch (p.type) {
            case ShaderPropertyType::Float:
            case ShaderPropertyType::Range:
            case ShaderPropertyType::Int:
                // try_emplace leaves an existing entry alone, which is what preserves set values
                // when the shader changes.
                mFloats.try_emplace(p.name, p.defaultFloat);
                break;
            case ShaderPropertyType::Color:
                // Added even if the vector already exists, so a value set earlier through
                // SetVector is listed as a colour from here on.
                mColorNames.insert(p.name);
                mVectors.try_emplace(p.name, p.defaultVector);
                break;
            case ShaderPropertyType::Vector:
                mVectors.try_emplace(p.name, p.defaultVector);
                break;
            case ShaderPropertyType::Texture:
                // The slot starts with no texture and scale (1, 1), so reading it returns null
                // without a warning.
                mTextures.try_emplace(p.name, TextureSlot{});
                break;
        }
    }
}

void Material::SetShader(Shader* shader) {
    // Values that came from the previous shader stay in the maps, even if the new one does not
    // declare them.
    mShader = shader;
    AddShaderDefaults(shader);
}

bool Material::HasProperty(std::string_view name) const {
    if (name.empty()) return false;
    if (mFloats.count(name) || mVectors.count(name) || mTextures.count(name)) return true;
    const Shader* s = mShader.Get();
    return s != nullptr && s->FindProperty(name) != nullptr;
}

void Material::WarnMissing(std::string_view kind, std::string_view name) const {
    // this-> is needed because the parameter hides the name() method.
    Debug::LogWarning("Material '" + this->name() + "' doesn't have a " + std::string(kind) + " property '" +
                      std::string(name) + "'");
}

float Material::GetFloat(std::string_view name) const {
    auto it = mFloats.find(name);
    if (it != mFloats.end()) return it->second;
    WarnMissing("float", name);
    return 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    if (name.empty()) {
        Debug::LogError("Material.SetFloat: empty property name");
        return;
    }
    // The maps compare with std::less<>, so the lookup takes the view directly and a string is
    // built only for a new name.
    auto it = mFloats.find(name);
    if (it != mFloats.end())
        it->second = value;
    else
        mFloats.emplace(std::string(name), value);
}

int Material::GetInt(std::string_view name) const {
    auto it = mFloats.find(name);
    if (it == mFloats.end()) {
        WarnMissing("int", name);
        return 0;
    }
    float v = it->second;
    // Converting an out-of-range float to int is undefined, so the ends are handled first: 3e9
    // gives 2147483647 and NaN gives 0. The bound is 2147483648 because a float cannot hold
    // 2147483647.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return v > 0 ? 2147483647 : (v < 0 ? -2147483647 - 1 : 0);
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(v);
}

Color Material::GetColor(std::string_view name) const {
    auto it = mVectors.find(name);
    if (it != mVectors.end()) return ToColor(it->second);
    WarnMissing("color", name);
    return Color();
}

void Material::SetColor(std::string_view name, const Color& value) {
    if (name.empty()) {
        Debug::LogError("Material.SetColor: empty property name");
        return;
    }
    auto it = mVectors.find(name);
    if (it != mVectors.end()) {
        it->second = ToVector(value);
    } else {
        mVectors.emplace(std::string(name), ToVector(value));
    }
    // Checking first avoids building a string for a name that is already listed.
    if (!mColorNames.count(name)) mColorNames.emplace(name);
}

Vector4 Material::GetVector(std::string_view name) const {
    auto it = mVectors.find(name);
    if (it != mVectors.end()) return it->second;
    WarnMissing("vector", name);
    return Vector4();
}

// Leaves mColorNames alone: a new name is a plain vector, and an existing colour stays a colour.
void Material::SetVector(std::string_view name, const Vector4& value) {
    if (name.empty()) {
        Debug::LogError("Material.SetVector: empty property name");
        return;
    }
    auto it = mVectors.find(name);
    if (it != mVectors.end())
        it->second = value;
    else
        mVectors.emplace(std::string(name), value);
}

Texture* Material::GetTexture(std::string_view name) const {
    auto it = mTextures.find(name);
    // A null result without a warning means the slot exists but yields no texture; a missing slot
    // warns.
    if (it != mTextures.end()) return it->second.texture.Get();
    WarnMissing("texture", name);
    return nullptr;
}

void Material::SetTexture(std::string_view name, Texture* texture) {
    if (name.empty()) {
        Debug::LogError("Material.SetTexture: empty property name");
        return;
    }
    auto it = mTextures.find(name);
    // Texture, offset and scale may be set in any order: whichever comes first creates the slot,
    // and later calls change only their own field.
    if (it == mTextures.end()) it = mTextures.emplace(std::string(name), TextureSlot{}).first;
    it->second.texture = texture;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    auto it = mTextures.find(name);
    if (it != mTextures.end()) return it->second.offset;
    WarnMissing("texture", name);
    return Vector2();
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    if (name.empty()) return;
    auto it = mTextures.find(name);
    if (it == mTextures.end()) it = mTextures.emplace(std::string(name), TextureSlot{}).first;
    it->second.offset = offset;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    auto it = mTextures.find(name);
    if (it != mTextures.end()) return it->second.scale;
    WarnMissing("texture", name);
    // Matches the scale of a new slot, so a missing property does not shrink coordinates to zero.
    return Vector2(1.0f, 1.0f);
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    if (name.empty()) return;
    auto it = mTextures.find(name);
    if (it == mTextures.end()) it = mTextures.emplace(std::string(name), TextureSlot{}).first;
    it->second.scale = scale;
}

void Material::EnableKeyword(const std::string& keyword) {
    if (keyword.empty()) return;
    // Finds the place that keeps the vector sorted and free of repeats: adding "B" to "A", "C"
    // inserts before "C".
    auto at = std::lower_bound(mKeywords.begin(), mKeywords.end(), keyword);
    if (at == mKeywords.end() || *at != keyword) mKeywords.insert(at, keyword);
}

void Material::DisableKeyword(const std::string& keyword) {
    auto at = std::lower_bound(mKeywords.begin(), mKeywords.end(), keyword);
    // lower_bound may stop at the next larger keyword, so equality is checked before erasing.
    if (at != mKeywords.end() && *at == keyword) mKeywords.erase(at);
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    // binary_search relies on the sorted order. A keyword disabled on this material still reads as
    // on while it is enabled globally.
    return std::binary_search(mKeywords.begin(), mKeywords.end(), keyword) || Shader::IsKeywordEnabled(keyword);
}

std::vector<std::string> Material::shaderKeywords() const { return mKeywords; }

void Material::SetShaderKeywords(const std::vector<std::string>& keywords) {
    mKeywords.clear();
    // Going through EnableKeyword sorts the input and drops repeats and empty strings.
    for (const auto& k : keywords) EnableKeyword(k);
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    // Whole maps are replaced, so properties found only on this material are lost. The instancing
    // flag is not taken.
    mFloats = other.mFloats;
    mVectors = other.mVectors;
    mColorNames = other.mColorNames;
    mTextures = other.mTextures;
    mKeywords = other.mKeywords;
    mRenderQueue = other.mRenderQueue;
}

void Material::Lerp(const Material& start, const Material& end, float t) {
    t = Maths::Clamp01(t);
    // Only names in both materials are blended; others keep this material's value. Going from 2 to
    // 6 at t 0.25 gives 3. Start or end may be this material, since each result is computed before
    // it is written.
    for (const auto& [name, a] : start.mFloats) {
        auto it = end.mFloats.find(name);
        if (it != end.mFloats.end()) SetFloat(name, a + (it->second - a) * t);
    }
    for (const auto& [name, a] : start.mVectors) {
        auto it = end.mVectors.find(name);
        if (it == end.mVectors.end()) continue;
        const Vector4& b = it->second;
        Vector4 v(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
        SetVector(name, v);
        // SetVector does not mark colours, so the mark is carried over here.
        if (start.mColorNames.count(name)) mColorNames.insert(name);
    }
}

std::vector<std::string> Material::GetPropertyNames(ShaderPropertyType type) const {
    std::vector<std::string> out;
    switch (type) {
        // Float, Range and Int share one map, so asking for any of them returns the same names.
        case ShaderPropertyType::Float:
        case ShaderPropertyType::Range:
        case ShaderPropertyType::Int:
            for (const auto& [n, v] : mFloats) out.push_back(n);
            break;
        case ShaderPropertyType::Color:
            for (const auto& n : mColorNames) out.push_back(n);
            break;
        case ShaderPropertyType::Vector:
            // Colours live in this map too and are left out, so a name is not reported under both
            // kinds.
            for (const auto& [n, v] : mVectors)
                if (!mColorNames.count(n)) out.push_back(n);
            break;
        case ShaderPropertyType::Texture:
            for (const auto& [n, v] : mTextures) out.push_back(n);
            break;
    }
    return out;
}

}  // namespace engine
