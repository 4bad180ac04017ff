/*
 * Declares the pieces that tie a tracked object to a viewer and to the panel that draws its
 * marker. A target sets up its indicator in Start, keeps its visibility and distance in cached
 * fields, and holds the panel whose transitions play as routines. The target list and the tracking
 * switches are static, so viewers share them, while viewers, panels and canvases are reached
 * through handles that can be empty. The distance label and the live picture are built by routines
 * begun in Start, so their accessors can return null for a while afterwards.
 */
#pragma once
// Markers for tracked objects: an on-screen marker follows a target in view; an off-screen marker sits
// at the screen edge in the target's direction and can turn to point at it. Markers scale with
// distance, switch off beyond a distance and show and hide through transitions. The viewer owns the
// overlay canvas and drives the updates; companions add a distance label, a live picture and a tint.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Utilities::Components {

// Declared ahead because the viewer names targets in its list and lookup before the full type
// appears below.
class IndicatorTarget;

class IndicatorViewer : public engine::ScriptBehaviour {
public:
    // Slide, Fade, Rotate and Scale correspond to the panel's four transition methods.
    // RotateReverse has no method of its own: RotateTransition takes both end rotations, so a
    // caller can run it either way.
    enum class Transitions { None = 0, Slide = 1, Fade = 2, Rotate = 3, RotateReverse = 4, Scale = 5 };

    IndicatorViewer() = default;
    // Copies member by member, so the copy starts with the same canvas and loop handles as its
    // source.
    IndicatorViewer(const IndicatorViewer&) = default;

    engine::Ref<engine::GameObject> defaultIndicatorPanel;
    engine::Ref<engine::Camera> viewerCamera;
    engine::Ref<engine::GameObject> viewerObject;
    int canvasSortingOrder = -100;
    float updateInterval = 0.03f;
    float indicatorEdgeDistance = 0.9f;
    float targetEdgeDistance = 0.95f;
    bool disableOnDistance = true;
    float disableDistance = 100.0f;
    bool offScreenRotates = true;
    bool autoScale = true;
    float scalingFactor = 10.0f;
    float minScaleSize = 0.2f;
    float maxScaleSize = 100.0f;
    float oransitionDuration = 0.25f;
    Transitions onScreenEnableTransition = Transitions::Scale;
    Transitions onScreenDisableTransition = Transitions::Scale;
    Transitions offScreenEnableTransition = Transitions::Scale;
    Transitions offScreenDisableTransition = Transitions::Scale;

    // Shared by all viewers (reset with the engine).
    static bool IsTracking() { return Switches().tracking; }
    static bool TrackOnScreen() { return Switches().onScreen; }
    static void SetTrackOnScreen(bool v) { Switches().onScreen = v; }
    static bool TrackOffScreen() { return Switches().offScreen; }
    static void SetTrackOffScreen(bool v) { Switches().offScreen = v; }
    // Every tracked target, for the whole process.
    static std::vector<engine::Ref<IndicatorTarget>>& Targets();

    // Null while the handle is empty, so test the result before using it.
    engine::GameObject* IndicatorCanvas() const { return mIndicatorCanvas.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void TrackTarget(engine::GameObject* target);
    void UntrackTarget(engine::GameObject* target);
    // The object's own target (none when it has none).
    IndicatorTarget* GetIndicatorTarget(engine::GameObject* target) const;
    static void SetTracking(bool trackOnScreen, bool trackOffScreen);
    // Touches just the master switch and leaves the two marker switches alone. With off-screen
    // markers turned off, StopTracking followed by StartTracking brings back on-screen markers
    // alone.
    static void StartTracking() { Switches().tracking = true; }
    static void StopTracking() { Switches().tracking = false; }
    void CreateIndicatorCanvas();

private:
    // Everything defaults to on, so tracking works for both marker kinds before any setter has
    // been called.
    struct SwitchState {
        bool tracking = true;
        bool onScreen = true;
        bool offScreen = true;
    };
    // Returns a reference, which is what lets the inline setters above write to the same state
    // that the getters read.
    static SwitchState& Switches();
    engine::Routine UpdateLoop();

    engine::Ref<engine::GameObject> mIndicatorCanvas;
    engine::Coroutine mLoop;
};

// Holds the two marker parts and animates them. The public methods take plain pointers and the
// private Co routines do the work over several frames, with Run standing between them.
class IndicatorPanel : public engine::ScriptBehaviour {
public:
    IndicatorPanel() = default;
    IndicatorPanel(const IndicatorPanel&) = default;

