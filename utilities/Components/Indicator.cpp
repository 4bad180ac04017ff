/*
 * Keeps a marker on screen for tracked objects: over the object while the camera sees it, near the
 * screen's edge otherwise. The viewer's coroutine walks a shared static list of targets and calls
 * UpdateIndicator on the live ones, which chooses the on-screen or off-screen part of the target's
 * panel, places it and has the panel run a show or hide transition. The distance label and the
 * target camera wait in Build for that panel, then follow the visibility stored by the latest pass
 * in LateUpdate.
 */
#include "utilities/Components/Indicator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Maths.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace Utilities::Components {

namespace {
constexpr int kIndicatorLayer = 16;

// Clears the shared switches and the target list with the engine.
void EnsureResetHook() {
    // The static local registers the hook once, however often the accessors call in. The hook body
    // re-enters this function through those accessors, so it must run after `once` is initialised;
    // recursive entry during initialisation is undefined behaviour.
    static const bool once = [] {
        engine::AddResetHook([] {
            IndicatorViewer::SetTracking(true, true);
            IndicatorViewer::StartTracking();
            IndicatorViewer::Targets().clear();
        });
        return true;
    }();
    (void)once;
}

float Progress(float r) { return std::clamp(r, 0.0f, 1.0f); }
// The share of a transition covered by this frame: 0.02 s of 0.5 s is 0.04. A duration of zero or
// less gives 1, which finishes on the first step without dividing.
float Step(float duration) { return duration > 0.0f ? engine::Time::deltaTime() / duration : 1.0f; }
}  // namespace

// ---- IndicatorViewer ----

IndicatorViewer::SwitchState& IndicatorViewer::Switches() {
    EnsureResetHook();
    static SwitchState s;
    return s;
}

std::vector<engine::Ref<IndicatorTarget>>& IndicatorViewer::Targets() {
    EnsureResetHook();
    static std::vector<engine::Ref<IndicatorTarget>> list;
    return list;
}

void IndicatorViewer::SetTracking(bool trackOnScreen, bool trackOffScreen) {
    Switches().onScreen = trackOnScreen;
    Switches().offScreen = trackOffScreen;
}

void IndicatorViewer::Awake() {
    if (!viewerCamera) viewerCamera = Camera::main();
    if (!viewerObject) viewerObject = gameObject();
    if (!mIndicatorCanvas) CreateIndicatorCanvas();
}

void IndicatorViewer::CreateIndicatorCanvas() {
    GameObject* go = GameObject::Create("Indicator_Canvas");
    go->SetLayer(kIndicatorLayer);
    go->AddComponent<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    // An overlay canvas works in screen pixels, which lets UpdateIndicator use the result of
    // WorldToScreenPoint directly as a marker position.
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(canvasSortingOrder);
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->SetScaleFactor(1.0f);
    scaler->SetDynamicPixelsPerUnit(10.0f);
    go->AddComponent<engine::GraphicRaycaster>();
    mIndicatorCanvas = go;
}

void IndicatorViewer::OnEnable() { mLoop = StartCoroutine(UpdateLoop()); }

void IndicatorViewer::OnDisable() {
    if (mLoop) StopCoroutine(mLoop);
}

engine::Routine IndicatorViewer::UpdateLoop() {
    while (true) {
        if (IsTracking()) {
            // Walks a copy, so a target listed or unlisted during the pass cannot invalidate the
            // iterators. The null check skips targets destroyed since they were listed.
            const auto targets = Targets();
            for (const auto& t : targets)
                if (IndicatorTarget* target = t.Get()) target->UpdateIndicator();
        }
        co_await engine::WaitForSeconds(updateInterval);
    }
}

void IndicatorViewer::TrackTarget(GameObject* target) {
    if (target == nullptr) return;
    IndicatorTarget* t = target->GetComponent<IndicatorTarget>();
    if (t == nullptr) {
        t = target->AddComponent<IndicatorTarget>();  // lists itself when it starts
    } else {
        // An existing component is put back on the list here. The SetEnabled call below can reach
        // List through OnEnable as well, but List looks for an entry first, so no duplicate
        // appears.
        auto& list = Targets();
        if (std::find(list.begin(), list.end(), engine::Ref<IndicatorTarget>(t)) != list.end())
            engine::Debug::Log("Target is already being tracked.");
        else
            list.emplace_back(t);
    }
    t->SetEnabled(true);
}

