#pragma once
// The game's built-in content: the start scene, the six level scenes and the resources the game loads
// by name (the curtain "LoadingGame", the material "Greyscale", the sound set and its clips, the
// stone-effect templates, the flying-coin image).
#include <cstdint>
#include <string>

namespace content {

// The scene the program opens first: splash bar, audio manager with its sound set, SDK set-up.
inline constexpr const char* kStartScene = "SceneSplash";

// Layers of the level objects (named with the physics layer table).
inline constexpr int kLayerDrill = 8;
inline constexpr int kLayerLevel = 9;
inline constexpr int kLayerStone = 10;
inline constexpr int kLayerGround = 11;

// Registers the scenes and resources. `seed` chooses the level layouts (the same seed, the same
// levels). Call it again after every engine reset, which forgets scenes and resources.
void RegisterBuiltInContent(uint32_t seed = 1);

// The seed the registered level layouts were made with.
uint32_t ContentSeed();

}  // namespace content
