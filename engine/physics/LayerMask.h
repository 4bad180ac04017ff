#pragma once
// Layers 0..31 and masks of them. The name table starts with the built-in layers ("Default" = 0,
// "TransparentFX" = 1, "Ignore Raycast" = 2, "Water" = 4, "UI" = 5); content names the others with
// SetLayerName at start-up. The engine's reset restores the built-in table.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    // Whether `layer` (0..31) is in the mask; false for layers outside that range.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

    // Mask of the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    // Layer index of a name, -1 when no layer has it.
    static int NameToLayer(std::string_view layerName);
    // Name of a layer, empty when it has none (or the index is outside 0..31).
    static std::string LayerToName(int layer);
    // Names a layer (content set-up). An index outside 0..31 is logged and ignored.
    static void SetLayerName(int layer, std::string name);
    // Restores the built-in table.
    static void ResetNames();
};

}  // namespace engine