void IndicatorViewer::UntrackTarget(GameObject* target) {
    if (target == nullptr) return;
    if (IndicatorTarget* t = target->GetComponent<IndicatorTarget>()) {
        t->SetEnabled(false);
        // OnDisable unlists too, but it runs on a change of state; this erase covers a component
        // that was already disabled yet still listed. The marker itself is kept for a later
        // TrackTarget.
        std::erase(Targets(), engine::Ref<IndicatorTarget>(t));
    }
}

IndicatorTarget* IndicatorViewer::GetIndicatorTarget(GameObject* target) const {
    return target ? target->GetComponent<IndicatorTarget>() : nullptr;
}

// ---- IndicatorPanel ----

void IndicatorPanel::Start() {
    if (!offScreen && !onScreen) engine::Debug::LogError("IndicatorPanel's off-screen & on-screen gameobject is not assigned!");
}

// Allows one running transition per part, so an unfinished hide cannot switch off a part that is
// being shown again. Entries that ended or lost their target are dropped first, then the old
// routine for this target is stopped before the new one starts.
void IndicatorPanel::Run(Transform* target, engine::Routine routine) {
    std::erase_if(mRunning, [](const auto& r) { return !r.first || !r.second.IsRunning(); });
    for (auto it = mRunning.begin(); it != mRunning.end(); ++it) {
        if (it->first.Get() == target) {
            StopCoroutine(it->second);
            mRunning.erase(it);
            break;
        }
    }
    engine::Coroutine c = StartCoroutine(std::move(routine));
    if (c.IsRunning()) mRunning.emplace_back(target, c);
}

void IndicatorPanel::SlideTransition(Transform* target, Vector3 startPos, Vector3 endPos, float duration,
                                     bool DisableOnFinish) {
    Run(target, CoSlideTransition(target, startPos, endPos, duration, DisableOnFinish));
}

void IndicatorPanel::FadeTransition(Transform* target, int targetAlpha, float duration, bool DisableOnFinish) {
    Run(target, CoFadeTransition(target, targetAlpha, duration, DisableOnFinish));
}

void IndicatorPanel::ScaleTransition(Transform* target, Vector2 startSize, Vector3 endSize, float duration,
                                     bool DisableOnFinish) {
    Run(target, CoScaleTransition(target, Vector3(startSize.x, startSize.y, 0.0f), endSize, duration, DisableOnFinish));
}

void IndicatorPanel::RotateTransition(Transform* target, Quaternion startRotation, Quaternion endRotation,
                                      float duration, bool DisableOnFinish) {
    Run(target, CoRotateTransition(target, startRotation, endRotation, duration, DisableOnFinish));
}

// Sets the start position at once, so the old one is not shown while the routine waits for its
// first frame. Each step is computed from the two end points rather than from the last position,
// so rounding errors do not add up. Equal end points skip the loop and go straight to the disable
// step. The scale and rotation routines work the same way.
engine::Routine IndicatorPanel::CoSlideTransition(engine::Ref<Transform> target, Vector3 startPos, Vector3 endPos,
                                                  float duration, bool DisableOnFinish) {
    if (!target) co_return;
    target->SetLocalPosition(startPos);
    float r = 0.0f;
    while (target && !(target->localPosition() == endPos)) {
        co_await engine::NextFrame();
        // The target may have been destroyed during the wait, so the reference is tested again.
        if (!target) co_return;
        r += Step(duration);
        target->SetLocalPosition(startPos + (endPos - startPos) * Progress(r));
    }
    if (DisableOnFinish && target) target->gameObject()->SetActive(false);
}

engine::Routine IndicatorPanel::CoScaleTransition(engine::Ref<Transform> target, Vector3 startSize, Vector3 endSize,
                                                  float duration, bool DisableOnFinish) {
    if (!target) co_return;
    target->SetLocalScale(startSize);
    float r = 0.0f;
    while (target && !(target->localScale() == endSize)) {
        co_await engine::NextFrame();
        if (!target) co_return;
        r += Step(duration);
        target->SetLocalScale(startSize + (endSize - startSize) * Progress(r));
    }
    if (DisableOnFinish && target) target->gameObject()->SetActive(false);
}

