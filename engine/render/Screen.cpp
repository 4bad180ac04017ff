/*
 * Stores the simulated screen in one function-local struct reached through S(), whose first use
 * also registers Screen::Reset() with the engine reset. Safe area and display resolution are
 * optional overrides: while unset, their getters derive a value from the current width and height
 * on each call. Size, safe area and resolution setters reject bad input and keep the old value,
 * whereas a bad dpi is replaced by 0.
 */
#include "engine/render/Screen.h"

#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    // Empty means derived from width and height; once set, the value no longer follows size
    // changes.
    std::optional<Rect> safeArea;
    std::optional<Resolution> resolution;
    float dpi = 480.0f;
    FullScreenMode mode = FullScreenMode::FullScreenWindow;
    int sleepTimeout = SleepTimeout::SystemSetting;
    bool rotPortrait = true, rotUpsideDown = true, rotLeft = true, rotRight = true;
};

// Registration happens once, before the state is first returned. The callback re-enters S()
// through Reset(), so it must not run while the hooked initialiser is still executing.
ScreenState& S() {
    static const bool hooked = [] {
        render_detail::EnsureModule();
        render_detail::AddReset([] { Screen::Reset(); });
        return true;
    }();
    (void)hooked;
    static ScreenState s;
    return s;
}
}  // namespace

const char* ScreenOrientationName(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        // Landscape has the same value, 3, so it prints as "LandscapeLeft"; a separate case for it
        // would not compile.
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
        case ScreenOrientation::AutoRotation: return "AutoRotation";
        default: return "Unknown";
    }
}

std::string Resolution::ToString() const {
    return std::to_string(width) + " x " + std::to_string(height) + " @ " + std::to_string(refreshRate) + "Hz";
}

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }

void Screen::SetSize(int width, int height) {
    // Both dimensions are checked before either is stored, so a rejected call never leaves a
    // half-updated size.
    if (width < 1 || height < 1) {
        Debug::LogError("Screen size must be at least 1 x 1, got " + std::to_string(width) + " x " +
                        std::to_string(height));
        return;
    }
    S().width = width;
    S().height = height;
}

// The mode is applied even if the size is rejected: (0, 0, false) logs an error, keeps the old
// size and switches to Windowed.
void Screen::SetResolution(int width, int height, bool fullScreen) {
    SetSize(width, height);
    SetFullScreen(fullScreen);
}

void Screen::SetResolution(int width, int height, FullScreenMode mode) {
    SetSize(width, height);
    S().mode = mode;
}

ScreenOrientation Screen::orientation() { return S().orientation; }
// Orientation is independent of the size: width and height are not swapped when it changes.
void Screen::SetOrientation(ScreenOrientation o) { S().orientation = o; }

Rect Screen::safeArea() {
    auto& s = S();
    if (s.safeArea) return *s.safeArea;
    return Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSafeArea(const Rect& area) {
    // The finite checks are needed besides the sign checks because NaN < 0 is false. The position
    // may be negative, and the area is not clipped to the screen.
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height) || area.width < 0.0f || area.height < 0.0f) {
        Debug::LogError("Screen safe area must be finite with a size of at least 0; ignored");
        return;
    }
    S().safeArea = area;
}

void Screen::ResetSafeArea() { S().safeArea.reset(); }

Resolution Screen::currentResolution() {
    auto& s = S();
    if (s.resolution) return *s.resolution;
    // On a default screen this gives 1080 x 1920 at 60.
    return Resolution{s.width, s.height, 60};
}

void Screen::SetCurrentResolution(const Resolution& r) {
    if (r.width < 1 || r.height < 1) {
        Debug::LogError("Screen resolution must be at least 1 x 1; ignored");
        return;
    }
    S().resolution = r;
}

float Screen::dpi() { return S().dpi; }
void Screen::SetDpi(float dpi) {
    // Written as a negation so that NaN fails the test as well as negative values.
    if (!(dpi >= 0.0f) || !std::isfinite(dpi)) {
        Debug::LogError("Screen dpi must be a finite value of at least 0; using 0");
        dpi = 0.0f;
    }
    S().dpi = dpi;
}

// Every mode except Windowed counts as full screen, including MaximizedWindow.
bool Screen::fullScreen() { return S().mode != FullScreenMode::Windowed; }
// Passing true selects FullScreenWindow even when the mode was ExclusiveFullScreen; use
// SetFullScreenMode() to choose a specific one.
void Screen::SetFullScreen(bool v) { S().mode = v ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed; }
FullScreenMode Screen::fullScreenMode() { return S().mode; }
void Screen::SetFullScreenMode(FullScreenMode m) { S().mode = m; }
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int v) { S().sleepTimeout = v; }
bool Screen::autorotateToPortrait() { return S().rotPortrait; }
void Screen::SetAutorotateToPortrait(bool v) { S().rotPortrait = v; }
bool Screen::autorotateToPortraitUpsideDown() { return S().rotUpsideDown; }
void Screen::SetAutorotateToPortraitUpsideDown(bool v) { S().rotUpsideDown = v; }
bool Screen::autorotateToLandscapeLeft() { return S().rotLeft; }
void Screen::SetAutorotateToLandscapeLeft(bool v) { S().rotLeft = v; }
bool Screen::autorotateToLandscapeRight() { return S().rotRight; }
void Screen::SetAutorotateToLandscapeRight(bool v) { S().rotRight = v; }

// The fresh state also drops both overrides, so safe area and resolution derive from the default
// size again.
void Screen::Reset() { S() = ScreenState{}; }

}  // namespace engine
