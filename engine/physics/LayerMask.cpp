/*
 * Keeps one process-wide table of 32 layer names and translates between names, indices and bit
 * masks. An empty entry marks a layer without a name.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
std::array<std::string, 32> BuiltIn() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = BuiltIn();
    return names;
}
}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Debug::LogWarning("LayerMask.GetMask: no layer is named \"" + std::string(name) + "\"");
            continue;
        }
        // "Default" (0) and "Water" (4) give 1 | 16 = 17; a repeated name sets the same bit again.
        mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them, layer 3 in the built-in table.
    if (layerName.empty()) return -1;
    const auto& names = Names();
    // When two layers share a name, the lower index wins.
    for (int i = 0; i < 32; ++i)
        if (names[i] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    physics_detail::World::Get();  // the physics world's reset hook restores the built-in names
    Names()[layer] = std::move(name);
}

void LayerMask::ResetNames() { Names() = BuiltIn(); }

}  // namespace engine
