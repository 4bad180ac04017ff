// Graphics and canvases keep the canvas they found until the scene's structure changes. These cases
// change the chain under them in every way a scene can and check that pointer hits follow.
#include <string>
#include <vector>

#include "UITestUtil.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// The name of the object the top-most hit at the point belongs to ("" for none).
std::string TopHit(EventSystem* es, const Vector2& at) {
    auto hits = es->RaycastAll(at);
    return hits.empty() ? std::string() : hits.front().gameObject.Get()->name();
}

TEST_F(UITest, GraphicsFollowTheirCanvasThroughReparentingDisablingAndDestroying) {
    CanvasScreen::SetSize(1000, 1000);
    Canvas* low = MakeCanvas(0, "Low");
    Canvas* high = MakeCanvas(5, "High");
    RectTransform* a = MakeRect("A", low->rectTransform(), Vector2(), Vector2(100, 100));
    RectTransform* b = MakeRect("B", low->rectTransform(), Vector2(), Vector2(100, 100));
    auto* imageA = a->GetComponent<Image>();
    const Vector2 centre(500, 500);
    EXPECT_EQ(imageA->canvas(), low);
    EXPECT_EQ(TopHit(es(), centre), "B");  // later in the hierarchy

    // Moved to the canvas that sorts higher: on top at once.
    a->SetParent(high->transform(), false);
    EXPECT_EQ(imageA->canvas(), high);
    EXPECT_EQ(TopHit(es(), centre), "A");

    // A nested canvas without its own sorting order sorts with its root, wherever that is.
    RectTransform* nestRt = MakeRect("Nest", low->rectTransform(), Vector2(), Vector2(300, 300), false);
    auto* nest = nestRt->gameObject()->AddComponent<Canvas>();
    b->SetParent(nestRt, false);
    EXPECT_EQ(b->GetComponent<Image>()->canvas(), nest);
    EXPECT_EQ(nest->effectiveSortingOrder(), 0);
    nestRt->SetParent(high->transform(), false);
    EXPECT_EQ(nest->effectiveSortingOrder(), 5);
    EXPECT_EQ(nest->rootCanvas(), high);
    EXPECT_EQ(TopHit(es(), centre), "B");  // now after A under the high canvas

    // Switched off, or gone: the graphic falls back to the canvas above.
    nest->SetEnabled(false);
    EXPECT_EQ(b->GetComponent<Image>()->canvas(), high);
    nest->SetEnabled(true);
    EXPECT_EQ(b->GetComponent<Image>()->canvas(), nest);
    Object::DestroyImmediate(nest);
    EXPECT_EQ(b->GetComponent<Image>()->canvas(), high);

    // Its whole canvas destroyed: no canvas, no hit, no stale pointer.
    Object::DestroyImmediate(high->gameObject());
    EXPECT_EQ(TopHit(es(), centre), "");
    EXPECT_EQ(MakeRect("C", low->rectTransform(), Vector2(), Vector2(50, 50))->GetComponent<Image>()->canvas(), low);
}

TEST_F(UITest, ACopyFindsItsOwnCanvas) {
    CanvasScreen::SetSize(1000, 1000);
    Canvas* first = MakeCanvas(0, "First");
    Canvas* second = MakeCanvas(1, "Second");
    RectTransform* a = MakeRect("A", first->rectTransform(), Vector2(), Vector2(100, 100));
    ASSERT_EQ(a->GetComponent<Image>()->canvas(), first);
    GameObject* copy = Instantiate(a->gameObject(), second->transform());
    EXPECT_EQ(copy->GetComponent<Image>()->canvas(), second);
}

