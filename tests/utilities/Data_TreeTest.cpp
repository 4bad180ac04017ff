/*
 * Builds small trees of groups and leaves on a saver and follows a value from SetValue to the
 * preference store. Load gives each node its key and saver name, SetValue marks a leaf as changed,
 * Stage writes changed leaves into the saver's entry list, and Save also puts that list into
 * PlayerPrefs as JSON text. A leaf remembers the slot of its entry, so much of the code checks
 * what happens to that slot when entries are removed by clean-up or by another tree on the same
 * saver.
 */
#include "Data_TestUtil.h"
#include "engine/base/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "utilities/Data/DataGroup.h"
#include "utilities/Data/ValueData.h"

using namespace Utilities::Pattern::Data;

namespace {

// A leaf that counts its stages and reports a change when told to.
class ProbeData : public FunData {
public:
    explicit ProbeData(int id) : FunData(id) {}
    int stages = 0;
    bool dirty = false;
    bool cleanable = false;
    void Reset() override {}
    // Reports a change once and clears it, so a later true from the group can come only from the
    // group's own change mark.
    bool Stage() override {
        ++stages;
        bool d = dirty;
        dirty = false;
        return d;
    }
    bool Cleanable() override { return cleanable; }
};

// Members are initialized in declaration order, so a group must be declared before the children
// added to it. The defaults 1, 2 and 3 differ from the values set later, so those are real
// changes.
struct Tree {
    std::shared_ptr<DataGroup> root = std::make_shared<DataGroup>(3);
    std::shared_ptr<IntegerData> leaf = root->AddData(std::make_shared<IntegerData>(0, 1));
    std::shared_ptr<DataGroup> inner = root->AddData(std::make_shared<DataGroup>(1));
    std::shared_ptr<IntegerData> a = inner->AddData(std::make_shared<IntegerData>(0, 2));
    std::shared_ptr<IntegerData> b = inner->AddData(std::make_shared<IntegerData>(1, 3));
};

}  // namespace

TEST_F(DataTest, KeysExtendTheParentKeyAndGroupsHaveNoEntry) {
    auto saver = DataSaverContainer::CreateSaver("tree");
    Tree t;
    t.root->Load("", "tree");
    EXPECT_EQ(t.leaf->Key(), "3.0");
    EXPECT_EQ(t.a->Key(), "3.1.0");
    EXPECT_EQ(t.b->Key(), "3.1.1");
    EXPECT_EQ(t.inner->Key(), "3.1");
    t.leaf->SetValue(10);
    t.a->SetValue(20);
    t.b->SetValue(30);
    t.root->Save(false);
    // The inner group's key 3.1 appears only as a prefix of its children's keys; the group itself
    // stores nothing.
    EXPECT_EQ(engine::PlayerPrefs::GetString("tree"),
              R"([{"k":"3.0","v":"10"},{"k":"3.1.0","v":"20"},{"k":"3.1.1","v":"30"}])");
    EXPECT_EQ(t.root->GetJsonData(), t.root->GetSavedData());

    auto negative = std::make_shared<IntegerData>(-4, 0);
    negative->Load("", "tree");
    // A node loaded without a parent uses its bare id as key, minus sign included.
    EXPECT_EQ(negative->Key(), "-4");
}

TEST_F(DataTest, AddDataRefusesATakenIdAndLookupsCheckTheType) {
    DataGroup group(0);
    group.AddData(std::make_shared<IntegerData>(5, 0));
    engine::LogCapture log;
    auto second = std::make_shared<BoolData>(5, false);
    // The refused object is still returned, so the result does not tell whether it joined the
    // group; only the log and the child count do.
    EXPECT_EQ(group.AddData(second), second);
    // The text is matched literally, so rewording the log message breaks this check.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "ID 5 is aldready exited!"));
    EXPECT_EQ(group.ChildCount(), 1);
    EXPECT_TRUE(group.GetData<IntegerData>(5));
    EXPECT_FALSE(group.GetData<BoolData>(5));
    EXPECT_FALSE(group.GetData<IntegerData>(6));
    EXPECT_TRUE(group.GetDataByIndex<IntegerData>(0));
    EXPECT_FALSE(group.GetDataByIndex<IntegerData>(1));
    EXPECT_FALSE(group.GetDataByIndex<IntegerData>(-1));
    // With one child the draw has a single possible result; the empty group below must give null.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(group.GetRandomData<IntegerData>());
    EXPECT_FALSE(DataGroup(1).GetRandomData<FunData>());
}