    engine::Ref<engine::GameObject> offScreen;
    engine::Ref<engine::GameObject> onScreen;

    void Start() override;
    void SlideTransition(engine::Transform* target, engine::Vector3 startPos, engine::Vector3 endPos, float duration,
                         bool DisableOnFinish);
    // The alpha is an int, so a fade can end only on a whole value: on a scale from 0 to 1 that
    // means fully clear or fully opaque.
    void FadeTransition(engine::Transform* target, int targetAlpha, float duration, bool DisableOnFinish);
    // The start size has no z of its own here, while CoScaleTransition takes a Vector3, so the
    // start must be widened on the way; the end size brings its z along.
    void ScaleTransition(engine::Transform* target, engine::Vector2 startSize, engine::Vector3 endSize, float duration,
                         bool DisableOnFinish);
    void RotateTransition(engine::Transform* target, engine::Quaternion startRotation, engine::Quaternion endRotation,
                          float duration, bool DisableOnFinish);

private:
    // Runs a part's transition in place of the one still running on that part, whose end (and its
    // deactivation) would otherwise undo the new one.
    void Run(engine::Transform* target, engine::Routine routine);

    // Keyed by part, so replacing the transition on one part leaves a transition on the other part
    // running.
    std::vector<std::pair<engine::Ref<engine::Transform>, engine::Coroutine>> mRunning;

    // The routines take a handle and plain values because they outlive the call that starts them.
    // A raw pointer could dangle once the part is destroyed between frames, and a reference to a
    // caller's vector would dangle after its return.
    engine::Routine CoSlideTransition(engine::Ref<engine::Transform> target, engine::Vector3 startPos,
                                      engine::Vector3 endPos, float duration, bool DisableOnFinish);
    engine::Routine CoFadeTransition(engine::Ref<engine::Transform> target, int targetAlpha, float duration,
                                     bool DisableOnFinish);
    engine::Routine CoScaleTransition(engine::Ref<engine::Transform> target, engine::Vector3 startSize,
                                      engine::Vector3 endSize, float duration, bool DisableOnFinish);
    engine::Routine CoRotateTransition(engine::Ref<engine::Transform> target, engine::Quaternion startRotation,
                                       engine::Quaternion endRotation, float duration, bool DisableOnFinish);
};

// Sits on the tracked object and decides which marker part is shown. It refers to the viewer for
// settings and to the panel for the visuals.
class IndicatorTarget : public engine::ScriptBehaviour {
public:
    IndicatorTarget() = default;
    IndicatorTarget(const IndicatorTarget&) = default;

    engine::Ref<engine::GameObject> customIndicatorPanel;
    engine::Vector2 onScreenOffset;
    bool forceOnScreen = false;
    bool forceOffScreen = false;

    IndicatorPanel* indicatorPanel() const { return mPanel.Get(); }
    bool IsVisable() const { return mIsVisable; }
    // A cached value that starts at 0, so 0 before the first measurement does not mean that the
    // object is at the viewer.
    float DistanceFromViewer() const { return mDistanceFromViewer; }
    bool isOnScreenEnabled() const { return mIsOnScreenEnabled; }
    bool isOffScreenEnabled() const { return mIsOffScreenEnabled; }

    void Awake() override;
    // Calling InitializeIndicator again by hand goes through the same path as start-up.
    void Start() override { InitializeIndicator(); }
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // A target without a viewer, or a viewer without a template, logs an error and shows nothing.
    void InitializeIndicator();
    void UpdateIndicator();
    bool OnScreen(const engine::Vector3& pos, const engine::Camera* camera) const;
    bool CheckDisableOnDistance(float distance) const;
    void UpdateScale(float distance);
    void UpdateOffScreen(const engine::Vector3& targetPosOnScreen);
    static float GetDistance(const engine::Vector3& PosA, const engine::Vector3& PosB);
    void ToggleOnScreen(bool enable);
    void ToggleOffScreen(bool enable);
    void DestroyIndicator();

private:
    void List();
    void Unlist();
    engine::Transform* Part(bool onScreenPart) const;

