// Recycling lists: window and buffer sizes, ring assignment and placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScreen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "utilities/Components/OptimizedScrollView.h"

using engine::RectTransform;
using engine::Vector2;
using namespace Utilities::Components;

namespace {

// Checks list views that show many rows through a few reused entries. Build makes the scroll view,
// mask, content, bar and an entry template; a test adds a list component, sets its fields and
// starts it, either through Init or by letting it start with a step. Scrolling, by a direct call,
// the bar or swipes, then hands new indexes to the same entries. Entry i of the pool holds the row
// whose index modulo the pool size is i, which is why the expected index lists look rotated.
// CountingItem records how often an entry is refreshed.
class CountingItem : public OptimizedScrollItem {
public:
    CountingItem() = default;
    CountingItem(const CountingItem&) = default;
    int updates = 0;
    void UpdateContent(int pIndex) override {
        // The base runs first so that the entry still does its normal update; the counter only
        // adds to it.
        OptimizedScrollItem::UpdateContent(pIndex);
        ++updates;
    }
};

class RecycleTest : public UtilitiesTest {
protected:
    // maskLength is the window's size along the scrolling direction; the other side is 100. The
    // list component is left to the caller, because its type and fields differ between tests.
    void Build(float maskLength, bool horizontal, engine::Transform* parent = nullptr) {
        RectTransform* root = engine::CreateUIObject("Scroll", parent);
        root->SetSizeDelta(horizontal ? Vector2(maskLength, 100) : Vector2(100, maskLength));
        scroll = root->gameObject()->AddComponent<engine::ScrollRect>();
        RectTransform* viewport = engine::CreateUIObject("Viewport", root);
        // The viewport is as large as the scroll view, so the mask's length equals maskLength.
        viewport->SetSizeDelta(root->sizeDelta());
        viewport->gameObject()->AddComponent<engine::Image>();
        mask = viewport->gameObject()->AddComponent<engine::Mask>();
        content = engine::CreateUIObject("Content", viewport);
        scroll->SetViewport(viewport);
        scroll->SetContent(content);
        RectTransform* barRt = engine::CreateUIObject("Bar", root);
        bar = barRt->gameObject()->AddComponent<engine::Scrollbar>();
        if (horizontal)
            scroll->SetHorizontalScrollbar(bar);
        else
            scroll->SetVerticalScrollbar(bar);
        // The template sits under the viewport and not under the content, so counting the
        // content's children later gives list entries alone.
        RectTransform* tmplRt = engine::CreateUIObject("Entry", viewport);
        tmplRt->SetSizeDelta(Vector2(100, 90));
        tmpl = tmplRt->gameObject()->AddComponent<CountingItem>();
    }
    // Reads the indexes in pool order, not in row order, and stops early if the pool holds fewer
    // than n entries.
    std::vector<int> Indexes(std::vector<engine::Ref<OptimizedScrollItem>>& items, size_t n) {
        std::vector<int> out;
        for (size_t i = 0; i < n && i < items.size(); ++i) out.push_back(items[i]->mIndex);
        return out;
    }
    OptimizedVerticalScrollView* MakeVertical(int cells = 1, engine::Transform* parent = nullptr) {
        // With entries 90 high and a spacing of 10, one row takes 100 units, so the 450 window
        // spans 4.5 rows.
        Build(450, false, parent);
        auto* v = scroll->gameObject()->AddComponent<OptimizedVerticalScrollView>();
        v->scrollView = scroll;
        v->container = content;
        v->mask = mask;
        v->spacing = 10;
        v->totalCellOnRow = cells;
        return v;
    }
    engine::ScrollRect* scroll = nullptr;
    engine::Mask* mask = nullptr;
    RectTransform* content = nullptr;
    engine::Scrollbar* bar = nullptr;
    CountingItem* tmpl = nullptr;
};

TEST_F(RecycleTest, VerticalWindowBufferAndRing) {
    OptimizedVerticalScrollView* v = MakeVertical();
    v->Init(tmpl, 100, false);
    // 4.5 rows round up to 5, and two spare rows make a pool of 7.
    EXPECT_EQ(v->totalVisible(), 5);
    EXPECT_EQ(v->optimizedTotal(), 7);
    EXPECT_FALSE(tmpl->gameObject()->activeSelf());
    auto& items = v->GetListItem();
    EXPECT_EQ(Indexes(items, 7), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // 100 rows of 100 units give the content's height.
    EXPECT_EQ(content->sizeDelta(), Vector2(100, 10000));
    // The first row's centre at the content's top, the content's top at the mask's top.
    auto* e0 = static_cast<RectTransform*>(items[0]->transform());
    // The content reaches 5000 above its centre, and half an entry of 90 is 45, so the first row's
    // centre lies at 4955.
    EXPECT_EQ(e0->anchoredPosition(), Vector2(5, 4955));  // x: pitch / 2 - width / 2
    // The window's top is 225 above its centre and the content's top 5000 above its own, hence 225
    // - 5000 = -4775.
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, -4775));