TEST_F(DataTest, StageVisitsEveryChildAndStructureChangesCount) {
    DataGroup group(0);
    auto c0 = group.AddData(std::make_shared<ProbeData>(0));
    auto c1 = group.AddData(std::make_shared<ProbeData>(1));
    auto c2 = group.AddData(std::make_shared<ProbeData>(2));
    c1->dirty = true;
    EXPECT_TRUE(group.Stage());
    // The change sits in the middle child, so a count of 1 on the last shows that staging does not
    // stop at the first true.
    EXPECT_EQ(c2->stages, 1);
    EXPECT_FALSE(group.Stage());

    group.RemoveData(7);
    // Removing an id that is not there leaves the group unmarked, while a real removal marks it
    // until the next Stage.
    EXPECT_FALSE(group.Stage());
    group.RemoveData(0);
    EXPECT_EQ(group.ChildCount(), 2);
    EXPECT_TRUE(group.Stage());
    EXPECT_FALSE(group.Stage());
    group.AddDataManually(std::make_shared<ProbeData>(1));  // taken id: still marks the group
    EXPECT_TRUE(group.Stage());
    (void)c0;
}

TEST_F(DataTest, DescendantsAreLeavesAndEmptyGroups) {
    auto root = std::make_shared<DataGroup>(0);
    auto full = root->AddData(std::make_shared<DataGroup>(0));
    auto l0 = full->AddData(std::make_shared<ProbeData>(0));
    auto l1 = full->AddData(std::make_shared<ProbeData>(1));
    auto empty = root->AddData(std::make_shared<DataGroup>(1));
    const auto list = DataGroup::GetDescendant(root);
    // The walk goes depth first in the order of adding. A group with children is replaced by them;
    // an empty one stands for itself.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], l0);
    EXPECT_EQ(list[1], l1);
    EXPECT_EQ(list[2], empty);
}