    // These are handles, not owning pointers: either object can be destroyed first, so check them
    // before use.
    engine::Ref<IndicatorViewer> mViewer;
    engine::Ref<IndicatorPanel> mPanel;
    bool mIsVisable = false;
    bool mIsOnScreenEnabled = false;
    bool mIsOffScreenEnabled = false;
    float mDistanceFromViewer = 0.0f;
};

class IndicatorDistanceTracker : public engine::ScriptBehaviour {
public:
    // Each value equals its number of decimals, so it can serve directly as a precision: 12.346 at
    // Hundredths (2) reads 12.35.
    enum class Decial { None = 0, Tenths = 1, Hundredths = 2, Thousandths = 3, TenThousandths = 4 };

    IndicatorDistanceTracker() = default;
    IndicatorDistanceTracker(const IndicatorDistanceTracker&) = default;

    engine::Ref<engine::Font> customFont;
    bool showOnScreen = true;
    bool showOffScreen = true;
    // Positive y is up, so by default the label moves 65 units up for the on-screen part and 50
    // units down for the off-screen part.
    engine::Vector2 onScreenPosOffset{0.0f, 65.0f};
    engine::Vector2 offScreenPosOffset{0.0f, -50.0f};
    std::string distanceSuffix = "m";
    Decial decimalPoint = Decial::None;
    int fontSize = 24;

    engine::Text* distanceText() const { return mDistanceText.Get(); }

    void Awake() override;
    // Build is a routine so that it can wait over frames. Code that runs right after Start must
    // not count on distanceText() being set.
    void Start() override { StartCoroutine(Build()); }
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Routine Build();

    engine::Ref<IndicatorTarget> mTarget;
    engine::Ref<IndicatorPanel> mPanel;
    engine::Ref<engine::GameObject> mDistanceIndicator;
    engine::Ref<engine::Text> mDistanceText;
    bool mIsOnScreen = true;
};

class IndicatorTargetCamera : public engine::ScriptBehaviour {
public:
    IndicatorTargetCamera() = default;
    IndicatorTargetCamera(const IndicatorTargetCamera&) = default;

    engine::Vector3 cameraPositionOffset{0.0f, 0.0f, -2.0f};
    // Degrees.
    engine::Vector3 cameraRotationOffset;
    // Keep this above the length of the position offset. With the defaults, a camera 2 units away
    // and a far plane at 4 leave the target in the middle of the depth range; at an offset of 5 it
    // would lie beyond the plane.
    int cameraFarclipDistance = 4;
    float cameraViewSize = 1.5f;
    int targetResolution = 128;
    int targetLayer = 1;

    // Null until Build has stored the camera object; the same holds for targetImage().
    engine::GameObject* targetCamera() const { return mTargetCamGO.Get(); }
    engine::GameObject* targetImage() const { return mTargetCameraIndicator.Get(); }

    void Awake() override;
    void Start() override { StartCoroutine(Build()); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    engine::Routine Build();
    void Follow();

    engine::Ref<IndicatorTarget> mTarget;
    engine::Ref<IndicatorPanel> mPanel;
    engine::Ref<engine::GameObject> mTargetCamGO;
    engine::Ref<engine::GameObject> mTargetCameraIndicator;
};

class IndicatorColor : public engine::ScriptBehaviour {
public:
    IndicatorColor() = default;
    IndicatorColor(const IndicatorColor&) = default;

    engine::Color color{1.0f, 0.0f, 0.0f, 1.0f};
    bool randomColor = false;
    bool changeGameobjectColor = false;
    bool changeChildrenColor = false;

    // The fields are applied once here. Changing them later has no effect until ChangeColor is
    // called again.
    void Start() override { ChangeColor(color, randomColor, changeGameobjectColor, changeChildrenColor); }
    void ChangeColor(engine::Color newColor, bool random, bool changeGO, bool changeChildren);

private:
    // Takes the colour by value because the routine can still be running after ChangeColor has
    // returned.
    engine::Routine TintMarker(engine::Color c);
};

}  // namespace Utilities::Components
