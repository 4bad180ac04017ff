/*
 * Keeps three process-wide registries behind the Shader class: property name ids, enabled global
 * keywords, and the shaders made by Create(). The engine reset clears keywords and shaders but
 * leaves the ids alone, so an id cached by a caller stays valid across resets. Only the id table
 * is guarded by a mutex.
 */
#include "engine/render/Shader.h"

#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {
// The two containers mirror each other: the name with id n sits at names[n - 1]. Entries are only
// ever added, to both under the lock.
struct PropertyIds {
    std::mutex mutex;
    std::unordered_map<std::string, int> byName;
    std::vector<std::string> names;
};

PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}

std::set<std::string, std::less<>>& GlobalKeywords() {
    static std::set<std::string, std::less<>> keywords;
    return keywords;
}

std::vector<Ref<Shader>>& Shaders() {
    static std::vector<Ref<Shader>> list;
    return list;
}

void EnsureShaderReset() {
    static const bool done = [] {
        render_detail::EnsureModule();
        render_detail::AddReset([] {
            GlobalKeywords().clear();
            Shaders().clear();
        });
        return true;
    }();
    (void)done;
}
}  // namespace

// Constructing a shader does not register it; only Create() puts it where Find() looks.
Shader::Shader(std::string name, std::vector<ShaderProperty> properties) : mProperties(std::move(properties)) {
    SetName(std::move(name));
}

Shader* Shader::Create(const std::string& name, std::vector<ShaderProperty> properties) {
    EnsureShaderReset();
    Shader* s = Object::New<Shader>(name, std::move(properties));
    Shaders().emplace_back(s);
    return s;
}

Shader* Shader::Find(std::string_view name) {
    EnsureShaderReset();
    auto& list = Shaders();
    // Dead handles are dropped first, so the loop below can dereference each entry. If names
    // repeat, the earliest created live shader wins.
    std::erase_if(list, [](const Ref<Shader>& r) { return !r; });
    for (auto& r : list)
        if (r->name() == name) return r.Get();
    return nullptr;
}

int Shader::PropertyToID(std::string_view name) {
    auto& ids = Ids();
    std::lock_guard lock(ids.mutex);
    auto it = ids.byName.find(std::string(name));
    if (it != ids.byName.end()) return it->second;
    // Ids start at 1, so 0 is never a valid id; with two names stored, the next new one gets 3.
    int id = static_cast<int>(ids.names.size()) + 1;
    ids.names.emplace_back(name);
    ids.byName.emplace(std::string(name), id);
    return id;
}

std::string Shader::IDToPropertyName(int id) {
    auto& ids = Ids();
    std::lock_guard lock(ids.mutex);
    if (id < 1 || id > static_cast<int>(ids.names.size())) return {};
    // Returned as a copy because the vector may reallocate once the lock is released.
    return ids.names[static_cast<size_t>(id - 1)];
}

void Shader::AddProperty(ShaderProperty p) {
    // A property with the same name is replaced in place, keeping its position and the property
    // count.
    for (auto& existing : mProperties) {
        if (existing.name == p.name) {
            existing = std::move(p);
            return;
        }
    }
    mProperties.push_back(std::move(p));
}

// The pointer refers into mProperties, so a later AddProperty() may invalidate it or change what
// it points to.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const auto& p : mProperties)
        if (p.name == name) return &p;
    return nullptr;
}

void Shader::EnableKeyword(const std::string& keyword) {
    EnsureShaderReset();
    // Keywords form a set, not a counter: after enabling one twice, a single DisableKeyword()
    // turns it off.
    GlobalKeywords().insert(keyword);
}

void Shader::DisableKeyword(const std::string& keyword) { GlobalKeywords().erase(keyword); }

bool Shader::IsKeywordEnabled(const std::string& keyword) { return GlobalKeywords().count(keyword) > 0; }

}  // namespace engine
