/*
 * Exercises an inventory that hands out ids, remembers deleted ones for reuse and marks newly
 * numbered items as buzzed. The fixture creates a saver named "inv" and loads an inventory from it
 * before each test, and the tests then insert, delete, update and sort. The item list, last id,
 * deleted ids and buzzed ids must stay in step, so most tests check several of them after one
 * action. The storage test follows them through Save and Stage into the saver's texts and back
 * into a second inventory.
 */
#include "Data_TestUtil.h"
#include "engine/base/Log.h"
#include "utilities/Data/InventoryData.h"

using namespace Utilities::Pattern::Data;

namespace {

// An id of 0 means "not numbered yet": Insert then picks one and writes it into the item it was
// passed.
InventoryItem Item(int id, int baseId = 0, int rarity = 0, int level = 0, int quantity = 0) {
    InventoryItem it;
    it.id = id;
    it.b = baseId;
    it.r = rarity;
    it.l = level;
    it.q = quantity;
    return it;
}

std::vector<int> Ids(InventoryData<InventoryItem>& inv) {
    std::vector<int> ids;
    for (int i = 0; i < inv.Count(); ++i) ids.push_back(inv[i].Id());
    return ids;
}

// A list may hold no values at all, which counts as empty here.
std::vector<int> Values(const std::shared_ptr<ListData<int>>& list) {
    return list->GetValues() ? *list->GetValues() : std::vector<int>{};
}

class Data_InventoryTest : public DataTest {
protected:
    std::shared_ptr<DataSaver> saver;
    std::shared_ptr<InventoryData<InventoryItem>> inv;
    void SetUp() override {
        DataTest::SetUp();
        // The saver must exist before Load, which refers to it by name.
        saver = DataSaverContainer::CreateSaver("inv", nullptr, false);
        inv = std::make_shared<InventoryData<InventoryItem>>(5);
        inv->Load("", "inv");
    }
    void Add(int n) {
        for (int i = 0; i < n; ++i) {
            InventoryItem it;
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(inv->Insert(it));
        }
    }
};

}  // namespace

