#include <string>
#include <vector>

#include "UITestUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

using namespace engine;

namespace {
// Records every pointer event it gets, with the pointer position.
class Recorder : public ScriptBehaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> events;
    std::vector<Vector2> positions;
    std::vector<Vector2> deltas;
    void Note(const char* what, PointerEventData& d) {
        events.push_back(what);
        positions.push_back(d.position());
        deltas.push_back(d.delta());
    }
    void OnPointerDown(PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("click", d); }
    void OnPointerEnter(PointerEventData& d) override { Note("enter", d); }
    void OnPointerExit(PointerEventData& d) override { Note("exit", d); }
    void OnInitializePotentialDrag(PointerEventData& d) override { Note("init", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("begin", d); }
    void OnDrag(PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("end", d); }
};

// A button subclass that chains to the base handler and adds its own step, like a press-effect button.
class ShrinkButton : public Button {
public:
    std::vector<std::string>* log = nullptr;
    bool active = true;
    void OnPointerDown(PointerEventData& d) override {
        if (active) Button::OnPointerDown(d);
        log->push_back(IsPressed() ? "down:pressed" : "down:not-pressed");
        transform()->SetLocalScale(Vector3(0.95f, 0.95f, 1.0f));
    }
    void OnPointerUp(PointerEventData& d) override {
        Button::OnPointerUp(d);
        transform()->SetLocalScale(Vector3::One());
    }
    void OnPointerClick(PointerEventData& d) override {
        if (active) Button::OnPointerClick(d);
    }
};
}  // namespace

TEST_F(UITest, ClickReachesTheTopMostButton) {
    CanvasScreen::SetSize(1000, 1000);
    std::vector<std::string> clicks;
    Canvas* low = MakeCanvas(0, "Low");
    Canvas* high = MakeCanvas(5, "High");
    // Under one canvas, the later sibling is drawn over the earlier one.
    AddButton(MakeRect("Back", low->rectTransform(), Vector2(0, 0), Vector2(400, 400)), clicks, "back");
    AddButton(MakeRect("Front", low->rectTransform(), Vector2(100, 0), Vector2(200, 200)), clicks, "front");
    // A canvas with a higher order covers both, but only on its own rectangle.
    AddButton(MakeRect("Popup", high->rectTransform(), Vector2(-150, 0), Vector2(100, 100)), clicks, "popup");

    es()->Click(Vector2(600, 500));  // inside Back and Front
    es()->Click(Vector2(350, 500));  // inside Back and Popup
    es()->Click(Vector2(450, 650));  // Back only
    es()->Click(Vector2(50, 50));    // nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"front", "popup", "back"}));

    auto hits = es()->RaycastAll(Vector2(350, 500));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Popup");
    EXPECT_EQ(hits[1].gameObject->name(), "Back");
    EXPECT_EQ(hits[0].sortingOrder, 5);
}

