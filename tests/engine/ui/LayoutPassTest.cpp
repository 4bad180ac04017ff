// The end-of-frame layout pass lays out only the canvases that something changed in. After any kind of
// change it must leave every rectangle where a full layout of the canvas puts it.
#include <functional>
#include <string>
#include <vector>

#include "UITestUtil.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A vertical group that counts how often the pass lays it out.
class CountingColumn : public VerticalLayoutGroup {
public:
    CountingColumn() = default;
    CountingColumn(const CountingColumn&) = default;
    void CalculateLayoutInputHorizontal() override {
        ++passes;
        VerticalLayoutGroup::CalculateLayoutInputHorizontal();
    }
    int passes = 0;
};

struct RectState {
    Vector2 anchorMin, anchorMax, sizeDelta, anchored;
    bool operator==(const RectState& o) const {
        auto same = [](const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; };
        return same(anchorMin, o.anchorMin) && same(anchorMax, o.anchorMax) && same(sizeDelta, o.sizeDelta) &&
               same(anchored, o.anchored);
    }
};

void Collect(RectTransform* rt, std::vector<RectState>& out) {
    out.push_back({rt->anchorMin(), rt->anchorMax(), rt->sizeDelta(), rt->anchoredPosition()});
    for (Transform* t : rt->children())
        if (auto* c = dynamic_cast<RectTransform*>(t)) Collect(c, out);
}

class LayoutPass : public UITest {
protected:
    // A column holding a label with a fitter, a row of sized images and a grid of cells; beside it,
    // a second canvas with a column of its own.
    void SetUp() override {
        UITest::SetUp();
        CanvasScreen::SetSize(1000, 1000);
        root = MakeCanvas()->rectTransform();
        column = MakeRect("Column", root, Vector2(), Vector2(600, 900), false);
        columnGroup = column->gameObject()->AddComponent<CountingColumn>();
        columnGroup->SetSpacing(10);
        columnGroup->SetChildForceExpandHeight(false);

        RectTransform* labelRt = CreateUIObject("Label", column);
        label = labelRt->gameObject()->AddComponent<Text>();
        label->SetFontSize(20);
        label->SetText("hello");
        labelRt->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);

        row = CreateUIObject("Row", column);
        rowGroup = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        rowGroup->SetChildControlWidth(true);
        rowGroup->SetChildForceExpandWidth(false);
        rowGroup->SetChildScaleWidth(true);
        for (int i = 0; i < 3; ++i) {
            RectTransform* item = MakeRect("Item", row, Vector2(), Vector2(50, 50));
            auto* e = item->gameObject()->AddComponent<LayoutElement>();
            e->SetPreferredWidth(80.0f + 20.0f * static_cast<float>(i));
            e->SetPreferredHeight(40.0f);
            items.push_back(item);
        }
        row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(60.0f);

        grid = CreateUIObject("Grid", column);
        gridGroup = grid->gameObject()->AddComponent<GridLayoutGroup>();
        gridGroup->SetCellSize(Vector2(90, 30));
        for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("Cell", grid, Vector2(), Vector2(1, 1), false));

        other = MakeCanvas(1, "Other")->rectTransform();
        otherColumn = MakeRect("OtherColumn", other, Vector2(), Vector2(300, 300), false);
        otherGroup = otherColumn->gameObject()->AddComponent<CountingColumn>();
        MakeRect("OtherItem", otherColumn, Vector2(), Vector2(10, 10), false);
        Steps(2);
    }

    // Every rectangle of both canvases.
    std::vector<RectState> Snapshot() {
        std::vector<RectState> out;
        Collect(root, out);
        Collect(other, out);
        return out;
    }
    // The end-of-frame pass must leave the canvases as a full layout of each does.
    void ExpectFullLayout(const std::string& what) {
        const std::vector<RectState> afterPass = Snapshot();
        LayoutRebuilder::ForceRebuildLayoutImmediate(root);
        LayoutRebuilder::ForceRebuildLayoutImmediate(other);
        EXPECT_TRUE(Snapshot() == afterPass) << what << ": the pass left a stale layout";
    }

    RectTransform* root = nullptr;
    RectTransform* column = nullptr;
    CountingColumn* columnGroup = nullptr;
    Text* label = nullptr;
    RectTransform* row = nullptr;
    HorizontalLayoutGroup* rowGroup = nullptr;
    std::vector<RectTransform*> items;
    RectTransform* grid = nullptr;
    GridLayoutGroup* gridGroup = nullptr;
    std::vector<RectTransform*> cells;
    RectTransform* other = nullptr;
    RectTransform* otherColumn = nullptr;
    CountingColumn* otherGroup = nullptr;
};

