/*
 * Holds a light's settings as plain values; limits are applied when a value is set, so getters
 * return the stored field as it is.
 */
#pragma once
// Lights as state: kind, colour, intensity, range and shadow mode.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// The numbers are written out, so reordering the names does not change what they convert to.
enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
enum class LightRenderMode { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

class Light : public Behaviour {
public:
    Light() = default;
    // A memberwise copy is enough, since the settings declared here are plain values.
    Light(const Light& other) = default;

    LightType type() const { return mType; }
    void SetType(LightType t) { mType = t; }
    const Color& color() const { return mColor; }
    void SetColor(const Color& c) { mColor = c; }
    // Negative intensities become 0.
    float intensity() const { return mIntensity; }
    // The test also fails for NaN, which is stored as 0.
    void SetIntensity(float v) { mIntensity = v > 0.0f ? v : 0.0f; }
    float range() const { return mRange; }
    // Zero, negative and NaN ranges all end as 0.
    void SetRange(float v) { mRange = v > 0.0f ? v : 0.0f; }
    float spotAngle() const { return mSpotAngle; }
    // Stored as given, without the limit that range and intensity have.
    void SetSpotAngle(float v) { mSpotAngle = v; }
    LightShadows shadows() const { return mShadows; }
    void SetShadows(LightShadows s) { mShadows = s; }
    // Kept within [0, 1].
    float shadowStrength() const { return mShadowStrength; }
    void SetShadowStrength(float v) { mShadowStrength = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    LightRenderMode renderMode() const { return mRenderMode; }
    void SetRenderMode(LightRenderMode m) { mRenderMode = m; }
    int cullingMask() const { return mCullingMask; }
    void SetCullingMask(int m) { mCullingMask = m; }

private:
    LightType mType = LightType::Point;
    Color mColor = Color::White();
    float mIntensity = 1.0f;
    float mRange = 10.0f;
    float mSpotAngle = 30.0f;
    LightShadows mShadows = LightShadows::None;
    float mShadowStrength = 1.0f;
    LightRenderMode mRenderMode = LightRenderMode::Auto;
    // -1 has all bits set, so a new light's mask leaves no bit out.
    int mCullingMask = -1;
};

}  // namespace engine