engine::Routine IndicatorPanel::CoRotateTransition(engine::Ref<Transform> target, Quaternion startRotation,
                                                   Quaternion endRotation, float duration, bool DisableOnFinish) {
    if (!target) co_return;
    target->SetLocalRotation(startRotation);
    float r = 0.0f;
    while (target && !(target->localRotation() == endRotation)) {
        co_await engine::NextFrame();
        if (!target) co_return;
        r += Step(duration);
        target->SetLocalRotation(Quaternion::Slerp(startRotation, endRotation, Progress(r)));
    }
    if (DisableOnFinish && target) target->gameObject()->SetActive(false);
}

engine::Routine IndicatorPanel::CoFadeTransition(engine::Ref<Transform> target, int targetAlpha, float duration,
                                                 bool DisableOnFinish) {
    if (!target) co_return;
    const float to = static_cast<float>(targetAlpha);
    for (engine::Graphic* g : target->gameObject()->GetComponentsInChildren<engine::Graphic>(true)) {
        // The zero-length fade jumps to the opposite alpha first: a fade to 1 starts from 0, and a
        // fade to 0 starts from 1.
        g->CrossFadeAlpha(to < 1.0f ? 1.0f : 0.0f, 0.0f, false);
        g->CrossFadeAlpha(to, duration, false);
    }
    // The graphics carry out the fade themselves; the routine just waits equally long before it
    // may hide the part.
    co_await engine::WaitForSeconds(duration);
    if (DisableOnFinish && target) target->gameObject()->SetActive(false);
}

// ---- IndicatorTarget ----

void IndicatorTarget::Awake() { mViewer = engine::FindObjectOfType<IndicatorViewer>(); }

// Called after the first setup and on later enables, so it looks for an entry first; a duplicate
// would be updated twice per pass.
void IndicatorTarget::List() {
    auto& list = IndicatorViewer::Targets();
    if (std::find(list.begin(), list.end(), engine::Ref<IndicatorTarget>(this)) == list.end()) list.emplace_back(this);
}

void IndicatorTarget::Unlist() { std::erase(IndicatorViewer::Targets(), engine::Ref<IndicatorTarget>(this)); }

// Returns null while there is no marker or when the panel lacks that part, which the toggles treat
// as nothing to do.
Transform* IndicatorTarget::Part(bool onScreenPart) const {
    const IndicatorPanel* p = mPanel.Get();
    if (p == nullptr) return nullptr;
    GameObject* go = onScreenPart ? p->onScreen.Get() : p->offScreen.Get();
    return go ? go->transform() : nullptr;
}

// The order matters: the panel has to be stored before Part can find anything to offset or toggle.
// With no viewer or no template it logs an error and returns before a marker is created or the
// target is listed.
void IndicatorTarget::InitializeIndicator() {
    IndicatorViewer* viewer = mViewer.Get();
    if (viewer == nullptr) {
        engine::Debug::LogError("IndicatorTarget " + gameObject()->name() + ": no IndicatorViewer in the scene");
        return;
    }
    GameObject* tmpl = customIndicatorPanel ? customIndicatorPanel.Get() : viewer->defaultIndicatorPanel.Get();
    if (tmpl == nullptr) {
        engine::Debug::LogError("IndicatorTarget " + gameObject()->name() + ": no indicator template");
        return;
    }
    GameObject* marker = engine::Instantiate(tmpl, Vector3::Zero(), Quaternion::Identity(), nullptr);
    marker->SetName(gameObject()->name() + "indicator");
    // Active at once, not at the first late update: the parts' transitions below run as routines on
    // the marker, and an inactive copy of an inactive template could start none (a part to hide would
    // stay shown).
    marker->SetActive(true);
    if (GameObject* canvas = viewer->IndicatorCanvas()) marker->transform()->SetParent(canvas->transform(), true);
    mPanel = marker->GetComponent<IndicatorPanel>();
    if (Transform* on = Part(true))
        on->SetLocalPosition(on->localPosition() + Vector3(onScreenOffset.x, onScreenOffset.y, 0.0f));
    List();
    Camera* cam = viewer->viewerCamera.Get();
    // A missing camera counts as off screen. Running both toggles brings the parts in line with
    // their flags; UpdateIndicator acts on a flag that differs, so it would not correct a part
    // left in the template's state.
    const bool onScreen = cam != nullptr && OnScreen(cam->WorldToScreenPoint(transform()->position()), cam);
    ToggleOnScreen(onScreen);
    ToggleOffScreen(!onScreen);
}

