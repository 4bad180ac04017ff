/*
 * Keeps one table for the whole process that maps names to weak handles, so a lookup gives null
 * for an unknown name and for an asset destroyed since.
 */
#include "engine/core/Resources.h"

#include <unordered_map>

#include "engine/core/Ref.h"

namespace engine {

namespace {
std::unordered_map<std::string, Ref<Object>>& Table() {
    static std::unordered_map<std::string, Ref<Object>> table;
    return table;
}
}  // namespace

void Resources::Register(const std::string& name, Object* asset) { Table()[name] = asset; }

Object* Resources::LoadObject(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second.Get();
}

void Resources::Clear() { Table().clear(); }

}  // namespace engine