TEST_F(UITest, ASceneLoadedAgainGetsItsNewCanvas) {
    CanvasScreen::SetSize(1000, 1000);
    std::vector<std::string> clicks;
    SceneManager::Register("Menu", [this, &clicks](Scene&) {
        RectTransform* root = MakeCanvas(0, "Menu")->rectTransform();
        AddButton(MakeRect("Play", root, Vector2(), Vector2(100, 100)), clicks, "play");
    });
    SceneManager::LoadSceneNow("Menu");
    Steps(1);
    es()->Click(Vector2(500, 500));
    SceneManager::LoadScene("Menu");
    Steps(1);
    es()->Click(Vector2(500, 500));
    EXPECT_EQ(clicks, (std::vector<std::string>{"play", "play"}));
    auto* image = GameObject::Find("Play")->GetComponent<Image>();
    EXPECT_EQ(image->canvas(), GameObject::Find("Menu")->GetComponent<Canvas>());
}

TEST_F(UITest, APressUnderAStillPointerReachesWhatAppearedBeneathIt) {
    CanvasScreen::SetSize(1000, 1000);
    RectTransform* root = MakeCanvas()->rectTransform();
    std::vector<std::string> clicks;
    std::vector<PointerSample> frame = {PointerSample{-1, Vector2(500, 500), false, InputButton::Left, Vector2()}};
    EventSystem::SetPointerSource([&frame](std::vector<PointerSample>& out) { out = frame; });
    // A press and release where the pointer stands, a frame each.
    auto press = [&] {
        frame[0].pressed = true;
        Steps(1);
        frame[0].pressed = false;
        Steps(1);
    };
    Steps(3);  // hovering over nothing

    // A button shows up under the pointer, which does not move; pressing there reaches it.
    RectTransform* late = MakeRect("Late", root, Vector2(), Vector2(100, 100));
    AddButton(late, clicks, "late");
    Steps(2);
    press();
    EXPECT_EQ(clicks, std::vector<std::string>{"late"});

    // Another graphic covers it, still without the pointer moving: the next press goes to the cover.
    RectTransform* cover = MakeRect("Cover", root, Vector2(), Vector2(200, 200));
    AddButton(cover, clicks, "cover");
    Steps(1);
    press();
    EXPECT_EQ(clicks, (std::vector<std::string>{"late", "cover"}));

    // The cover is destroyed while hovered: the press after it reaches the button again.
    Object::Destroy(cover->gameObject());
    Steps(1);
    press();
    EXPECT_EQ(clicks, (std::vector<std::string>{"late", "cover", "late"}));
}

}  // namespace

// A root canvas is fitted to the screen every frame; it only sets its rectangle again when that, the
// screen or the scale changed, and each of those brings the fit back.
TEST_F(UITest, RootCanvasesRefitAfterAnyChangeOfTheirRectangleOrTheScreen) {
    CanvasScreen::SetSize(1000, 800);
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = canvas->rectTransform();
    auto expectFit = [&](float w, float h, float scale, const char* after) {
        EXPECT_FLOAT_EQ(rt->rect().width, w / scale) << after;
        EXPECT_FLOAT_EQ(rt->rect().height, h / scale) << after;
        EXPECT_FLOAT_EQ(rt->localScale().x, scale) << after;
        ExpectVec(rt->position(), w / 2, h / 2);
    };
    Steps(1);
    expectFit(1000, 800, 1, "start");
    rt->SetSizeDelta(Vector2(10, 10));
    rt->SetAnchors(Vector2(0.2f, 0.2f), Vector2(0.8f, 0.8f));
    Steps(1);
    expectFit(1000, 800, 1, "rectangle changed");
    canvas->SetScaleFactor(2);
    Steps(1);
    expectFit(1000, 800, 2, "scale changed");
    float width = 1200;
    CanvasScreen::SetSizeProvider([&width] { return Vector2(width, 600); });
    Steps(1);
    expectFit(1200, 600, 2, "screen changed");
    width = 900;
    Steps(1);
    expectFit(900, 600, 2, "screen changed again");
    GameObject* holder = GameObject::Create("Holder");
    rt->SetParent(holder->transform(), true);
    Steps(1);
    holder->transform()->SetPosition(Vector3(70, 30, 0));
    Steps(1);
    expectFit(900, 600, 2, "parent moved");
}