void IndicatorTarget::OnEnable() {
    // Without a marker there is nothing to show yet, and InitializeIndicator lists the target
    // itself. Later enables list it again and bring the marker back.
    if (IndicatorPanel* p = mPanel.Get()) {
        List();
        p->gameObject()->SetActive(true);
    }
}

void IndicatorTarget::OnDisable() {
    Unlist();
    if (IndicatorPanel* p = mPanel.Get()) p->gameObject()->SetActive(false);
}

void IndicatorTarget::LateUpdate() {
    // Applies the shared tracking switch each frame, because the viewer's loop leaves targets
    // untouched while tracking is off and so could not hide the marker.
    if (IndicatorPanel* p = mPanel.Get()) p->gameObject()->SetActive(IndicatorViewer::IsTracking());
}

void IndicatorTarget::OnDestroy() {
    Unlist();
    DestroyIndicator();
}

// The marker is parented to the viewer's canvas, not to the target, so it would outlive the target
// if it were not destroyed here. Destroying the camera component makes its OnDestroy give the
// render texture back.
void IndicatorTarget::DestroyIndicator() {
    if (IndicatorPanel* p = mPanel.Get()) engine::Object::Destroy(p->gameObject());
    if (GameObject* go = gameObjectOrNull())
        if (auto* cam = go->GetComponent<IndicatorTargetCamera>()) engine::Object::Destroy(cam);
}

bool IndicatorTarget::OnScreen(const Vector3& pos, const Camera* camera) const {
    const IndicatorViewer* viewer = mViewer.Get();
    if (viewer == nullptr || camera == nullptr) return false;
    // The fraction e sets the margins on both sides: with W = 1000 and e = 0.9, x must lie
    // strictly between 100 and 900. At 0.5 or less the range is empty and no target is on screen.
    // The depth test is needed because points behind the camera can also project inside these
    // bounds.
    const float e = viewer->targetEdgeDistance;
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    return W * (1.0f - e) < pos.x && pos.x < W * e && H * (1.0f - e) < pos.y && pos.y < H * e &&
           camera->nearClipPlane() < pos.z && pos.z < camera->farClipPlane();
}

// The limit itself still passes: with a disableDistance of 50, a target at 50 stays shown and one
// at 50.5 is hidden.
bool IndicatorTarget::CheckDisableOnDistance(float distance) const {
    const IndicatorViewer* v = mViewer.Get();
    return v != nullptr && v->disableOnDistance && v->disableDistance < distance;
}

float IndicatorTarget::GetDistance(const Vector3& PosA, const Vector3& PosB) { return Vector3::Distance(PosA, PosB); }

// Switches off the part that does not apply, then shows, hides or moves the other. The toggles are
// guarded by the enabled flags, so a transition starts when the state changes and is not restarted
// on each pass. A force flag on the target overrides the shared switch for its side.
void IndicatorTarget::UpdateIndicator() {
    IndicatorViewer* viewer = mViewer.Get();
    IndicatorPanel* panel = mPanel.Get();
    if (viewer == nullptr || panel == nullptr) return;
    Camera* cam = viewer->viewerCamera.Get();
    if (cam == nullptr) return;
    const Vector3 p = cam->WorldToScreenPoint(transform()->position());
    const GameObject* from = viewer->viewerObject ? viewer->viewerObject.Get() : viewer->gameObject();
    if (OnScreen(p, cam)) {
        if (mIsOffScreenEnabled) ToggleOffScreen(false);
        if ((forceOnScreen || IndicatorViewer::TrackOnScreen()) && panel->onScreen) {
            mIsVisable = true;
            const float d = GetDistance(transform()->position(), from->transform()->position());
            // Stored before the distance limit can end the pass, so the distance stays current
            // even for a target too far away to show.
            mDistanceFromViewer = d;
            if (CheckDisableOnDistance(d)) {
                if (mIsOnScreenEnabled) ToggleOnScreen(false);
                return;
            }
            if (!mIsOnScreenEnabled) ToggleOnScreen(true);
            panel->transform()->SetPosition(p);
            if (viewer->autoScale) UpdateScale(d);
        } else if (mIsOnScreenEnabled) {
            ToggleOnScreen(false);
        }
        return;
    }
    mIsVisable = false;
    if (mIsOnScreenEnabled) ToggleOnScreen(false);
    if ((forceOffScreen || IndicatorViewer::TrackOffScreen()) && panel->offScreen) {
        const float d = GetDistance(transform()->position(), from->transform()->position());
        mDistanceFromViewer = d;
        if (CheckDisableOnDistance(d)) {
            if (mIsOffScreenEnabled) ToggleOffScreen(false);
            return;
        }
        if (!mIsOffScreenEnabled) ToggleOffScreen(true);
        UpdateOffScreen(p);
        if (viewer->autoScale) UpdateScale(d);
    } else if (mIsOffScreenEnabled) {
        ToggleOffScreen(false);
    }
}

