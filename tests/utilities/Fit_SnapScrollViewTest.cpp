// Snapping scroll views: left-edge snap with drag reaction, vertical focus with index events.
#include <gtest/gtest.h>

#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "utilities/Components/SnapScrollView.h"
#include "tests/support/Numbered.h"

using engine::RectTransform;
using engine::ScrollRect;
using engine::Vector2;
using namespace Utilities::Components;

namespace {

class SnapTest : public UtilitiesTest {
protected:
    // A scroll view with a viewport of the given size and n entries of `entry` size laid out along
    // one axis from the content's origin.
    void Build(int n, Vector2 viewSize, Vector2 entry, bool horizontal) {
        RectTransform* root = engine::CreateUIObject("Scroll");
        root->SetSizeDelta(viewSize);
        scroll = root->gameObject()->AddComponent<ScrollRect>();
        scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
        scroll->SetInertia(false);
        RectTransform* viewport = engine::CreateUIObject("Viewport", root);
        viewport->SetSizeDelta(viewSize);
        content = engine::CreateUIObject("Content", viewport);
        content->SetSizeDelta(horizontal ? Vector2(entry.x * static_cast<float>(n), entry.y)
                                         : Vector2(entry.x, entry.y * static_cast<float>(n)));
        scroll->SetViewport(viewport);
        scroll->SetContent(content);
        for (int i = 0; i < n; ++i) {
            RectTransform* e = engine::CreateUIObject(Numbered("E", i), content);
            e->SetSizeDelta(entry);
            const float k = static_cast<float>(i);
            e->SetAnchoredPosition(horizontal ? Vector2(entry.x * (k + 0.5f), 0) : Vector2(0, -entry.y * k));
            items.push_back(e);
        }
    }
    void ContentX(float x) { content->SetAnchoredPosition(Vector2(x, content->anchoredPosition().y)); }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> items;
    engine::PointerEventData e;
};

class LeftSnapTest : public SnapTest {
protected:
    void SetUp() override {
        SnapTest::SetUp();
        Build(4, Vector2(200, 100), Vector2(100, 100), true);  // left edges 0, 100, 200, 300
        snap = scroll->gameObject()->AddComponent<LeftSnapScrollView>();
        snap->mScrollView = scroll;
        snap->Refresh();
        Steps(1);  // the range is measured 0.03 s later
    }
    // A slow drag from `from` to `to` (5 units in the last frame), then the release.
    void Drag(float from, float to) {
        ContentX(from);
        snap->OnBeginDrag(e);
        ContentX(to + 5);
        Steps(1);
        ContentX(to);
        Steps(1);
        snap->OnEndDrag(e);
    }
    LeftSnapScrollView* snap = nullptr;
};

TEST_F(LeftSnapTest, RangeAndStartAtFirstEntry) {
    EXPECT_EQ(snap->items().size(), 4u);
    EXPECT_FLOAT_EQ(snap->contentXMax(), 0.0f);
    EXPECT_FLOAT_EQ(snap->contentXMin(), -200.0f);  // -(400 - 200)
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);
}

TEST_F(LeftSnapTest, SlowShortReleaseSnapsToNearest) {
    Drag(-100, -140);
    EXPECT_EQ(snap->nearestIndex(), 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -100.0f);
}

TEST_F(LeftSnapTest, LongDragPastAlignmentGoesOneFurtherButNotPastTheEnds) {
    Drag(-40, -105);  // nearest 1 (-100), ended past it leftwards: entry 2
    EXPECT_EQ(snap->nearestIndex(), 2);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -200.0f);
    Drag(-160, -95);  // dragged right, past entry 1's alignment: entry 0
    EXPECT_EQ(snap->nearestIndex(), 0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);
}

TEST_F(LeftSnapTest, ElasticViewLeavesOutOfRangeTargetsAlone) {
    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    ContentX(-150);
    snap->MoveToItem(3);  // -300 lies outside [-200, 0]
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -150.0f);
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    snap->MoveToItem(3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -200.0f);  // clamped into the range
}

TEST_F(LeftSnapTest, EmptyContentSwitchesTheObjectOff) {
    for (RectTransform* i : items) i->gameObject()->SetActive(false);
    snap->Refresh();
    EXPECT_FALSE(snap->gameObject()->activeSelf());
}

