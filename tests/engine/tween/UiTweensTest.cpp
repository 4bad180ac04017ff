// Shortcuts on images, canvas groups and scroll views.
#include "TweenTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

class UiTweensTest : public TweenTest {};

TEST_F(UiTweensTest, ImageFillColourAndFade) {
    GameObject* go = GameObject::Create("bar");
    go->AddComponent<RectTransform>();
    auto* image = go->AddComponent<Image>();
    image->SetFillAmount(0.2f);
    image->SetColor(Color(1, 1, 1, 1));
    // Both tweens run on one image side by side, as they write different properties. Half way, the
    // fill is 0.4, between 0.2 and 0.6, and red has dropped from 1 to 0.5.
    TweenFillAmount(image, 0.6f, 0.5f)->SetEase(Ease::Linear);
    TweenColor(image, Color(0, 0, 0, 1), 0.5f)->SetEase(Ease::Linear);
    Engine::Step(0.25f);
    EXPECT_NEAR(image->fillAmount(), 0.4f, 1e-5f);
    EXPECT_NEAR(image->color().r, 0.5f, 1e-5f);
    Engine::Step(0.25f);
    EXPECT_EQ(image->fillAmount(), 0.6f);
    // The fade starts after the colour tween has ended and changes alpha alone, so the black it
    // left stays and the result is all zeros.
    TweenFade(image, 0.0f, 0.5f);
    Engine::Step(0.5f);
    EXPECT_EQ(image->color(), Color(0, 0, 0, 0));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(UiTweensTest, CanvasGroupFadeIsKilledWithItsObject) {
    GameObject* go = GameObject::Create("panel");
    auto* group = go->AddComponent<CanvasGroup>();
    bool done = false;
    TweenFade(group, 0.0f, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { done = true; });
    Engine::Step(0.5f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
    // The tween is registered under the component it fades, so that is the key to ask with, not
    // the game object.
    EXPECT_TRUE(Tweens::IsTweening(group));
    // Losing the target ends the tween without completing it. The 1.5 s that follow would have
    // been enough to finish the fade, yet the callback must stay silent and nothing may remain
    // active.
    Object::DestroyImmediate(go);
    Steps(3, 0.5f);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(UiTweensTest, ScrollViewGlidesToANormalisedPosition) {
    GameObject* view = GameObject::Create("view");
    auto* viewRect = view->AddComponent<RectTransform>();
    viewRect->SetSizeDelta(Vector2(100, 100));
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("content", viewRect);
    auto* contentRect = content->AddComponent<RectTransform>();
    // The content is 400 units taller than the view, which gives the normalised position a range
    // to move in. Both sizes and the content are set before the first position, since that is
    // relative to them.
    contentRect->SetSizeDelta(Vector2(100, 500));
    scroll->SetContent(contentRect);
    scroll->SetVerticalNormalizedPosition(1.0f);
    TweenVerticalNormalizedPos(scroll, 0.0f, 0.5f)->SetEase(Ease::OutCubic);
    Steps(30);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);
    EXPECT_EQ(Tweens::Kill(scroll), 0);  // finished and gone
}

TEST_F(UiTweensTest, MissingObjectsAreLogged) {
    LogCapture log;
    TweenFillAmount(nullptr, 1.0f, 0.1f);
    // The cast picks the canvas group version of the fade; a bare nullptr would fit the image
    // version just as well and not compile.
    TweenFade(static_cast<CanvasGroup*>(nullptr), 1.0f, 0.1f);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    // These frames run past the 0.1 s durations, so whatever the two calls started is also played
    // without an object.
    Steps(10);
}

}  // namespace