TEST_F(DataTest, StageAsyncStagesOneNodePerFrame) {
    auto group = std::make_shared<DataGroup>(0);
    auto c0 = group->AddData(std::make_shared<ProbeData>(0));
    auto c1 = group->AddData(std::make_shared<ProbeData>(1));
    auto c2 = group->AddData(std::make_shared<ProbeData>(2));
    int completed = 0, ignored = 0;
    // The first node is staged inside the call itself, each later one in a frame of its own, and
    // completion follows one frame after the last.
    group->StageAsync([&] { ++completed; });
    EXPECT_EQ(c0->stages, 1);
    EXPECT_EQ(c1->stages, 0);
    EXPECT_TRUE(group->IsStagging());
    // A call made while staging is under way is dropped with its callback and starts no second
    // round, so c0 ends with one stage.
    group->StageAsync([&] { ++ignored; });
    Steps(1);
    EXPECT_EQ(c1->stages, 1);
    EXPECT_EQ(c2->stages, 0);
    Steps(1);
    EXPECT_EQ(c2->stages, 1);
    EXPECT_EQ(completed, 0);
    Steps(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(group->IsStagging());
    Steps(3);
    EXPECT_EQ(ignored, 0);
    EXPECT_EQ(c0->stages, 1);

    int emptyDone = 0;
    DataGroup lone(4);
    lone.StageAsync([&] { ++emptyDone; });  // a childless group is its own single node
    Steps(1);
    EXPECT_EQ(emptyDone, 1);
}

TEST_F(DataTest, SaveAsyncWritesTheSaverAfterTheLastStage) {
    DataSaverContainer::CreateSaver("s");
    auto group = std::make_shared<DataGroup>(2);
    auto a = group->AddData(std::make_shared<IntegerData>(0, 0));
    auto b = group->AddData(std::make_shared<IntegerData>(1, 0));
    group->Load("", "s");
    a->SetValue(1);
    b->SetValue(2);
    bool done = false;
    group->SaveAsync([&] { done = true; });
    Steps(1);
    // The call staged `a` and this frame staged `b`, but the store has no entry yet, so a run
    // ending here would lose both values.
    EXPECT_EQ(engine::PlayerPrefs::GetString("s", "none"), "none");
    Steps(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(engine::PlayerPrefs::GetString("s"), R"([{"k":"2.0","v":"1"},{"k":"2.1","v":"2"}])");
}

TEST_F(DataTest, CleanDataRemovesDefaultEntriesAndForgetsSlots) {
    auto saver = DataSaverContainer::CreateSaver("s");
    auto group = std::make_shared<DataGroup>(0);
    auto a = group->AddData(std::make_shared<IntegerData>(0, 5));
    auto b = group->AddData(std::make_shared<IntegerData>(1, 5));
    auto sub = group->AddData(std::make_shared<DataGroup>(2));
    auto c = sub->AddData(std::make_shared<IntegerData>(0, 5));
    group->Load("", "s");
    a->SetValue(6);
    b->SetValue(7);
    c->SetValue(8);
    group->Save(false);
    a->SetValue(5);  // back to its default
    // Staging first brings the saver's entry back to the default value, which is what makes it
    // removable.
    group->Stage();
    c->SetValue(5);
    group->Stage();
    EXPECT_TRUE(a->Cleanable());
    // One cleanable child is enough: `b` still holds 7.
    EXPECT_TRUE(group->Cleanable());
    group->CleanData();
    ASSERT_EQ(saver->dataList.size(), 2u);
    EXPECT_EQ(saver->dataList[0].k, "0.1");
    EXPECT_EQ(saver->dataList[1].k, "0.2.0");  // grandchildren are not cleaned
    // Removing the first entry shifts the later ones, so every remembered slot is forgotten, even
    // for the grandchild whose entry stays.
    EXPECT_EQ(a->Index(), -1);
    EXPECT_EQ(b->Index(), -1);
    EXPECT_EQ(c->Index(), -1);
    group->Reload(false);
    // Without an entry the leaf falls back to its default 5, while `b` is found again by key.
    EXPECT_EQ(a->Value(), 5);
    EXPECT_EQ(b->Value(), 7);
}

// A write that finds no saver is logged and keeps its change mark, so the next save writes it.
TEST_F(DataTest, WritesWithoutASaverAreLoggedAndRetriedBySaveOnceItExists) {
    auto group = std::make_shared<DataGroup>(0);
    auto orphan = group->AddData(std::make_shared<IntegerData>(0, 3));
    engine::LogCapture log;
    group->Load("", "missing");
    // Without a saver the load falls back to the default and the leaf stays usable in memory.
    EXPECT_EQ(orphan->Value(), 3);
    orphan->SetValue(4);
    group->Save(false);
    EXPECT_TRUE(orphan->IsChanged());
    EXPECT_GE(log.Count(engine::LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "missing"));

    auto saver = DataSaverContainer::CreateSaver("missing");
    // The saver is looked up by name at the write, so no second Load is needed once it exists.
    group->Save(false);
    EXPECT_FALSE(orphan->IsChanged());
    EXPECT_EQ(engine::PlayerPrefs::GetString("missing"), R"([{"k":"0.0","v":"4"}])");
}

TEST_F(DataTest, AStaleSlotIsLoggedAndTheWriteIsRetriedByKey) {
    auto saver = DataSaverContainer::CreateSaver("s");
    IntegerData leaf(0, 0);
    leaf.Load("", "s");
    leaf.SetValue(1);
    leaf.Stage();
    ASSERT_EQ(leaf.Index(), 0);
    // Empties the list behind the leaf's back, so its remembered slot 0 no longer exists.
    saver->dataList.clear();
    engine::LogCapture log;
    leaf.SetValue(2);
    // The failed write returns false, keeps the change mark and drops the slot. The next Stage
    // therefore searches by key, finds nothing and appends a new entry.
    EXPECT_FALSE(leaf.Stage());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "out of range"));
    EXPECT_TRUE(saver->dataList.empty());
    EXPECT_TRUE(leaf.IsChanged());
    EXPECT_TRUE(leaf.Stage());
    EXPECT_EQ(saver->dataList, (std::vector<KeyValue>{{"0", "2"}}));
}

TEST_F(DataTest, CleanUpInOneTreeDoesNotMisdirectAnotherTreesWrites) {
    auto saver = DataSaverContainer::CreateSaver("shared");
    auto first = std::make_shared<DataGroup>(1);
    auto a = first->AddData(std::make_shared<IntegerData>(0, 0));
    auto second = std::make_shared<DataGroup>(2);
    auto b = second->AddData(std::make_shared<IntegerData>(0, 0));
    auto c = second->AddData(std::make_shared<IntegerData>(1, 0));
    first->Load("", "shared");
    second->Load("", "shared");
    a->SetValue(1);
    b->SetValue(2);
    c->SetValue(3);
    // The saving order fixes the slots: `a` takes 0, `b` 1 and `c` 2.
    first->Save(false);
    second->Save(false);
    a->SetValue(0);
    first->Stage();
    first->CleanData();  // removes slot 0, so the other tree's cached slots 1 and 2 are stale
    // The other tree took no part in the clean-up, yet its leaf no longer offers the old slot.
    // After the shift slot 1 holds the entry of `c`, so a write by `b` there would overwrite it.
    EXPECT_EQ(b->Index(), -1);
    EXPECT_FALSE(b->Cleanable());
    c->SetValue(30);
    second->Save(false);
    int index = -1;
    EXPECT_EQ(saver->Get("2.0", index), "2");
    EXPECT_EQ(saver->Get("2.1", index), "30");
    // Two entries mean that `c` found its shifted entry by key and did not append a duplicate.
    EXPECT_EQ(saver->dataList.size(), 2u);
}