void IndicatorTarget::UpdateOffScreen(const Vector3& p) {
    IndicatorViewer* viewer = mViewer.Get();
    IndicatorPanel* panel = mPanel.Get();
    if (viewer == nullptr || panel == nullptr) return;
    // c is the screen centre and b the half size of the rectangle the markers move along. On a
    // 1000 by 800 screen with an edge distance of 0.9, c is (500, 400) and b is (450, 360).
    const Vector2 c(static_cast<float>(engine::Screen::width()) / 2.0f, static_cast<float>(engine::Screen::height()) / 2.0f);
    const Vector2 b = c * viewer->indicatorEdgeDistance;
    Vector2 v(p.x - c.x, p.y - c.y);
    if (p.z < 0.0f) v = v * -1.0f;  // behind the camera: the opposite edge
    // Taking off a quarter turn makes straight up the zero angle, so an unrotated marker points
    // up. After that, s is the horizontal and k the vertical component of the direction, and k / s
    // is the slope of the line from the centre.
    const float a = std::atan2(v.y, v.x) - engine::Maths::PI / 2.0f;
    const float s = -std::sin(a);
    const float k = std::cos(a);
    float x = 0.0f, y = 0.0f;
    if (std::fabs(s) < 1e-6f) {
        // Straight up or down: the slope is infinite.
        x = 0.0f;
        y = k > 0.0f ? b.y : -b.y;
    } else {
        const float m = k / s;
        if (m == 0.0f) {
            // Straight left or right.
            x = s > 0.0f ? b.x : -b.x;
            y = 0.0f;
        } else {
            // Tries the top or bottom edge first, then pulls the point back to a side edge if it
            // went too far. With b = (450, 360), c = (500, 400) and a rising slope of 0.1, x is
            // 3600, beyond 450, so it becomes (450, 45) and the marker lands at (950, 445).
            if (k > 0.0f) {
                x = b.y / m;
                y = b.y;
            } else {
                x = -b.y / m;
                y = -b.y;
            }
            if (x > b.x) {
                x = b.x;
                y = b.x * m;
            } else if (x < -b.x) {
                x = -b.x;
                y = -b.x * m;
            }
        }
    }
    panel->transform()->SetPosition(Vector3(c.x + x, c.y + y, p.z));
    // The turn goes on the part rather than the panel, and a is converted because Euler takes
    // degrees.
    if (Transform* off = Part(false))
        off->SetRotation(viewer->offScreenRotates ? Quaternion::Euler(0.0f, 0.0f, a * engine::Maths::Rad2Deg)
                                                  : Quaternion::Identity());
}

void IndicatorTarget::UpdateScale(float distance) {
    IndicatorViewer* viewer = mViewer.Get();
    IndicatorPanel* panel = mPanel.Get();
    if (viewer == nullptr || panel == nullptr) return;
    // Nearer targets get larger markers: a scalingFactor of 10 gives 0.5 at distance 20 and 1 at
    // distance 10. Distance zero takes the maximum instead of dividing.
    const float f = distance > 0.0f ? viewer->scalingFactor / distance : viewer->maxScaleSize;
    Vector3 scale(f, f, 0.0f);
    if (f <= viewer->minScaleSize)
        scale = Vector3(viewer->minScaleSize, viewer->minScaleSize, 0.0f);
    else if (f >= viewer->maxScaleSize)
        scale = Vector3(viewer->maxScaleSize, viewer->maxScaleSize, 0.0f);
    // The scale goes on the panel, so it combines with a scale transition on a part instead of
    // overwriting it.
    panel->transform()->SetLocalScale(scale);
}