    v->ScrollBarChanged(0.0f);  // the bottom
    // The last seven rows are 93 to 99. 98 = 14 x 7 goes to entry 0, and 93 = 13 x 7 + 2 goes to
    // entry 2.
    EXPECT_EQ(Indexes(items, 7), (std::vector<int>{98, 99, 93, 94, 95, 96, 97}));
    auto* e2 = static_cast<RectTransform*>(items[2]->transform());
    EXPECT_EQ(e2->anchoredPosition(), Vector2(5, 4955 - 9300));
    v->ScrollBarChanged(1.0f);
    EXPECT_EQ(Indexes(items, 7), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // Only the live entries exist, whatever the count.
    int live = 0;
    for (engine::Transform* c : content->children()) live += c->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(live, 7);
}

TEST_F(RecycleTest, ShortListAndUnchangedCount) {
    OptimizedVerticalScrollView* v = MakeVertical();
    v->Init(tmpl, 3, false);
    // The pool is capped at the number of rows, so 3 wins over 7 and no entry is left without a
    // row.
    EXPECT_EQ(v->optimizedTotal(), 3);
    v->ScrollBarChanged(0.0f);
    EXPECT_EQ(Indexes(v->GetListItem(), 3), (std::vector<int>{0, 1, 2}));
    // The counter is compared with its own earlier value, because building the list and moving the
    // bar have already refreshed the entry.
    const int before = static_cast<CountingItem*>(v->GetListItem()[0].Get())->updates;
    v->Init(3, false);  // same count, not forced: nothing
    EXPECT_EQ(static_cast<CountingItem*>(v->GetListItem()[0].Get())->updates, before);
    v->Init(3, true);
    // A forced Init refreshes the entry exactly once, even with an equal count.
    EXPECT_EQ(static_cast<CountingItem*>(v->GetListItem()[0].Get())->updates, before + 1);
}

TEST_F(RecycleTest, TwoCellsPerRowAndBufferDoesNotGrowOnRebuild) {
    OptimizedVerticalScrollView* v = MakeVertical(2);
    v->Init(tmpl, 100, false);
    // Five rows of two cells are visible, and the two spare rows count as four cells.
    EXPECT_EQ(v->totalVisible(), 10);
    EXPECT_EQ(v->totalBuffer(), 4);
    RectTransform* item = static_cast<RectTransform*>(v->GetListItem()[5]->transform());
    v->MoveItemByIndex(item, 5);  // row 2, column 1
    // x is one column of 110, less 100 for half the width of two cells, plus half a column, 55,
    // which makes 65. The 100 entries fill 50 rows, 5000 high, so y is 2500 - 45 - 2 x 100 = 2255.
    EXPECT_EQ(item->anchoredPosition(), Vector2(110 - 100 + 55, 2500 - 45 - 200));
    v->Init(50, true);
    v->Init(60, true);
    // The buffer is the same after two forced rebuilds with other counts, so it is worked out
    // afresh and not added to the previous one.
    EXPECT_EQ(v->totalBuffer(), 4);
    EXPECT_EQ(v->optimizedTotal(), 14);
}

TEST_F(RecycleTest, ScrollBarDrivesTheList) {
    OptimizedVerticalScrollView* v = MakeVertical();
    Steps(1);  // starts listening
    v->Init(tmpl, 100, false);
    // Going to 1 first makes the move to 0 a real change whatever value the bar began with.
    bar->SetValue(1.0f);
    bar->SetValue(0.0f);
    EXPECT_EQ(v->GetListItem()[2]->mIndex, 93);
    v->MoveToTargetIndex(500, false);  // clamped to the last entry
    // Offset min(99 x 100, 10000 - 450) = 9550; target 10000 x (0.5 - 0.5) - (5000 - 9550).
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 4550.0f);
    // Without limits the view does not pull the content back by itself, so the positions below
    // come from the glide alone.
    scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
    v->MoveToTargetIndex(0, true);  // glides back at 5000 units per second
    Steps(1, 0.5f);
    // Half a second at 5000 units per second covers 2500 of the 9550 units to go.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 4550.0f - 2500.0f);
    // The remaining 7050 units need 1.41 s; three steps give 1.5 s, so this also shows that the
    // glide stops on its target and does not run past it.
    Steps(3, 0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, -5000.0f);
}

