#pragma once
// Named assets and templates supplied by content, loaded by name.
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Resources {
public:
    // Registers (or replaces) an asset or template under a name. The registry keeps it for the process.
    static void Register(const std::string& name, Object* asset);
    // The asset of that name and type, or null.
    template <class T>
    static T* Load(const std::string& name) {
        return dynamic_cast<T*>(LoadObject(name));
    }
    static Object* LoadObject(const std::string& name);
    static void Clear();
};

}  // namespace engine