TEST_F(Data_InventoryTest, NewIdsCountUpAndReuseDeletedOnes) {
    Add(3);
    EXPECT_EQ(Ids(*inv), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(inv->LastItemId(), 3);
    EXPECT_EQ(Values(inv->BuzzIds()), (std::vector<int>{1, 2, 3}));

    EXPECT_TRUE(inv->Delete(2));
    InventoryItem reused;
    inv->Insert(reused);
    EXPECT_EQ(reused.Id(), 2);
    // Taking over id 2 still moves the last id from 3 to 4, so the next new item gets 5 and 4
    // stays unused.
    EXPECT_EQ(inv->LastItemId(), 4);
    EXPECT_EQ(inv->DeletedIds()->Count(), 0);
    InventoryItem next;
    inv->Insert(next);
    EXPECT_EQ(next.Id(), 5);

    engine::LogCapture log;
    EXPECT_FALSE(inv->Delete(42));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not delete item, because Id is not found!"));
}

TEST_F(Data_InventoryTest, GivenIdsRaiseTheLastIdAndAreNotNew) {
    Add(3);
    InventoryItem ten = Item(10);
    EXPECT_TRUE(inv->Insert(ten));
    // The given id lifts the last id straight to 10, so later new ids cannot run into it. Buzz
    // marks are for ids the inventory chose itself.
    EXPECT_EQ(inv->LastItemId(), 10);
    EXPECT_FALSE(inv->Buzzed(10));
    InventoryItem next;
    inv->Insert(next);
    EXPECT_EQ(next.Id(), 11);

    engine::LogCapture log;
    InventoryItem clash = Item(2, 9);
    EXPECT_FALSE(inv->Insert(clash));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Id of inventory item must be unique!"));
    EXPECT_EQ(inv->Count(), 5);
}

TEST_F(Data_InventoryTest, BatchesCheckOnlyStoredItems) {
    Add(1);
    // The first two items take ids 2 and 3 before the third clashes with stored id 1. No item of
    // the batch is stored, but the given ids and their buzz marks are not taken back.
    std::vector<InventoryItem> failing{InventoryItem(), InventoryItem(), Item(1)};
    engine::LogCapture log;
    EXPECT_FALSE(inv->Insert(failing));
    EXPECT_EQ(inv->Count(), 1);
    EXPECT_EQ(failing[0].Id(), 2);  // ids given before the clash stay given
    EXPECT_TRUE(inv->Buzzed(3));

    std::vector<InventoryItem> pair{Item(8), Item(9)};
    EXPECT_TRUE(inv->Insert(pair));
    EXPECT_EQ(inv->Count(), 3);
    EXPECT_EQ(inv->LastItemId(), 9);
    std::vector<InventoryItem> none;
    EXPECT_TRUE(inv->Insert(none));
}

TEST_F(Data_InventoryTest, IdsStayUniqueWhereGivenAndDeletedIdsMeet) {
    Add(1);
    ASSERT_TRUE(inv->Delete(1));
    InventoryItem given = Item(1);
    // Inserting id 1 by hand must also strike it from the deleted ids; otherwise the next new item
    // would be given 1 again.
    ASSERT_TRUE(inv->Insert(given));
    InventoryItem fresh;
    ASSERT_TRUE(inv->Insert(fresh));
    EXPECT_EQ(Ids(*inv), (std::vector<int>{1, 2}));

    // A batch: the new item keeps clear of the deleted id given later in the same batch.
    ASSERT_TRUE(inv->Delete(2));
    std::vector<InventoryItem> batch{InventoryItem(), Item(2)};
    ASSERT_TRUE(inv->Insert(batch));
    // The new item gets 3 although the deleted id 2 was free, because the second item of the batch
    // claims 2.
    EXPECT_EQ(Ids(*inv), (std::vector<int>{1, 3, 2}));

    engine::LogCapture log;
    std::vector<InventoryItem> twins{Item(8), Item(8)};
    EXPECT_FALSE(inv->Insert(twins));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Id of inventory item must be unique!"));
    EXPECT_EQ(inv->Count(), 3);
}

TEST_F(Data_InventoryTest, UpdateLookupAndBuzz) {
    Add(2);
    EXPECT_TRUE(inv->Update(Item(2, 7)));
    EXPECT_EQ(inv->GetItemById(2)->BaseId(), 7);
    // Id 0 and unknown ids give a null pointer, so callers must check before using the result.
    EXPECT_EQ(inv->GetItemById(0), nullptr);
    EXPECT_EQ(inv->GetItemById(9), nullptr);
    engine::LogCapture log;
    EXPECT_FALSE(inv->Update(Item(9)));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not update item, because Id is not found!"));

    EXPECT_TRUE(inv->HasBuzz());
    inv->Delete(1);
    // Deleting an item keeps its buzz mark until RemoveBuzzId is called.
    EXPECT_TRUE(inv->Buzzed(1));
    inv->RemoveBuzzId(1);
    EXPECT_FALSE(inv->Buzzed(1));
    const std::vector<InventoryItem> buzzed = inv->GetBuzzedItems();
    ASSERT_EQ(buzzed.size(), 1u);
    EXPECT_EQ(buzzed[0].Id(), 2);
}

TEST_F(Data_InventoryTest, SortsByEachNumber) {
    for (int id : {3, 1, 2}) {
        // Base id and quantity fall as the id rises, while level rises with it, so a sort by the
        // wrong field shows in the order. Passing true sorts from high to low.
        InventoryItem it = Item(id, 10 - id, id % 2, id * 2, 5 - id);
        inv->Insert(it);
    }
    inv->SortyById(false);
    EXPECT_EQ(Ids(*inv), (std::vector<int>{1, 2, 3}));
    inv->SortyById(true);
    EXPECT_EQ(Ids(*inv), (std::vector<int>{3, 2, 1}));
    inv->SortByBaseId(false);
    EXPECT_EQ(Ids(*inv), (std::vector<int>{3, 2, 1}));
    inv->SortByLevel(false);
    EXPECT_EQ(Ids(*inv), (std::vector<int>{1, 2, 3}));
    inv->SortByQuantity(false);
    EXPECT_EQ(Ids(*inv), (std::vector<int>{3, 2, 1}));
    inv->SortyByRarity(false);
    // Only id 2 has rarity 0; the other two tie, so just the first place is checked.
    EXPECT_EQ(inv->GetItemByIndex(0).Rarity(), 0);

    auto single = std::make_shared<InventoryData<InventoryItem>>(6);
    single->Load("", "inv");
    single->SortyById(false);
    // Sorting fewer than two items changes nothing and must not mark a change, neither on the
    // empty list here nor with one item below.
    EXPECT_FALSE(single->Stage());
    InventoryItem one;
    single->Insert(one);
    single->Stage();
    single->SortyById(true);
    EXPECT_FALSE(single->Stage());
}

TEST_F(Data_InventoryTest, StoredFormAndReload) {
    InventoryItem it = Item(7, 3, 2, 1, 5);
    inv->Insert(it);
    InventoryItem fresh;
    inv->Insert(fresh);
    inv->Save(false);
    int index = -1;
    // Each part has its own key under index 5: the items at 5.0, the last id at 5.1 and the buzzed
    // ids at 5.3. Item 7 came with its id, so only 8 is buzzed.
    EXPECT_EQ(saver->Get("5.0", index), R"([{"b":3,"id":7,"r":2,"l":1,"q":5},{"b":0,"id":8,"r":0,"l":0,"q":0}])");
    EXPECT_EQ(saver->Get("5.1", index), "8");
    EXPECT_EQ(saver->Get("5.3", index), "[8]");

    inv->GetItemByIndex(0).SetQuantity(9);
    // The item is edited in place through a reference, which the inventory cannot notice. Without
    // this call the new quantity would not be marked for writing.
    inv->InternalChange();
    EXPECT_TRUE(inv->Stage());

    auto again = std::make_shared<InventoryData<InventoryItem>>(5);
    again->Load("", "inv");
    EXPECT_EQ(again->Count(), 2);
    EXPECT_EQ(again->GetItemById(7)->Quantity(), 9);
    EXPECT_EQ(again->LastItemId(), 8);
}

TEST(Data_InventoryItem, ComparesByIdRarityLevel) {
    // Id decides first, then rarity, then level: rarity 5 does not help id 1 against id 2. Base id
    // and quantity are ignored, as the last case shows.
    EXPECT_EQ(Item(1, 0, 5).CompareTo(Item(2)), -1);
    EXPECT_EQ(Item(2, 0, 1).CompareTo(Item(2, 0, 0)), 1);
    EXPECT_EQ(Item(2, 0, 1, 3).CompareTo(Item(2, 9, 1, 4)), -1);
    EXPECT_EQ(Item(2, 0, 1, 3).CompareTo(Item(2, 9, 1, 3, 8)), 0);
}