void IndicatorTarget::ToggleOnScreen(bool enable) {
    // Recorded even if the viewer, panel or part is missing, so UpdateIndicator does not request
    // the same change again on the next pass.
    mIsOnScreenEnabled = enable;
    IndicatorViewer* viewer = mViewer.Get();
    IndicatorPanel* panel = mPanel.Get();
    Transform* part = Part(true);
    if (viewer == nullptr || panel == nullptr || part == nullptr) return;
    using T = IndicatorViewer::Transitions;
    const float dur = viewer->oransitionDuration;
    const Vector3 offset(onScreenOffset.x, onScreenOffset.y, 0.0f);
    const T tr = enable ? viewer->onScreenEnableTransition : viewer->onScreenDisableTransition;
    // A part must be active to be seen moving in. One being hidden stays active until its
    // transition ends, which is why !enable is passed as DisableOnFinish.
    if (enable) part->gameObject()->SetActive(true);
    switch (tr) {
        case T::None:
            if (!enable) part->gameObject()->SetActive(false);
            break;
        case T::Slide:
            // Enters from twice the offset and leaves the same way: an offset of (0, 30) moves y
            // from 60 to 30 when shown and from 30 to 60 when hidden.
            panel->SlideTransition(part, enable ? offset * 2.0f : offset, enable ? offset : offset * 2.0f, dur, !enable);
            break;
        case T::Fade: panel->FadeTransition(part, enable ? 1 : 0, dur, !enable); break;
        case T::Rotate:
            // Showing turns from 90 to 0 and hiding from 0 to -90, so both go the same way round;
            // RotateReverse swaps the signs.
            panel->RotateTransition(part, enable ? Quaternion::Euler(0, 0, 90) : Quaternion::Identity(),
                                    enable ? Quaternion::Identity() : Quaternion::Euler(0, 0, -90), dur, !enable);
            break;
        case T::RotateReverse:
            panel->RotateTransition(part, enable ? Quaternion::Euler(0, 0, -90) : Quaternion::Identity(),
                                    enable ? Quaternion::Identity() : Quaternion::Euler(0, 0, 90), dur, !enable);
            break;
        case T::Scale:
            panel->ScaleTransition(part, enable ? Vector2(0, 0) : Vector2(1, 1),
                                   enable ? Vector3(1, 1, 1) : Vector3(0, 0, 0), dur, !enable);
            break;
    }
}

void IndicatorTarget::ToggleOffScreen(bool enable) {
    mIsOffScreenEnabled = enable;
    IndicatorViewer* viewer = mViewer.Get();
    IndicatorPanel* panel = mPanel.Get();
    Transform* part = Part(false);
    if (viewer == nullptr || panel == nullptr || part == nullptr) return;
    using T = IndicatorViewer::Transitions;
    const float dur = viewer->oransitionDuration;
    const T tr = enable ? viewer->offScreenEnableTransition : viewer->offScreenDisableTransition;
    if (enable) part->gameObject()->SetActive(true);
    switch (tr) {
        case T::None:
            if (!enable) part->gameObject()->SetActive(false);
            break;
        case T::Slide:
            // The edge part rests at the panel's origin, and slides in from and out to a fixed 50
            // units above it.
            panel->SlideTransition(part, enable ? Vector3(0, 50, 0) : Vector3::Zero(),
                                   enable ? Vector3::Zero() : Vector3(0, 50, 0), dur, !enable);
            break;
        case T::Fade: panel->FadeTransition(part, enable ? 1 : 0, dur, !enable); break;
        case T::Rotate:
        case T::RotateReverse:
            // No turn for the edge marker; a disabled one stays shown.
            break;
        case T::Scale:
            panel->ScaleTransition(part, enable ? Vector2(0, 0) : Vector2(1, 1),
                                   enable ? Vector3(1, 1, 1) : Vector3(0, 0, 0), dur, !enable);
            break;
    }
}

// ---- IndicatorDistanceTracker ----

void IndicatorDistanceTracker::Awake() { mTarget = GetComponent<IndicatorTarget>(); }