// A user's swipes on the list: the content moves, its scroll bar follows and the entries are recycled.
TEST_F(RecycleTest, SwipingThroughTheListRecyclesTheEntries) {
    engine::CanvasScreen::SetSize(1000, 1000);
    RectTransform* canvas = engine::CreateUIObject("Canvas");
    canvas->gameObject()->AddComponent<engine::Canvas>();
    engine::EventSystem* es = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    OptimizedVerticalScrollView* v = MakeVertical(1, canvas);
    Steps(1);
    v->Init(tmpl, 100, false);
    auto& items = v->GetListItem();
    // The window's top edge is 225 above the view's centre; the content's top starts there.
    const auto visibleRowsAreShown = [&] {
        // Zero at the top of the list, growing as the content moves up.
        const float scrolled = content->anchoredPosition().y + 4775.0f;
        // The clamp covers a content pulled below its start, where the division would give a
        // negative row.
        const int first = std::max(0, static_cast<int>(scrolled / 100.0f));
        // 449 and not 450 leaves out a row that merely touches the lower edge: scrolled by 50, the
        // window ends at 500, where row 5 begins, and 499 / 100 still gives row 4.
        const int last = std::min(99, static_cast<int>((scrolled + 449.0f) / 100.0f));
        for (int row = first; row <= last; ++row) {
            bool shown = false;
            for (auto& item : items) shown = shown || (item->gameObject()->activeSelf() && item->mIndex == row);
            if (!shown) return testing::AssertionFailure() << "row " << row << " is not shown";
        }
        return testing::AssertionSuccess();
    };
    // Upward swipes of 700 px, started inside the view (its centre is at 500, 500).
    const auto swipeUp = [&](int frames) {
        // The view is 450 high around y 500, so it spans 275 to 725 and a press at 300 lands
        // inside it.
        es->PointerDown(Vector2(500, 300));
        for (int i = 1; i <= frames; ++i) {
            // The moves are spread evenly over the frames, with a step after each, so that the
            // content is dragged along bit by bit instead of in one jump.
            es->PointerMove(Vector2(500, 300.0f + 700.0f * static_cast<float>(i) / static_cast<float>(frames)));
            Steps(1);
        }
        es->PointerUp(Vector2(500, 1000));
        Steps(1);
    };
    for (int s = 0; s < 5; ++s) swipeUp(7);
    Steps(40);  // the fling runs out
    // Five swipes add up to 3500 px. The bound is lower, since the exact distance is not what is
    // tested.
    EXPECT_GT(content->anchoredPosition().y, -4775.0f + 3000.0f);
    EXPECT_TRUE(visibleRowsAreShown());
    // Twelve more swipes bring the total to 11900 px of dragging, well beyond the 9550 there are
    // to scroll.
    for (int s = 0; s < 12; ++s) swipeUp(7);  // past the end; the view pulls back to it
    Steps(40);
    // 9550 is the content's 10000 less the window's 450.
    EXPECT_NEAR(content->anchoredPosition().y, -4775.0f + 9550.0f, 0.5f);
    EXPECT_TRUE(visibleRowsAreShown());
    // The same assignment as a direct jump to the bottom gives, so the result does not depend on
    // the path taken.
    EXPECT_EQ(Indexes(items, 7), (std::vector<int>{98, 99, 93, 94, 95, 96, 97}));
    int live = 0;
    for (engine::Transform* c : content->children()) live += c->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(live, 7);
}

