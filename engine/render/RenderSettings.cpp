/*
 * Holds the process-wide fog, ambient and quality values in two function-local structs, which the
 * static getters and setters reach through R() and Q(). The first access to either struct
 * registers one reset callback that restores the defaults of both. Setters differ in how they
 * treat bad input: some log and substitute a value, some clamp silently, and the rest store what
 * they are given. The quality level is an index into the list of names, and the code keeps that
 * list non-empty and the index inside it.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {
// The initialisers here are the defaults that Reset() restores by assigning a fresh RenderState,
// so a new field needs its default here and nowhere else.
struct RenderState {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambient{0.212f, 0.227f, 0.259f, 1.0f};
    float ambientIntensity = 1.0f;
    Ref<Material> skybox;
    Ref<Light> sun;
};

struct QualityState {
    std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    // Index into names: 5 is "Ultra", the last of the six default entries.
    int level = 5;
    ShadowQuality shadows = ShadowQuality::All;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    float shadowDistance = 40.0f;
    int antiAliasing = 0;
    int vSync = 1;
    int pixelLights = 4;
    float lodBias = 1.0f;
};

// The static initialiser runs once, so the callback is registered once however often R() and Q()
// are called. The callback must run only after this initialiser has finished, because both Reset()
// calls come back through EnsureReset(), and re-entering a static that is still being initialised
// is undefined behaviour.
void EnsureReset() {
    static const bool done = [] {
        render_detail::EnsureModule();
        render_detail::AddReset([] {
            RenderSettings::Reset();
            QualitySettings::Reset();
        });
        return true;
    }();
    (void)done;
}

// The reset is hooked before the state is handed out, so no value can be changed while its reset
// is still unregistered.
RenderState& R() {
    EnsureReset();
    static RenderState s;
    return s;
}

QualityState& Q() {
    EnsureReset();
    static QualityState s;
    return s;
}

float NonNegative(float v, const char* what) {
    // The negated comparison also catches NaN, for which v >= 0 is false, and isfinite rejects
    // positive infinity. So -0.5 and NaN become 0, while 0.02 passes through.
    if (!(v >= 0.0f) || !std::isfinite(v)) {
        Debug::LogError(std::string(what) + " must be a finite value of at least 0; using 0");
        return 0.0f;
    }
    return v;
}
}  // namespace

bool RenderSettings::fog() { return R().fog; }
void RenderSettings::SetFog(bool on) { R().fog = on; }
const Color& RenderSettings::fogColor() { return R().fogColor; }
void RenderSettings::SetFogColor(const Color& c) { R().fogColor = c; }
float RenderSettings::fogDensity() { return R().fogDensity; }
void RenderSettings::SetFogDensity(float d) { R().fogDensity = NonNegative(d, "Fog density"); }
FogMode RenderSettings::fogMode() { return R().fogMode; }
void RenderSettings::SetFogMode(FogMode m) { R().fogMode = m; }
float RenderSettings::fogStartDistance() { return R().fogStart; }
// Fog distances are stored as given; unlike the density, a negative value is kept.
void RenderSettings::SetFogStartDistance(float d) { R().fogStart = d; }
float RenderSettings::fogEndDistance() { return R().fogEnd; }
void RenderSettings::SetFogEndDistance(float d) { R().fogEnd = d; }
AmbientMode RenderSettings::ambientMode() { return R().ambientMode; }
void RenderSettings::SetAmbientMode(AmbientMode m) { R().ambientMode = m; }
const Color& RenderSettings::ambientLight() { return R().ambient; }
void RenderSettings::SetAmbientLight(const Color& c) { R().ambient = c; }
float RenderSettings::ambientIntensity() { return R().ambientIntensity; }
void RenderSettings::SetAmbientIntensity(float v) { R().ambientIntensity = NonNegative(v, "Ambient intensity"); }
Material* RenderSettings::skybox() { return R().skybox.Get(); }
void RenderSettings::SetSkybox(Material* m) { R().skybox = m; }
Light* RenderSettings::sun() { return R().sun.Get(); }
void RenderSettings::SetSun(Light* l) { R().sun = l; }
// Assigning a fresh struct also empties the skybox and sun handles. A reference obtained earlier
// from fogColor() or ambientLight() stays valid and now reads the default colour.
void RenderSettings::Reset() { R() = RenderState{}; }

const std::vector<std::string>& QualitySettings::names() { return Q().names; }

void QualitySettings::SetNames(std::vector<std::string> names) {
    auto& q = Q();
    // An empty list is refused because no level could index it: the last valid index would come
    // out as -1.
    if (names.empty()) {
        Debug::LogError("QualitySettings needs at least one level name; kept the old list");
        return;
    }
    q.names = std::move(names);
    // A shorter list pulls the level down to its last entry: level 5 with three new names becomes
    // 2. A level that still fits keeps its number, even though its name may differ.
    if (q.level >= static_cast<int>(q.names.size())) q.level = static_cast<int>(q.names.size()) - 1;
}

int QualitySettings::GetQualityLevel() { return Q().level; }

// The unnamed second argument is ignored. Only the index changes here; shadows, anti-aliasing and
// the other quality values keep what they had.
void QualitySettings::SetQualityLevel(int index, bool) {
    auto& q = Q();
    int last = static_cast<int>(q.names.size()) - 1;
    if (index < 0 || index > last) {
        Debug::LogError("Quality level " + std::to_string(index) + " is out of range 0.." + std::to_string(last));
        // With six names, -3 becomes 0 and 9 becomes 5.
        index = index < 0 ? 0 : last;
    }
    q.level = index;
}

void QualitySettings::IncreaseLevel(bool apply) {
    int last = static_cast<int>(Q().names.size()) - 1;
    // At the top level this does nothing, so stepping past the end never reaches the range error
    // in SetQualityLevel().
    if (Q().level < last) SetQualityLevel(Q().level + 1, apply);
}

void QualitySettings::DecreaseLevel(bool apply) {
    if (Q().level > 0) SetQualityLevel(Q().level - 1, apply);
}

ShadowQuality QualitySettings::shadows() { return Q().shadows; }
void QualitySettings::SetShadows(ShadowQuality s) { Q().shadows = s; }
ShadowResolution QualitySettings::shadowResolution() { return Q().shadowResolution; }
void QualitySettings::SetShadowResolution(ShadowResolution r) { Q().shadowResolution = r; }
float QualitySettings::shadowDistance() { return Q().shadowDistance; }
void QualitySettings::SetShadowDistance(float d) { Q().shadowDistance = NonNegative(d, "Shadow distance"); }
int QualitySettings::antiAliasing() { return Q().antiAliasing; }
void QualitySettings::SetAntiAliasing(int samples) {
    // An unsupported count falls back to 0 rather than to the nearest supported one, so 3 and 16
    // both turn anti-aliasing off.
    if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
        Debug::LogError("Anti-aliasing must be 0, 2, 4 or 8; using 0");
        samples = 0;
    }
    Q().antiAliasing = samples;
}
int QualitySettings::vSyncCount() { return Q().vSync; }
// Clamped to 0..4 without logging: -1 becomes 0 and 7 becomes 4.
void QualitySettings::SetVSyncCount(int n) { Q().vSync = n < 0 ? 0 : (n > 4 ? 4 : n); }
int QualitySettings::pixelLightCount() { return Q().pixelLights; }
void QualitySettings::SetPixelLightCount(int n) { Q().pixelLights = n < 0 ? 0 : n; }
float QualitySettings::lodBias() { return Q().lodBias; }
void QualitySettings::SetLodBias(float v) { Q().lodBias = v; }
// This also discards a custom list from SetNames(), bringing back the six default names and level
// 5 together.
void QualitySettings::Reset() { Q() = QualityState{}; }

}  // namespace engine