// A routine, because the target may not have built its panel yet. It ends if the target is gone,
// so after the loop both the target and its panel can be used.
engine::Routine IndicatorDistanceTracker::Build() {
    while (!mTarget || !mTarget->indicatorPanel()) {
        if (!mTarget) co_return;
        co_await engine::NextFrame();
    }
    mPanel = mTarget->indicatorPanel();
    IndicatorPanel* panel = mPanel.Get();
    Transform* parent = panel->transform();
    // A first choice of parent, with the panel itself as the fallback; LateUpdate moves the label
    // once visibility is known.
    if (mTarget->IsVisable() && panel->onScreen)
        parent = panel->onScreen->transform();
    else if (panel->offScreen)
        parent = panel->offScreen->transform();
    engine::RectTransform* rt = engine::CreateUIObject("DistanceTrackerIndicator", parent);
    rt->gameObject()->SetLayer(kIndicatorLayer);
    rt->SetLocalPosition(Vector3(onScreenPosOffset.x, onScreenPosOffset.y, 0.0f));
    rt->SetLocalScale(Vector3::One());
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    text->SetFontSize(fontSize);
    text->SetFont(customFont ? customFont.Get() : engine::Font::GetDefault());
    rt->gameObject()->AddComponent<engine::Shadow>();
    mDistanceIndicator = rt->gameObject();
    mDistanceText = text;
    mIsOnScreen = mTarget->IsVisable();
}

void IndicatorDistanceTracker::OnEnable() {
    if (GameObject* go = mDistanceIndicator.Get()) go->SetActive(true);
}

void IndicatorDistanceTracker::OnDisable() {
    if (GameObject* go = mDistanceIndicator.Get()) go->SetActive(false);
}

void IndicatorDistanceTracker::LateUpdate() {
    if (!showOnScreen && !showOffScreen) return;
    IndicatorTarget* target = mTarget.Get();
    IndicatorPanel* panel = mPanel.Get();
    GameObject* label = mDistanceIndicator.Get();
    engine::Text* text = mDistanceText.Get();
    if (target == nullptr || panel == nullptr || label == nullptr || text == nullptr) return;
    // Placed after every frame, not only when the visibility flips: the label is built before the
    // viewer's first pass has told whether the target is in view, and would otherwise stay under the
    // hidden part (or at the other part's offset) until the target left and came back.
    if (target->IsVisable() && panel->onScreen) {
        mIsOnScreen = true;
        label->transform()->SetParent(panel->onScreen->transform(), false);
        label->transform()->SetLocalPosition(Vector3(onScreenPosOffset.x, onScreenPosOffset.y, 0.0f));
        label->SetActive(showOnScreen);
    } else if (!target->IsVisable() && panel->offScreen) {
        mIsOnScreen = false;
        label->transform()->SetParent(panel->offScreen->transform(), false);
        label->transform()->SetLocalPosition(Vector3(offScreenPosOffset.x, offScreenPosOffset.y, 0.0f));
        label->SetActive(showOffScreen);
    }
    static const char* kFormats[] = {"F0", "F1", "F2", "F3", "F4"};
    // Keeps the index within the five formats, so a value of 7 acts as 4. With 1, a distance of
    // 12.5 reads as 12.5 followed by the suffix.
    const int decimals = std::clamp(static_cast<int>(decimalPoint), 0, 4);
    text->SetText(engine::Format(target->DistanceFromViewer(), kFormats[decimals]) + distanceSuffix);
    label->transform()->SetLocalScale(Vector3::One());
    // Resets the world rotation, so the text stays upright while the off-screen part turns toward
    // the target.
    label->transform()->SetRotation(Quaternion::Identity());
}

// ---- IndicatorTargetCamera ----

void IndicatorTargetCamera::Awake() { mTarget = GetComponent<IndicatorTarget>(); }

// Waits for the panel like the distance tracker, then sets up a camera under the target and an
// image under the marker, linked by one render texture.
engine::Routine IndicatorTargetCamera::Build() {
    while (!mTarget || !mTarget->indicatorPanel()) {
        if (!mTarget) co_return;
        co_await engine::NextFrame();
    }
    mPanel = mTarget->indicatorPanel();
    GameObject* camGo = GameObject::Create("Indicator_TargetCam", transform());
    camGo->transform()->SetPosition(transform()->position() + cameraPositionOffset);
    camGo->transform()->SetRotation(transform()->rotation() * Quaternion::Euler(cameraRotationOffset));
    auto* cam = camGo->AddComponent<Camera>();
    // Held until OnDestroy, which finds it through the camera's target texture; giving the camera
    // another texture would lose the reference needed to release this one.
    auto* texture = engine::RenderTexture::GetTemporary(targetResolution, targetResolution, 24);
    if (texture != nullptr) texture->SetName("TargetCamRenderTexture");
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(cameraViewSize);
    cam->SetCullingMask(targetLayer);
    cam->SetFarClipPlane(static_cast<float>(cameraFarclipDistance));
    cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
    // A clear colour with zero alpha keeps the background around the target transparent in the
    // marker's image.
    cam->SetBackgroundColor(engine::Color(0, 0, 0, 0));
    cam->SetTargetTexture(texture);
    mTargetCamGO = camGo;
    Transform* parent = mPanel->offScreen ? mPanel->offScreen->transform() : mPanel->transform();
    engine::RectTransform* rt = engine::CreateUIObject("TargetCameraImage", parent);
    rt->gameObject()->SetLayer(kIndicatorLayer);
    auto* raw = rt->gameObject()->AddComponent<engine::RawImage>();
    raw->SetRaycastTarget(false);
    raw->SetTexture(texture);
    mTargetCameraIndicator = rt->gameObject();
}