TEST_F(UITest, BlockingGroupsMasksAndDisabledButtons) {
    CanvasScreen::SetSize(1000, 1000);
    std::vector<std::string> clicks;
    RectTransform* root = MakeCanvas()->rectTransform();
    AddButton(MakeRect("Under", root, Vector2(0, 0), Vector2(400, 400)), clicks, "under");
    RectTransform* over = MakeRect("Over", root, Vector2(0, 0), Vector2(200, 200));
    Button* overButton = AddButton(over, clicks, "over");
    auto* group = over->gameObject()->AddComponent<CanvasGroup>();

    // A group that does not block rays lets the click through to what lies under it.
    group->SetBlocksRaycasts(false);
    es()->Click(Vector2(500, 500));
    // A blocking but non-interactable group takes the click without a click event.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    es()->Click(Vector2(500, 500));
    EXPECT_FALSE(overButton->IsInteractable());
    group->SetInteractable(true);
    es()->Click(Vector2(500, 500));
    // A disabled button's image still blocks; nothing is clicked.
    overButton->SetEnabled(false);
    es()->Click(Vector2(500, 500));
    EXPECT_EQ(clicks, (std::vector<std::string>{"under", "over"}));

    // Children outside an enclosing mask are not hit there.
    RectTransform* viewport = MakeRect("Viewport", root, Vector2(300, 300), Vector2(100, 100));
    viewport->GetComponent<Image>()->SetRaycastTarget(false);
    viewport->gameObject()->AddComponent<RectMask2D>();
    AddButton(MakeRect("Item", viewport, Vector2(0, 60), Vector2(100, 100)), clicks, "item");
    es()->Click(Vector2(800, 880));  // item's upper part, outside the viewport
    es()->Click(Vector2(800, 830));  // inside both
    EXPECT_EQ(clicks.back(), "item");
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(UITest, SubclassChainsPointerHandlers) {
    CanvasScreen::SetSize(1000, 1000);
    std::vector<std::string> log;
    RectTransform* rt = MakeRect("B", MakeCanvas()->rectTransform(), Vector2(), Vector2(100, 100));
    auto* b = rt->gameObject()->AddComponent<ShrinkButton>();
    b->log = &log;
    b->SetTargetGraphic(rt->GetComponent<Image>());
    b->onClick().AddListener([&log] { log.push_back("click"); });

    es()->PointerDown(Vector2(500, 500));
    EXPECT_FLOAT_EQ(rt->localScale().x, 0.95f);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    // The pressed tint goes to the renderer, not to the colour field.
    Steps(10);
    EXPECT_NEAR(rt->GetComponent<CanvasRenderer>()->GetColor().r, b->colors().pressedColor.r, 1e-4f);
    EXPECT_EQ(rt->GetComponent<Image>()->color(), Color::White());
    es()->PointerUp(Vector2(500, 500));
    EXPECT_FLOAT_EQ(rt->localScale().x, 1.0f);

    b->active = false;
    es()->Click(Vector2(500, 500));
    EXPECT_EQ(log, (std::vector<std::string>{"down:pressed", "click", "down:not-pressed"}));
}

TEST_F(UITest, DragSendsBeginDragEndInOrderWithPositions) {
    CanvasScreen::SetSize(1000, 1000);
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* pad = MakeRect("Pad", root, Vector2(), Vector2(400, 400));
    auto* rec = pad->gameObject()->AddComponent<Recorder>();

    es()->PointerDown(Vector2(500, 500));
    es()->PointerMove(Vector2(505, 500));  // below the 10 px threshold: no drag yet
    es()->PointerMove(Vector2(530, 510));
    es()->PointerMove(Vector2(900, 900));  // leaves the pad; the drag goes on
    es()->PointerUp(Vector2(900, 900));

    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "init", "begin", "drag", "exit", "drag", "up",
                                                     "end"}));
    ExpectVec(rec->positions[3], 530, 510);  // begin at the move that crossed the threshold
    ExpectVec(rec->deltas[4], 25, 10);
    ExpectVec(rec->positions[6], 900, 900);
    ASSERT_NE(es()->GetPointerData(-1), nullptr);
    ExpectVec(es()->GetPointerData(-1)->pressPosition(), 500, 500);
    EXPECT_FALSE(es()->GetPointerData(-1)->dragging());
}

TEST_F(UITest, DragOffAButtonCancelsTheClickAndTouchesLeaveOnLift) {
    CanvasScreen::SetSize(1000, 1000);
    std::vector<std::string> clicks;
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* rt = MakeRect("B", root, Vector2(), Vector2(100, 100));
    AddButton(rt, clicks, "b");
    auto* rec = rt->gameObject()->AddComponent<Recorder>();

    es()->PointerDown(Vector2(500, 500), 0);
    es()->PointerMove(Vector2(800, 500), 0);
    es()->PointerUp(Vector2(800, 500), 0);
    EXPECT_TRUE(clicks.empty());
    // Press and release on the button with a touch: click, then the pointer leaves.
    rec->events.clear();
    es()->Click(Vector2(500, 500), 1);
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});
    EXPECT_EQ(rec->events.back(), "exit");
    EXPECT_FALSE(es()->IsPointerOverGameObject(1));
}

TEST_F(UITest, PointerSourcePumpDrivesEventsEachFrame) {
    CanvasScreen::SetSize(1000, 1000);
    std::vector<std::string> clicks;
    AddButton(MakeRect("B", MakeCanvas()->rectTransform(), Vector2(), Vector2(100, 100)), clicks, "b");
    std::vector<PointerSample> frame;
    EventSystem::SetPointerSource([&frame] { return frame; });
    frame = {PointerSample{0, Vector2(500, 500), true, InputButton::Left, Vector2()}};
    Steps(1);
    EXPECT_TRUE(clicks.empty());
    frame.clear();  // the touch is gone: released where it was
    Steps(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});
}

TEST_F(UITest, ThrowingListenerIsLoggedAndOthersStillRun) {
    CanvasScreen::SetSize(1000, 1000);
    RectTransform* rt = MakeRect("B", MakeCanvas()->rectTransform(), Vector2(), Vector2(100, 100));
    auto* b = rt->gameObject()->AddComponent<Button>();
    int ran = 0;
    b->onClick().AddListener([] { throw std::runtime_error("boom"); });
    b->onClick().AddListener([&ran] { ++ran; });
    LogCapture log;
    es()->Click(Vector2(500, 500));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
}
