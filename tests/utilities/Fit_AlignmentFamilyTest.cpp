// Line and table layouts of the alignment family.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "utilities/Components/Alignment/HorizontalAlignment.h"
#include "utilities/Components/Alignment/TableAlignment.h"
#include "utilities/Components/Alignment/VerticalAlignment.h"
#include "tests/support/Numbered.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using namespace Utilities::Components;

namespace {

// Builds a parent with numbered children and keeps the children in creation order, so expected
// positions can be listed child by child.
class AlignFamilyTest : public UtilitiesTest {
protected:
    // A UI node with n children under a build scope, so fields can be set before the first frame.
    template <class T>
    T* MakeUI(int n) {
        RectTransform* root = engine::CreateUIObject("Table");
        // The children exist before the component is added, so it never starts on an empty parent.
        for (int i = 0; i < n; ++i) ui.push_back(engine::CreateUIObject(Numbered("C", i), root));
        return root->gameObject()->AddComponent<T>();
    }
    template <class T>
    T* MakePlain(int n) {
        GameObject* root = GameObject::Create("Line");
        for (int i = 0; i < n; ++i) {
            GameObject* c = GameObject::Create(Numbered("C", i), root->transform());
            // An odd starting place, z included, shows that a layout writes all three coordinates:
            // the plain tests expect z to be 0 afterwards.
            c->transform()->SetLocalPosition(Vector3(7, 7, 5));
            plain.push_back(c->transform());
        }
        return root->AddComponent<T>();
    }
    std::vector<Vector2> UiPositions() const {
        std::vector<Vector2> out;
        for (RectTransform* k : ui) out.push_back(k->anchoredPosition());
        return out;
    }
    // Holds plain pointers, so it must be cleared whenever the engine is reset under it.
    std::vector<RectTransform*> ui;
    std::vector<Transform*> plain;
};

TEST_F(AlignFamilyTest, UiTableCentresFullRowsAndStartsShortLastRowUnderThem) {
    // Seven children at three per row give rows of 3, 3 and 1. The width is (3 - 1) x 100 = 200
    // and the height (3 - 1) x 50 = 100, so full rows run from x = -100 to 100. The single child
    // of the last row starts at -100 as well, not at its own centre.
    auto* t = MakeUI<TableAlignmentUI>(7);
    t->maxColumn = 3;
    t->columnDistance = 100;
    t->rowDistance = 50;
    t->alignmentType = TableAlignmentUI::Alignment::Center;
    t->Align();
    ASSERT_EQ(t->childrenGroup.size(), 3u);
    EXPECT_EQ(t->childrenGroup[2].size(), 1u);
    EXPECT_FLOAT_EQ(t->mWidth, 200.0f);
    EXPECT_FLOAT_EQ(t->mHeight, 100.0f);
    EXPECT_EQ(t->mLastGroupIndex, 2);
    // reverseY: group 0 on top (y = height / 2).
    EXPECT_EQ(UiPositions(), (std::vector<Vector2>{{-100, 50}, {0, 50}, {100, 50}, {-100, 0}, {0, 0}, {100, 0},
                                                   {-100, -50}}));
}

TEST_F(AlignFamilyTest, UiTableSingleRowCentresOnItself) {
    // The only row is also the last one, but here it centres on its own width: one gap of 100
    // gives -50 and 50.
    auto* t = MakeUI<TableAlignmentUI>(2);
    t->maxColumn = 3;
    t->columnDistance = 100;
    t->alignmentType = TableAlignmentUI::Alignment::Center;
    t->Align();
    EXPECT_EQ(UiPositions(), (std::vector<Vector2>{{-50, 0}, {50, 0}}));
}

TEST_F(AlignFamilyTest, PlainTableCentresEveryRowOnItself) {
    // Unlike the UI table, a short row is centred by its own width: the row of 3 starts at -100
    // and the row of 1 sits at 0. Two rows are 50 high, which puts them at -25 and 25.
    auto* t = MakePlain<TableAlignment>(4);
    t->maxColumn = 3;
    t->columnDistance = 100;
    t->rowDistance = 50;
    t->alignmentType = TableAlignment::Alignment::Center;
    t->Align();
    // Rows 3 and 1; no reversal: row 0 at y = 0 - height / 2.
    EXPECT_EQ(plain[0]->localPosition(), Vector3(-100, -25, 0));
    EXPECT_EQ(plain[2]->localPosition(), Vector3(100, -25, 0));
    EXPECT_EQ(plain[3]->localPosition(), Vector3(0, 25, 0));
}

TEST_F(AlignFamilyTest, ZeroLimitBecomesOneAndNonAxisAlignmentsMoveNothing) {
    // maxColumn is left unset, and Align writes the corrected limit back into the field. One
    // column of three rows is 100 high, hence y = 50, 0 and -50.
    auto* t = MakeUI<TableAlignmentUI>(3);
    t->columnDistance = 100;
    t->rowDistance = 50;
    t->alignmentType = TableAlignmentUI::Alignment::Left;
    t->Align();
    EXPECT_EQ(t->maxColumn, 1);
    EXPECT_EQ(t->childrenGroup.size(), 3u);
    EXPECT_EQ(UiPositions(), (std::vector<Vector2>{{0, 50}, {0, 0}, {0, -50}}));

    // A marker position that no layout here would produce, so a child that was moved stands out.
    for (RectTransform* k : ui) k->SetAnchoredPosition(Vector2(9, 9));
    // Top has no meaning for a table filled row by row, just as Right has none for one filled
    // column by column. Both leave every child where it was.
    t->alignmentType = TableAlignmentUI::Alignment::Top;
    t->Align();
    EXPECT_EQ(UiPositions(), (std::vector<Vector2>(3, Vector2(9, 9))));
    t->tableLayoutType = TableAlignmentUI::TableLayoutType::Vertical;
    t->alignmentType = TableAlignmentUI::Alignment::Right;
    t->Align();
    EXPECT_EQ(UiPositions(), (std::vector<Vector2>(3, Vector2(9, 9))));

    // A limit at the int maximum is one row, without overflow in the row count.
    t->tableLayoutType = TableAlignmentUI::TableLayoutType::Horizontal;
    t->alignmentType = TableAlignmentUI::Alignment::Left;
    t->maxColumn = std::numeric_limits<int>::max();
    t->Align();
    EXPECT_EQ(t->childrenGroup.size(), 1u);
    EXPECT_EQ(UiPositions(), (std::vector<Vector2>{{0, 0}, {100, 0}, {200, 0}}));
}

// Children fill a column from the bottom up, so child 1 sits one rowDistance above child 0. Bottom
// puts the lowest child of a column at 0, Top the highest. Two columns 100 apart stand at -50 and
// 50.
TEST_F(AlignFamilyTest, VerticalTableFillsColumns) {
    using A = TableAlignmentUI::Alignment;
    struct Case {
        A type;
        std::vector<Vector2> expected;
    };
    // maxRow 2, three children: columns of 2 and 1, width 100.
    const Case cases[] = {
        {A::Bottom, {{-50, 0}, {-50, 40}, {50, 0}}},
        {A::Top, {{-50, -40}, {-50, 0}, {50, 0}}},
        {A::Center, {{-50, -20}, {-50, 20}, {50, -20}}},  // the last of several columns: -40 x (2 - 1) / 2
    };
    for (const Case& c : cases) {
        // Each case starts from an empty scene; the list goes with it because its pointers refer
        // to nodes of the previous case.
        engine::Engine::Reset();
        ui.clear();
        auto* t = MakeUI<TableAlignmentUI>(3);
        t->tableLayoutType = TableAlignmentUI::TableLayoutType::Vertical;
        t->maxRow = 2;
        t->columnDistance = 100;
        t->rowDistance = 40;
        t->alignmentType = c.type;
        t->Align();
        EXPECT_EQ(UiPositions(), c.expected) << static_cast<int>(c.type);
    }
}

TEST_F(AlignFamilyTest, TableMoveReachesTargetsAndFinishes) {
    auto* t = MakeUI<TableAlignmentUI>(2);
    t->maxColumn = 2;
    t->columnDistance = 100;
    t->alignmentType = TableAlignmentUI::Alignment::Left;
    int finished = 0;
    t->AlignByTweener([&finished]() { ++finished; });
    // One step takes the child half of the way. The two further steps are enough to end the move,
    // and the callback must still run only once.
    Steps(1, 0.125f);
    EXPECT_NEAR(ui[1]->anchoredPosition().x, 50.0f, 1e-3f);
    Steps(2, 0.125f);
    EXPECT_NEAR(ui[1]->anchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_EQ(finished, 1);
}

TEST_F(AlignFamilyTest, LineMembersLayOutBeforeFirstFrame) {
    HorizontalAlignment* h = nullptr;
    VerticalAlignment* v = nullptr;
    VerticalAlignmentUI* vu = nullptr;
    {
        // All three components get their fields inside this scope, so their first layout already
        // uses them. None of them gets an Align call.
        engine::BuildScope build;
        h = MakePlain<HorizontalAlignment>(3);
        h->cellDistance = 10;
        h->yOffset = 1;
        h->alignmentType = HorizontalAlignment::Alignment::Center;
        GameObject* vroot = GameObject::Create("V");
        // Made by hand rather than with MakePlain, so plain holds only the horizontal line's
        // children.
        for (int i = 0; i < 3; ++i) GameObject::Create(Numbered("V", i), vroot->transform());
        v = vroot->AddComponent<VerticalAlignment>();
        v->rowDistance = 20;
        v->xOffset = 2;
        v->alignmentType = VerticalAlignment::Alignment::Center;
        vu = MakeUI<VerticalAlignmentUI>(3);
        vu->rowDistance = 20;
        vu->alignmentType = VerticalAlignment::Alignment::Bottom;
    }
    Steps(1);
    // Three cells 10 apart are 20 wide, so x runs from -10 to 10. yOffset adds up along the line,
    // one step already for the first child: y is 1 for child 0 and 3 for child 2.
    EXPECT_EQ(plain[0]->localPosition(), Vector3(-10, 1, 0));
    EXPECT_EQ(plain[2]->localPosition(), Vector3(10, 3, 0));
    Transform* vt = v->transform();
    // Top positions (2 i, 20 i), y less half the last y, x one step more.
    EXPECT_EQ(vt->GetChild(0)->localPosition(), Vector3(2, -20, 0));
    EXPECT_EQ(vt->GetChild(2)->localPosition(), Vector3(6, 20, 0));
    // Bottom puts the last child at 0 and the earlier ones 20 lower each: -40, -20, 0.
    EXPECT_EQ(UiPositions(), (std::vector<Vector2>{{0, -40}, {0, -20}, {0, 0}}));
}

TEST_F(AlignFamilyTest, HorizontalLineHonoursWidthLimitAndMoves) {
    // Four cells at 100 would pass the limit of 200, so the distance becomes 200 / 4 = 50. It is
    // divided by the number of children, not of gaps, and the last child ends at 3 x 50 = 150.
    auto* h = MakePlain<HorizontalAlignment>(4);
    h->cellDistance = 100;
    h->maxContainerWidth = 200;
    int finished = 0;
    h->AlignByTweener([&finished]() { ++finished; });
    // The field itself is overwritten, and already at the call, before any frame has run.
    EXPECT_FLOAT_EQ(h->cellDistance, 50.0f);
    Steps(3, 0.1f);
    EXPECT_EQ(plain[3]->localPosition(), Vector3(150, 0, 0));
    EXPECT_EQ(finished, 1);
}

}  // namespace