TEST_F(LayoutPass, EveryKindOfChangeIsLaidOutAtTheFrameEnd) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves = true;  // false: the layout puts back what the change moved
    };
    const std::vector<Case> cases = {
        {"text", [&] { label->SetText(std::string(80, 'x')); }},
        {"font size", [&] { label->SetFontSize(30); }},
        {"element size", [&] { items[0]->GetComponent<LayoutElement>()->SetPreferredWidth(200.0f); }},
        {"child scaled", [&] { items[0]->SetLocalScale(Vector3(2, 1, 1)); }},
        {"ignored element", [&] { items[1]->GetComponent<LayoutElement>()->SetIgnoreLayout(true); }},
        {"child switched off", [&] { items[0]->gameObject()->SetActive(false); }},
        {"child switched on", [&] { items[0]->gameObject()->SetActive(true); }},
        {"element disabled", [&] { items[0]->GetComponent<LayoutElement>()->SetEnabled(false); }},
        {"controlled child moved", [&] { items[2]->SetAnchoredPosition(Vector2(333, 44)); }, false},
        {"controlled child resized", [&] { cells[0]->SetSizeDelta(Vector2(7, 7)); }, false},
        {"sibling order", [&] { items[2]->SetAsFirstSibling(); }},
        {"group settings", [&] { rowGroup->SetPadding(RectOffset(15, 5, 3, 3)); }},
        {"grid settings", [&] { gridGroup->SetCellSize(Vector2(120, 40)); }},
        {"group resized", [&] { column->SetSizeDelta(Vector2(400, 800)); }},
        {"child moved to another group", [&] { cells[4]->SetParent(row, false); }},
        {"child destroyed", [&] { Object::Destroy(cells[3]->gameObject()); }},
        {"child added", [&] { MakeRect("Late", grid, Vector2(), Vector2(3, 3), false); }},
        {"group disabled, child moved",
         [&] {
             rowGroup->SetEnabled(false);
             items[0]->SetAnchoredPosition(Vector2(-50, 20));
         }},
        {"group enabled", [&] { rowGroup->SetEnabled(true); }},
        {"screen resized", [] { CanvasScreen::SetSize(800, 1200); }},
    };
    for (const Case& c : cases) {
        const std::vector<RectState> before = Snapshot();
        c.change();
        // Destroys take effect after the frame's pass; the next frame lays out what they left.
        Steps(2);
        EXPECT_EQ(Snapshot() == before, !c.moves) << c.what;
        ExpectFullLayout(c.what);
    }
}

TEST_F(LayoutPass, OnlyCanvasesWithAChangeAreLaidOut) {
    const int column0 = columnGroup->passes, other0 = otherGroup->passes;
    Steps(5);
    EXPECT_EQ(columnGroup->passes, column0);
    EXPECT_EQ(otherGroup->passes, other0);

    label->SetText("changed");
    Steps(1);
    EXPECT_EQ(columnGroup->passes, column0 + 1);
    EXPECT_EQ(otherGroup->passes, other0);

    // A rectangle no layout reads (not a controlled child, no controller of its own) changes nothing.
    RectTransform* loose = MakeRect("Loose", root, Vector2(), Vector2(5, 5));
    Steps(1);
    const int column1 = columnGroup->passes, other1 = otherGroup->passes;
    loose->SetAnchoredPosition(Vector2(40, 40));
    Steps(3);
    EXPECT_EQ(columnGroup->passes, column1);

    // A change of structure anywhere lays out every canvas with a layout: what it touches is not known.
    GameObject::Create("Anything")->SetActive(false);
    Steps(1);
    EXPECT_EQ(columnGroup->passes, column1 + 1);
    EXPECT_EQ(otherGroup->passes, other1 + 1);
}

TEST_F(LayoutPass, LayoutMadeBeforeItsControllerWokeIsDoneOnceItIsLive) {
    // A group added to an inactive object lays out once the object is switched on.
    RectTransform* late = MakeRect("Late", root, Vector2(), Vector2(300, 300), false);
    late->gameObject()->SetActive(false);
    auto* group = late->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    RectTransform* child = CreateUIObject("Child", late);
    child->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(70);
    Steps(2);
    EXPECT_FLOAT_EQ(child->rect().height, 100.0f);  // not laid out while inactive
    late->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_FLOAT_EQ(child->rect().height, 70.0f);
    EXPECT_FLOAT_EQ(child->rect().width, 300.0f);
    ExpectFullLayout("switched on");
}

// Groups that wake up in a copy or a scene built in one go (their rectangles awake before them) follow
// later changes of their children like any other.
TEST_F(LayoutPass, GroupsWokenInACopyOrABuildFollowLaterChanges) {
    auto expectFollows = [&](RectTransform* box, const char* what) {
        RectTransform* child = dynamic_cast<RectTransform*>(box->GetChild(0));
        ASSERT_NE(child, nullptr) << what;
        Steps(2);
        EXPECT_FLOAT_EQ(child->rect().height, 70.0f) << what;
        child->GetComponent<LayoutElement>()->SetPreferredHeight(40.0f);
        Steps(1);
        EXPECT_FLOAT_EQ(child->rect().height, 40.0f) << what;
        ExpectFullLayout(what);
    };
    auto makeBox = [&](const char* name) {
        RectTransform* box = MakeRect(name, root, Vector2(), Vector2(300, 300), false);
        box->gameObject()->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
        CreateUIObject("Child", box)->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(70);
        return box;
    };
    RectTransform* box = makeBox("Box");
    Steps(1);
    GameObject* copy = Instantiate(box->gameObject(), root);
    expectFollows(copy->GetComponent<RectTransform>(), "copy");
    RectTransform* built = nullptr;
    {
        BuildScope scope;
        built = makeBox("Built");
    }
    expectFollows(built, "built");
}

}  // namespace