// The camera is a child of the target, so a turning target would swing it around. Setting the
// world position again keeps the offset along the world axes: a target at (10, 0, 0) with offset
// (0, 5, 0) puts it at (10, 5, 0) at any rotation.
void IndicatorTargetCamera::Follow() {
    GameObject* camGo = mTargetCamGO.Get();
    if (camGo == nullptr) return;
    camGo->transform()->SetPosition(transform()->position() + cameraPositionOffset);
    camGo->transform()->SetRotation(transform()->rotation() * Quaternion::Euler(cameraRotationOffset));
}

void IndicatorTargetCamera::LateUpdate() {
    IndicatorTarget* target = mTarget.Get();
    IndicatorPanel* panel = mPanel.Get();
    GameObject* camGo = mTargetCamGO.Get();
    if (target == nullptr || panel == nullptr || camGo == nullptr) return;
    if (target->IsVisable() && panel->onScreen) {
        // The image fed by this camera normally sits under the off-screen part, so rendering is
        // paused while the target is in view.
        camGo->SetActive(false);
    } else if (!target->IsVisable() && panel->offScreen) {
        camGo->SetActive(true);
        Follow();
        if (GameObject* img = mTargetCameraIndicator.Get()) img->transform()->SetRotation(Quaternion::Identity());
    }
}

void IndicatorTargetCamera::OnEnable() {
    if (GameObject* go = mTargetCamGO.Get()) go->SetActive(true);
    if (GameObject* go = mTargetCameraIndicator.Get()) go->SetActive(true);
}

void IndicatorTargetCamera::OnDisable() {
    if (GameObject* go = mTargetCamGO.Get()) go->SetActive(false);
    if (GameObject* go = mTargetCameraIndicator.Get()) go->SetActive(false);
}

void IndicatorTargetCamera::OnDestroy() {
    // A temporary render texture has to be handed back explicitly. The checks cover a Build that
    // never got as far as creating the camera.
    if (Camera* cam = mTargetCamGO ? mTargetCamGO->GetComponent<Camera>() : nullptr)
        if (engine::RenderTexture* t = cam->targetTexture()) engine::RenderTexture::ReleaseTemporary(t);
}

// ---- IndicatorColor ----

void IndicatorColor::ChangeColor(engine::Color newColor, bool random, bool changeGO, bool changeChildren) {
    if (random) newColor = engine::Color(engine::Random::Value(), engine::Random::Value(), engine::Random::Value(), 1.0f);
    color = newColor;
    if (changeGO)
        if (auto* r = GetComponent<engine::Renderer>())
            if (engine::Material* m = r->material()) m->SetColor(newColor);
    if (changeChildren)
        for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
            if (engine::Material* m = r->material()) m->SetColor(newColor);
    // The marker is tinted whatever the two change flags say, in a routine because its panel may
    // not exist yet.
    if (GetComponent<IndicatorTarget>() != nullptr) StartCoroutine(TintMarker(newColor));
}

engine::Routine IndicatorColor::TintMarker(engine::Color c) {
    engine::Ref<IndicatorTarget> target = GetComponent<IndicatorTarget>();
    while (target && !target->indicatorPanel()) co_await engine::NextFrame();
    if (!target) co_return;
    // Inactive graphics are included, so the part that is hidden now has the colour when it is
    // next shown.
    for (engine::Graphic* g : target->indicatorPanel()->gameObject()->GetComponentsInChildren<engine::Graphic>(true))
        g->SetColor(c);
}

}  // namespace Utilities::Components