TEST_F(SnapTest, LeftSnapContentNarrowerThanViewportClampsWithoutUndefinedBounds) {
    Build(1, Vector2(200, 100), Vector2(100, 100), true);  // one entry, 0 to 100, in a 200 wide view
    auto* snap = scroll->gameObject()->AddComponent<LeftSnapScrollView>();
    snap->mScrollView = scroll;
    snap->Refresh();
    Steps(1);
    EXPECT_FLOAT_EQ(snap->contentXMax(), 0.0f);
    EXPECT_FLOAT_EQ(snap->contentXMin(), 100.0f);  // -(100 - 200): above the maximum
    ContentX(-30);
    snap->MoveToItem(0);  // target 0 lies below the minimum
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 100.0f);
}

class VerticalSnapTest : public SnapTest {
protected:
    void SetUp() override {
        SnapTest::SetUp();
        Build(10, Vector2(200, 400), Vector2(200, 200), false);
        engine::GameObject* host = scroll->gameObject();
        host->SetActive(false);
        snap = host->AddComponent<VerticalSnapScrollView>();
        snap->m_ScrollView = scroll;
        for (RectTransform* i : items) snap->m_Items.emplace_back(i);
        snap->onIndexChanged = [this](int i) { changes.push_back(i); };
        point = engine::CreateUIObject("Point", scroll->transform());
        snap->m_PointToCheckDistanceToCenter = point;
        host->SetActive(true);
    }
    VerticalSnapScrollView* snap = nullptr;
    RectTransform* point = nullptr;
    std::vector<int> changes;
};

TEST_F(VerticalSnapTest, FocusChangesReportOnceAndSetTheReaction) {
    snap->SetFocusedIndex(3);
    snap->SetFocusedIndex(3);
    EXPECT_EQ(changes, std::vector<int>{3});
    EXPECT_FLOAT_EQ(snap->m_MinScrollReaction, 10.0f);  // 200 / 20
    EXPECT_EQ(snap->CurrentIndex(), 3);
    EXPECT_EQ(snap->TotalItems(), 10);
}

TEST_F(VerticalSnapTest, MoveToItemWaitsForValidation) {
    snap->MoveToItem(12, true);
    snap->MoveToItem(2, true);
    EXPECT_TRUE(changes.empty());
    Steps(1);
    EXPECT_EQ(changes, std::vector<int>{2});
    // Content 2000 high, viewport 400: y within [-800, 800]; entry 2 brings the content to 400.
    EXPECT_FLOAT_EQ(snap->contentYMin(), -800.0f);
    EXPECT_FLOAT_EQ(snap->contentYMax(), 800.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400.0f);
    snap->MoveToItem(9, true);  // 1800 is clamped to the range
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 800.0f);
}

TEST_F(VerticalSnapTest, DragFollowsTheNearestEntryToThePoint) {
    Steps(1);
    snap->OnBeginDrag(e);
    content->SetAnchoredPosition(Vector2(0, 600));  // entry 3 now at the point (y 0)
    snap->OnDrag(e);
    EXPECT_EQ(snap->CurrentIndex(), 3);
    EXPECT_TRUE(snap->IsDragging());
    snap->OnEndDrag(e);
    EXPECT_FALSE(snap->IsDragging());
}

TEST_F(VerticalSnapTest, SnapStepAfterAShorterListStaysWithinIt) {
    Steps(1);
    snap->MoveToItem(8, true);
    ASSERT_EQ(snap->CurrentIndex(), 8);
    Steps(1);
    // Three entries now, and no reference point to refocus by: the focus is left past the list.
    std::vector<engine::Ref<RectTransform>> three;
    three.reserve(3);
    for (int i = 0; i < 3; ++i) three.emplace_back(items[static_cast<size_t>(i)]);
    snap->m_PointToCheckDistanceToCenter = nullptr;
    snap->Init(std::move(three));
    const float y = content->anchoredPosition().y;
    content->SetAnchoredPosition(Vector2(0, y - 5));  // slow enough for the snap step
    Steps(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, y - 5);
}

TEST_F(SnapTest, VerticalContentShorterThanViewportLandsOnABound) {
    Build(2, Vector2(200, 400), Vector2(200, 100), false);  // content 200 high in a 400 high view
    auto* snap = scroll->gameObject()->AddComponent<VerticalSnapScrollView>();
    snap->m_ScrollView = scroll;
    for (RectTransform* i : items) snap->m_Items.emplace_back(i);
    Steps(1);
    EXPECT_FLOAT_EQ(snap->contentYMin(), 100.0f);  // -(200 - 100 - 200): above the maximum
    EXPECT_FLOAT_EQ(snap->contentYMax(), -100.0f);
    // The engine's clamp: below the minimum gives the minimum, anything else above the maximum the maximum.
    snap->MoveToItem(0, true);  // target 0
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100.0f);
    snap->MoveToItem(1, true);  // target 100
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, -100.0f);
}

}  // namespace
