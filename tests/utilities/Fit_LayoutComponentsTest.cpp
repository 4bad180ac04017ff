// Row layout, content sizing and the effect holder.
#include <gtest/gtest.h>

#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "utilities/Components/Alignment/HorizontalAlignmentUI.h"
#include "utilities/Components/ContentRectSizeFilter.h"
#include "utilities/Components/SimpleLeanFX.h"
#include "utilities/Common/TransformExtension.h"
#include "tests/support/Numbered.h"

using engine::RectTransform;
using engine::Vector2;
using Utilities::Components::ContentRectSizeFilter;
using Utilities::Components::HorizontalAlignmentUI;
using Utilities::Components::SimpleLeanFX;

namespace {

// Checks row layout, content sizing and a shared effect holder. MakeRow builds children under a
// root and keeps them in kids, and Positions reads them back for comparison after an Align or a
// tweened move. The content filter and effect tests use the same fixture only for its engine setup
// and build their own objects. Plain Align acts at once, while tweened moves and start-up
// alignment need steps.
class RowTest : public UtilitiesTest {
protected:
    HorizontalAlignmentUI* MakeRow(int n) {
        RectTransform* root = engine::CreateUIObject("Row");
        // Children are created before the layout component, so they are in place when it wakes.
        // Sibling order is also the expected row order.
        for (int i = 0; i < n; ++i) kids.push_back(engine::CreateUIObject(Numbered("C", i), root));
        return root->gameObject()->AddComponent<HorizontalAlignmentUI>();
    }
    // Reads every created child, including inactive ones, in creation order.
    std::vector<Vector2> Positions() const {
        std::vector<Vector2> out;
        for (RectTransform* k : kids) out.push_back(k->anchoredPosition());
        return out;
    }
    std::vector<RectTransform*> kids;
};

TEST_F(RowTest, AlignmentTypesPlaceTheRow) {
    using A = HorizontalAlignmentUI::Alignment;
    struct Case {
        A type;
        float y;
        std::vector<Vector2> expected;
    };
    // With distance 100, Left starts at 0, Right ends at 0 and Center spreads around 0. The y
    // offset differs by type: Left rises from 0 as index * 10, Center as (index + 1) * 10, and
    // Right counts back from the last child, giving -20, -10, 0.
    const Case cases[] = {
        {A::Left, 0, {{0, 0}, {100, 0}, {200, 0}}},
        {A::Right, 0, {{-200, 0}, {-100, 0}, {0, 0}}},
        {A::Center, 0, {{-100, 0}, {0, 0}, {100, 0}}},
        {A::Left, 10, {{0, 0}, {100, 10}, {200, 20}}},
        {A::Center, 10, {{-100, 10}, {0, 20}, {100, 30}}},
        {A::Right, 10, {{-200, -20}, {-100, -10}, {0, 0}}},
    };
    for (const Case& c : cases) {
        // Destroys the previous row, so kids is emptied as well; its old pointers would otherwise
        // be read by Positions.
        engine::Engine::Reset();
        kids.clear();
        HorizontalAlignmentUI* row = MakeRow(3);
        row->cellDistance = 100;
        row->yOffset = c.y;
        row->alignmentType = c.type;
        row->Align();
        EXPECT_EQ(Positions(), c.expected) << static_cast<int>(c.type) << " y " << c.y;
    }
}

TEST_F(RowTest, WidthLimitShrinksTheStepForGood) {
    HorizontalAlignmentUI* row = MakeRow(3);
    row->cellDistance = 100;
    // Three cells of 100 need 300, which is over the limit of 150, so the step becomes 150 / 3 =
    // 50. The new value is written back into cellDistance itself.
    row->maxContainerWidth = 150;
    row->Align();
    EXPECT_FLOAT_EQ(row->cellDistance, 50.0f);
    EXPECT_EQ(Positions(), (std::vector<Vector2>{{0, 0}, {50, 0}, {100, 0}}));
    // Starting again from 100, two cells would give 150 / 2 = 75. The original step is gone,
    // though, and 2 * 50 = 100 fits, so 50 stays. Set cellDistance again to widen the row.
    kids[2]->gameObject()->SetActive(false);
    row->Align();
    EXPECT_FLOAT_EQ(row->cellDistance, 50.0f);  // two children fit: stays shrunk
}

TEST_F(RowTest, InactiveChildLeavesNoGapAndComesBackInOrder) {
    HorizontalAlignmentUI* row = MakeRow(3);
    row->cellDistance = 100;
    row->Align();
    kids[1]->gameObject()->SetActive(false);
    row->Align();
    EXPECT_EQ(row->children().size(), 2u);
    // The third child takes the second slot, since slots are counted over active children only.
    EXPECT_EQ(kids[2]->anchoredPosition(), Vector2(100, 0));
    kids[1]->gameObject()->SetActive(true);
    row->Align();
    EXPECT_EQ(row->children().size(), 3u);
    // The child returns to its sibling position between the others; simply appending it to the
    // list would put it last.
    EXPECT_EQ(row->children()[1].Get(), kids[1]);
    EXPECT_EQ(Positions(), (std::vector<Vector2>{{0, 0}, {100, 0}, {200, 0}}));
}

TEST_F(RowTest, AutoAlignBeforeFirstFrame) {
    HorizontalAlignmentUI* row = nullptr;
    {
        // Delays the wake-up until the distance and the start flag are set; the first frame then
        // aligns the row without a call to Align.
        engine::BuildScope build;
        row = MakeRow(2);
        row->cellDistance = 40;
        row->autoWhenStart = true;
    }
    Steps(1);
    EXPECT_EQ(kids[1]->anchoredPosition(), Vector2(40, 0));
}

TEST_F(RowTest, MoveIsLinearAndFinishesAfterTweenTime) {
    HorizontalAlignmentUI* row = MakeRow(2);
    row->cellDistance = 100;
    row->tweenTime = 0.25f;
    int finished = 0;
    // The children start at 0, so the second one travels 100 in 0.25 s: 40 after 0.1 s and 80
    // after 0.2 s. At 0.3 s the time is past the end, so it stops at 100 and the callback runs
    // once.
    row->AlignByTweener([&finished]() { ++finished; });
    EXPECT_EQ(kids[1]->anchoredPosition(), Vector2(0, 0));  // the first step comes with the next frame
    Steps(1, 0.1f);
    EXPECT_NEAR(kids[1]->anchoredPosition().x, 40.0f, 1e-3f);
    Steps(1, 0.1f);
    EXPECT_NEAR(kids[1]->anchoredPosition().x, 80.0f, 1e-3f);
    EXPECT_EQ(finished, 0);
    Steps(1, 0.1f);
    EXPECT_NEAR(kids[1]->anchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_EQ(finished, 1);
}

TEST_F(RowTest, NewMoveStopsOldMoveButOldFinishStillRuns) {
    HorizontalAlignmentUI* row = MakeRow(2);
    row->cellDistance = 100;
    std::vector<std::string> calls;
    row->AlignByTweener([&calls]() { calls.push_back("first"); });
    // Leaves the first move under way, so the second call has something to interrupt.
    Steps(2, 0.1f);
    // The opposite direction makes a leftover first move visible, since it would pull the child
    // away from -100.
    row->cellDistance = -100;
    row->AlignByTweener([&calls]() { calls.push_back("second"); });
    Steps(8, 0.1f);
    // A caller waiting on the first move still gets its callback, and gets it before the second
    // one, so the finish callback does not prove that the row reached that move's target.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_NEAR(kids[1]->anchoredPosition().x, -100.0f, 1e-3f);
}

TEST_F(RowTest, ContentSizeFollowsChildrenFromOrigin) {
    RectTransform* content = engine::CreateUIObject("Content");
    auto* f = content->gameObject()->AddComponent<ContentRectSizeFilter>();
    f->m_Content = content;
    f->m_ContentSizeBonus = Vector2(10, 20);
    f->AutoSize();
    EXPECT_EQ(content->sizeDelta(), Vector2(10, 20));  // empty content: only the bonus

    RectTransform* a = engine::CreateUIObject("A", content);
    a->SetSizeDelta(Vector2(50, 50));
    // The child spans x from 75 to 125 and y from -25 to 25. The bounds also include the origin,
    // so the left edge is 0, not 75, and the size is 125 x 50 plus the bonus of 10 x 20.
    a->SetAnchoredPosition(Vector2(100, 0));  // wholly right of the origin
    RectTransform* hidden = engine::CreateUIObject("H", content);
    // Far to the left and inactive: if it were counted, the left bound would drop below -500 and
    // the list would hold two children.
    hidden->SetAnchoredPosition(Vector2(-500, 0));
    hidden->gameObject()->SetActive(false);
    f->AutoSize();
    EXPECT_EQ(f->childBotLeft(), Vector2(0, -25));
    EXPECT_EQ(f->childTopRight(), Vector2(125, 25));
    EXPECT_EQ(content->sizeDelta(), Vector2(135, 70));
    EXPECT_EQ(f->children().size(), 1u);
}

TEST_F(RowTest, MoveContentToChildChecksIndex) {
    engine::LogCapture logs;
    RectTransform* content = engine::CreateUIObject("Content");
    auto* f = content->gameObject()->AddComponent<ContentRectSizeFilter>();
    f->m_Content = content;
    RectTransform* a = engine::CreateUIObject("A", content);
    a->SetAnchoredPosition(Vector2(30, 40));
    f->AutoSize();
    // A recognisable position that must survive both rejected calls.
    content->SetAnchoredPosition(Vector2(7, 7));
    // With one child only index 0 is valid. One past the end and a negative index are both
    // refused, the first without and the second with the flag set.
    f->MoveContentToChild(1, false);
    f->MoveContentToChild(-1, true);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 2u);
    EXPECT_TRUE(logs.Contains("Index is invalid"));
    EXPECT_EQ(content->anchoredPosition(), Vector2(7, 7));
    f->m_ChildPosOffset = Vector2(1, 2);
    f->MoveContentToChild(0, false);
    EXPECT_EQ(f->index(), 0);
    // The expected value comes from the same conversion helper, so this checks that the offset is
    // subtracted, not the conversion itself.
    EXPECT_EQ(content->anchoredPosition(),
              Utilities::Common::TransformExtension::CovertAnchoredPosFromChildToParent(a, content) - Vector2(1, 2));
}

TEST_F(RowTest, RepositionMovesChildrenBySizeFormula) {
    RectTransform* content = engine::CreateUIObject("Content");
    auto* f = content->gameObject()->AddComponent<ContentRectSizeFilter>();
    f->m_Content = content;
    RectTransform* a = engine::CreateUIObject("A", content);
    a->SetSizeDelta(Vector2(50, 50));
    a->SetAnchoredPosition(Vector2(100, 0));
    // AutoSize is not called first: repositioning measures the children on its own. The child ends
    // at 100 - 62.5 = 37.5.
    f->RepositionChildren();
    // Content 125 x 50 with a centred pivot: dx = -(125 - 62.5 + 0 - 0), dy = -(25 - 25).
    EXPECT_EQ(a->anchoredPosition(), Vector2(37.5f, 0));
}

TEST_F(RowTest, EffectHolderKeepsFirstInstance) {
    auto* first = engine::GameObject::Create("FX1")->AddComponent<SimpleLeanFX>();
    // Lets the first holder register as the instance before a second one exists.
    Steps(1);
    // Held as a Ref because it turns false when its object is destroyed; a raw pointer would
    // dangle.
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("FX2");
    second->AddComponent<SimpleLeanFX>();
    Steps(2);
    EXPECT_EQ(SimpleLeanFX::instance(), first);
    EXPECT_FALSE(second);  // destroyed
    int called = 0;
    // The holder returns 0 as the tween id and leaves the callback uncalled, so callers must not
    // rely on it to continue their own sequence.
    EXPECT_EQ(first->Bubble(first->transform(), engine::Vector3::One(), 1.0f, [&called]() { ++called; }), 0);
    // A null target is accepted, and its callback is not run either.
    first->FadeIn(nullptr, 1.0f, [&called]() { ++called; });
    EXPECT_EQ(called, 0);
    // Builds the curves that are sampled next. The bubble curve overshoots to 1.1 a quarter of the
    // way in, and the fade curve peaks at 1 halfway.
    first->CreateAnimationCurves();
    EXPECT_NEAR(first->mBubbleAnim.Evaluate(0.25f), 1.1f, 1e-4f);
    EXPECT_NEAR(first->mFadeInAndOutAnim.Evaluate(0.5f), 1.0f, 1e-4f);
}

}  // namespace
