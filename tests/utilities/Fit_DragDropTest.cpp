// Drag-and-drop of UI items: the item itself, a copy, a world item, and the off switch.
#include <gtest/gtest.h>

#include <memory>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "utilities/Common/CameraHelper.h"
#include "utilities/Components/UIDragableItem.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using namespace Utilities::Components;

namespace {

// Sets up what a drag needs: a camera, a controller on the root with a layer for dragged items,
// and a slot as the item's home. Tests call the handler's begin, drag and end events by hand, in
// that order.
class DragTest : public UtilitiesTest {
protected:
    void SetUp() override {
        // The base setup comes first, because everything below creates objects or changes engine
        // settings.
        UtilitiesTest::SetUp();
        engine::Screen::SetSize(1000, 1000);
        input = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetSource(input);
        GameObject* camGo = GameObject::Create("Camera");
        // The tag is how an item finds its camera: no test assigns renderCamera, yet it must equal
        // cam.
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition(Vector3(0, 0, -10));
        cam = camGo->AddComponent<engine::Camera>();
        cam->SetOrthographic(true);
        root = engine::CreateUIObject("Root");
        auto* controller = root->gameObject()->AddComponent<UIDragController>();
        container = engine::CreateUIObject("DragLayer", root);
        controller->dragContainer = container;
        slot = engine::CreateUIObject("Slot", root);
    }
    template <class T = UIDragableItem>
    T* MakeItem(bool dragOriginal) {
        // The scope lets dragOriginal and the size be set before the item starts up with them.
        engine::BuildScope build;
        RectTransform* rt = engine::CreateUIObject("Item", slot);
        rt->SetSizeDelta(Vector2(80, 40));
        // A home position other than zero, so returning to it differs from merely being reset.
        rt->SetLocalPosition(Vector3(5, 6, 0));
        T* item = rt->gameObject()->AddComponent<T>();
        item->dragOriginal = dragOriginal;
        return item;
    }
    void PointerAt(float x, float y) {
        // The move is queued for the next frame, so a step has to run before the pointer reads as
        // being there.
        input->MovePointer(engine::ScriptedInput::kNextFrame, Vector2(x, y));
        Steps(1);
    }
    Vector3 PointerWorld() const {
        Vector3 p = Utilities::Common::CameraHelper::MousePointToWorldPoint(cam);
        // Dragged objects stay in the plane z = 0, so the camera's depth is taken out before
        // comparing.
        p.z = 0;
        return p;
    }
    std::shared_ptr<engine::ScriptedInput> input;
    engine::Camera* cam = nullptr;
    RectTransform* root = nullptr;
    RectTransform* container = nullptr;
    RectTransform* slot = nullptr;
    // Stays empty in every test; the position of a drag comes from the scripted pointer, not from
    // the event.
    engine::PointerEventData e;
};

TEST_F(DragTest, OriginalFollowsPointerAndReturns) {
    UIDragableItem* item = MakeItem(true);
    UIDragHandler* h = item->GetDragHandler();
    EXPECT_TRUE(h->initialized());
    EXPECT_EQ(item->renderCamera.Get(), cam);
    PointerAt(600, 700);
    h->OnBeginDrag(e);
    // During the drag the item hangs under the drag layer and stops blocking raycasts, so the
    // pointer can reach what lies beneath it. The end of the drag must undo both and restore the
    // local position.
    EXPECT_EQ(item->transform()->parent(), container);
    EXPECT_TRUE(item->dragging);
    EXPECT_FALSE(item->GetCanvasGroup()->blocksRaycasts());
    h->OnDrag(e);
    EXPECT_EQ(item->transform()->position(), PointerWorld());
    h->OnEndDrag(e);
    EXPECT_EQ(item->transform()->parent(), slot);
    EXPECT_EQ(item->transform()->localPosition(), Vector3(5, 6, 0));
    EXPECT_FALSE(item->dragging);
    EXPECT_TRUE(item->GetCanvasGroup()->blocksRaycasts());
}

TEST_F(DragTest, CopyOfSameSizeIsDraggedAndHiddenOnRelease) {
    UIDragableItem* item = MakeItem(false);
    UIDragHandler* h = item->GetDragHandler();
    PointerAt(300, 200);
    h->OnBeginDrag(e);
    h->OnDrag(e);
    // Ask for this after OnBeginDrag: the handler then returns the copy, while the original stays
    // untouched in its slot.
    UIDragableItem* copy = h->GetDragableItem();
    ASSERT_NE(copy, item);
    EXPECT_EQ(static_cast<RectTransform*>(copy->transform())->sizeDelta(), Vector2(80, 40));
    EXPECT_EQ(copy->transform()->position(), PointerWorld());
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    EXPECT_EQ(item->transform()->parent(), slot);
    EXPECT_EQ(item->transform()->localPosition(), Vector3(5, 6, 0));
    h->OnEndDrag(e);
    // The copy is hidden, not destroyed, which is what makes the reuse below possible.
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    h->OnBeginDrag(e);
    EXPECT_EQ(h->GetDragableItem(), copy);  // reused for every later drag
}

TEST_F(DragTest, WorldItemHidesItsUiAndMovesTheSceneObject) {
    GameObject* tmpl = GameObject::CreateTemplate("Ghost");
    UIDragableWorldItem* item = nullptr;
    {
        engine::BuildScope build;
        item = MakeItem<UIDragableWorldItem>(true);
        // Set within the scope, like the other fields, so the item has its template when it starts
        // up.
        item->worldObjPrefab = tmpl;
    }
    UIDragHandler* h = item->GetDragHandler();
    EXPECT_TRUE(h->dontShowItem);
    PointerAt(100, 900);
    h->OnBeginDrag(e);
    // The UI item is hidden during the drag and the scene object made from the template takes its
    // place.
    EXPECT_FALSE(item->gameObject()->activeSelf());
    GameObject* ghost = item->GetWorldItem();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->activeSelf());
    // The pointer moves after the drag began, so the ghost can only match it if OnDrag moves it
    // too.
    PointerAt(200, 800);
    h->OnDrag(e);
    EXPECT_EQ(ghost->transform()->position(), PointerWorld());
    h->OnEndDrag(e);
    EXPECT_FALSE(ghost->activeSelf());
}

TEST_F(DragTest, DisabledDragIgnoresEventsAndMissingControllerIsLogged) {
    UIDragableItem* item = MakeItem(true);
    // Switched off after the item was built: the handler must consult the flag at each event, and
    // the item never leaves its slot.
    item->enableDrag = false;
    UIDragHandler* h = item->GetDragHandler();
    h->OnBeginDrag(e);
    h->OnDrag(e);
    EXPECT_EQ(item->transform()->parent(), slot);
    EXPECT_FALSE(item->dragging);

    engine::LogCapture logs;
    // Has no parent, so no controller can be found above it. The drag must then log an error and
    // not start, leaving dragging false.
    RectTransform* lone = engine::CreateUIObject("Lone");
    auto* loose = lone->gameObject()->AddComponent<UIDragableItem>();
    loose->GetDragHandler()->OnBeginDrag(e);
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "UIDragController"));
    EXPECT_FALSE(loose->dragging);
}

}  // namespace
