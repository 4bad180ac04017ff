#pragma once
// Scene-wide rendering settings: fog, ambient light, skybox. Process-wide; the engine reset restores
// the defaults.
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Material;
class Light;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };

class RenderSettings {
public:
    static bool fog();
    static void SetFog(bool on);
    static const Color& fogColor();
    static void SetFogColor(const Color& c);
    // Negative densities log an error and become 0.
    static float fogDensity();
    static void SetFogDensity(float d);
    static FogMode fogMode();
    static void SetFogMode(FogMode m);
    static float fogStartDistance();
    static void SetFogStartDistance(float d);
    static float fogEndDistance();
    static void SetFogEndDistance(float d);

    static AmbientMode ambientMode();
    static void SetAmbientMode(AmbientMode m);
    static const Color& ambientLight();
    static void SetAmbientLight(const Color& c);
    static float ambientIntensity();
    static void SetAmbientIntensity(float v);

    static Material* skybox();
    static void SetSkybox(Material* m);
    static Light* sun();
    static void SetSun(Light* l);

    static void Reset();
};

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
enum class ShadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

// Quality levels by name and the settings of the current one.
class QualitySettings {
public:
    // "Very Low", "Low", "Medium", "High", "Very High", "Ultra" unless content sets its own list.
    static const std::vector<std::string>& names();
    // Also moves the current level into the new range.
    static void SetNames(std::vector<std::string> names);

    static int GetQualityLevel();
    // Out-of-range levels log an error and are clamped into range.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static void IncreaseLevel(bool applyExpensiveChanges = false);
    static void DecreaseLevel(bool applyExpensiveChanges = false);

    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality q);
    static ShadowResolution shadowResolution();
    static void SetShadowResolution(ShadowResolution r);
    static float shadowDistance();
    static void SetShadowDistance(float d);
    static int antiAliasing();
    static void SetAntiAliasing(int samples);
    static int vSyncCount();
    static void SetVSyncCount(int n);
    static int pixelLightCount();
    static void SetPixelLightCount(int n);
    static float lodBias();
    static void SetLodBias(float v);

    static void Reset();
};

}  // namespace engine
