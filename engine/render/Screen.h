#pragma once
// The device screen as the program sees it: size in pixels, orientation, safe area, display resolution
// and density. A headless run has a 1080 x 1920 portrait screen until a test or the program sets another.
#include <string>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    Landscape = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};
// "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight", "AutoRotation", "Unknown".
const char* ScreenOrientationName(ScreenOrientation o);

enum class FullScreenMode { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    // "1080 x 1920 @ 60Hz".
    std::string ToString() const;
};
inline bool operator==(const Resolution& a, const Resolution& b) {
    return a.width == b.width && a.height == b.height && a.refreshRate == b.refreshRate;
}

namespace SleepTimeout {
constexpr int NeverSleep = -1;
constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    // Sizes below 1 log an error and leave the screen as it was.
    static void SetSize(int width, int height);
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetResolution(int width, int height, FullScreenMode mode);

    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation o);

    // The part of the screen not covered by notches and rounded corners, in pixels. Until one is set it
    // is the whole screen (and follows size changes).
    static Rect safeArea();
    static void SetSafeArea(const Rect& area);
    static void ResetSafeArea();

    // The display's resolution; the screen size at 60 Hz until one is set.
    static Resolution currentResolution();
    static void SetCurrentResolution(const Resolution& r);
    static std::vector<Resolution> resolutions() { return {currentResolution()}; }

    // Pixels per inch (0 when unknown).
    static float dpi();
    static void SetDpi(float dpi);

    static bool fullScreen();
    static void SetFullScreen(bool v);
    static FullScreenMode fullScreenMode();
    static void SetFullScreenMode(FullScreenMode m);
    static int sleepTimeout();
    static void SetSleepTimeout(int v);
    static bool autorotateToPortrait();
    static void SetAutorotateToPortrait(bool v);
    static bool autorotateToPortraitUpsideDown();
    static void SetAutorotateToPortraitUpsideDown(bool v);
    static bool autorotateToLandscapeLeft();
    static void SetAutorotateToLandscapeLeft(bool v);
    static bool autorotateToLandscapeRight();
    static void SetAutorotateToLandscapeRight(bool v);

    // Back to the defaults (also done by the engine reset).
    static void Reset();
};

}  // namespace engine