TEST_F(RecycleTest, TwoDirectionViewBuildsAtStartAndIgnoresListStart) {
    Build(300, true);
    OptimizedScrollView* v = nullptr;
    {
        // The scope holds back waking until it closes, so the component starts with all its fields
        // set.
        engine::BuildScope build;
        v = scroll->gameObject()->AddComponent<OptimizedScrollView>();
        v->scrollView = scroll;
        v->container = content;
        v->mask = mask;
        v->prefab = tmpl;
        v->total = 20;
        v->Direction = ScrollDirection::Horizontal;
    }
    Steps(1);
    // 300 / 100 gives three visible entries, and two spare ones make five.
    EXPECT_EQ(v->totalVisible(), 3);
    EXPECT_EQ(v->optimizedTotal(), 5);
    auto& items = v->GetListItem();
    EXPECT_EQ(Indexes(items, 5), (std::vector<int>{0, 1, 2, 3, 4}));
    v->ScrollBarChanged(1.0f);  // the end: start 20 - 3 - 2 = 15
    EXPECT_EQ(Indexes(items, 5), (std::vector<int>{15, 16, 17, 18, 19}));
    v->ScrollBarChanged(0.0f);  // exactly the list's start: ignored
    EXPECT_EQ(Indexes(items, 5), (std::vector<int>{15, 16, 17, 18, 19}));
    // Entry 1 holds row 16. The content is 20 x 100 wide, so its left edge is at -1000; half an
    // entry and 16 entries further on is 650.
    EXPECT_EQ(static_cast<RectTransform*>(items[1]->transform())->anchoredPosition(),
              Vector2(-1000 + 50 + 16 * 100, 0));
}

TEST_F(RecycleTest, HorizontalViewBuildsOnceAndRebuildsWithoutPilingUp) {
    Build(300, true);
    OptimizedHorizontalScrollView* v = nullptr;
    {
        engine::BuildScope build;
        v = scroll->gameObject()->AddComponent<OptimizedHorizontalScrollView>();
        v->scrollView = scroll;
        v->container = content;
        v->mask = mask;
        v->prefab = static_cast<RectTransform*>(tmpl->transform());
        v->total = 10;
        v->spacing = 20;
    }
    Steps(1);
    EXPECT_EQ(v->totalVisible(), 3);  // ceil(300 / 120)
    EXPECT_EQ(v->optimizedTotal(), 5);
    v->ScrollBarChanged(1.0f);
    // The last five of ten rows start at 5, a multiple of the pool size, so the list looks
    // unrotated.
    EXPECT_EQ(Indexes(v->GetListItem(), 5), (std::vector<int>{5, 6, 7, 8, 9}));
    // Four rows are fewer than the five the window could use, so the pool shrinks to four.
    v->Initialize(4);
    Steps(1);
    EXPECT_EQ(v->GetListItem().size(), 4u);
    // The content holds the new entries alone; had the five old ones stayed, there would be nine.
    EXPECT_EQ(content->childCount(), 4);
}

}  // namespace
