#pragma once
// A saved inventory: items with unique ids handed out by the inventory (deleted ids are reused, most
// recently deleted first), a list of new ("buzz") ids the owner clears, and sorts by any of the numbers.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/text/Json.h"
#include "utilities/Data/DataGroup.h"
#include "utilities/Data/ListData.h"
#include "utilities/Data/ValueData.h"

namespace Utilities::Pattern::Data {

class IInventoryItem {
public:
    virtual ~IInventoryItem() = default;
    virtual int Id() const = 0;
    virtual void SetId(int v) = 0;
    virtual int BaseId() const = 0;
    virtual void SetBaseId(int v) = 0;
    virtual int Rarity() const = 0;
    virtual void SetRarity(int v) = 0;
    virtual int Level() const = 0;
    virtual void SetLevel(int v) = 0;
    virtual int Quantity() const = 0;
    virtual void SetQuantity(int v) = 0;
    virtual int CompareTo(const IInventoryItem& pOther) const = 0;
};

// The ready-made item; stored as {"b":..,"id":..,"r":..,"l":..,"q":..}. Derived records list their own
// fields after these with ENGINE_JSON_FIELDS_DERIVED.
class InventoryItem : public IInventoryItem {
public:
    InventoryItem() = default;
    InventoryItem(const InventoryItem&) = default;
    InventoryItem& operator=(const InventoryItem&) = default;

    int Id() const override { return id; }
    void SetId(int v) override { id = v; }
    int BaseId() const override { return b; }
    void SetBaseId(int v) override { b = v; }
    int Rarity() const override { return r; }
    void SetRarity(int v) override { r = v; }
    int Level() const override { return l; }
    void SetLevel(int v) override { l = v; }
    int Quantity() const override { return q; }
    void SetQuantity(int v) override { q = v; }
    // By id, then rarity, then level.
    int CompareTo(const IInventoryItem& pOther) const override;

    int b = 0;
    int id = 0;
    int r = 0;
    int l = 0;
    int q = 0;
};
ENGINE_JSON_FIELDS(InventoryItem, b, id, r, l, q)

template <class T>
class InventoryData : public DataGroup {
    static_assert(std::is_base_of_v<IInventoryItem, T>, "inventory items implement IInventoryItem");

public:
    explicit InventoryData(int pId) : DataGroup(pId) {
        mItems = AddData(std::make_shared<ListData<T>>(0, nullptr));
        mLastItemId = AddData(std::make_shared<IntegerData>(1, 0));
        mDeletedIds = AddData(std::make_shared<ListData<int>>(2, nullptr));
        mBuzzIds = AddData(std::make_shared<ListData<int>>(3, nullptr));
    }

    int Count() const { return mItems->Count(); }
    // Positions outside 0..Count-1 throw std::out_of_range.
    const T& operator[](int index) const { return (*mItems)[index]; }
    void Set(int index, T item) { mItems->Set(index, std::move(item)); }
    // The live item; after changing its fields call InternalChange.
    T& GetItemByIndex(int pIndex) { return mItems->At(pIndex); }
    // The stored item with that id, or null; valid until the item list changes.
    T* GetItemById(int pId) {
        if (pId <= 0) return nullptr;
        for (int i = 0; i < Count(); ++i)
            if (mItems->At(i).Id() == pId) return &mItems->At(i);
        return nullptr;
    }

    // An item without id (0 or below) gets one, written into the caller's item. Ids are unique: a given
    // id that an item has is refused, and a new id is never one in use.
    bool Insert(T& pInvItem) {
        if (pInvItem.Id() <= 0) {
            GiveNewId(pInvItem, {});
        } else if (HasId(pInvItem.Id())) {
            engine::Debug::LogError("Id of inventory item must be unique!");
            return false;
        }
        mItems->Add(pInvItem);
        if (pInvItem.Id() > mLastItemId->Value()) mLastItemId->SetValue(pInvItem.Id());
        return true;
    }
    // All or nothing for the items; ids handed out before a clash stay handed out. A given id must be
    // free among the stored items and the batch.
    bool Insert(std::vector<T>& pInvItems) {
        std::vector<int> batchIds;  // given ids first, so new ids keep clear of them
        for (const T& item : pInvItems)
            if (item.Id() > 0) batchIds.push_back(item.Id());
        std::vector<int> seen;
        for (T& item : pInvItems) {
            if (item.Id() <= 0) {
                GiveNewId(item, batchIds);
                batchIds.push_back(item.Id());
            } else if (HasId(item.Id()) || std::find(seen.begin(), seen.end(), item.Id()) != seen.end()) {
                engine::Debug::LogError("Id of inventory item must be unique!");
                return false;
            }
            seen.push_back(item.Id());
        }
        int largest = mLastItemId->Value();
        for (const T& item : pInvItems) {
            mItems->Add(item);
            if (item.Id() > largest) largest = item.Id();
        }
        if (largest > mLastItemId->Value()) mLastItemId->SetValue(largest);
        return true;
    }
    bool Update(const T& pInvItem) {
        for (int i = 0; i < Count(); ++i) {
            if (mItems->At(i).Id() == pInvItem.Id()) {
                mItems->Set(i, pInvItem);
                return true;
            }
        }
        engine::Debug::LogError("Could not update item, because Id is not found!");
        return false;
    }
    bool Delete(const T& pInvItem) { return Delete(pInvItem.Id()); }
    bool Delete(int id) {
        for (int i = 0; i < Count(); ++i) {
            if (mItems->At(i).Id() == id) {
                mItems->RemoveAt(i);
                mDeletedIds->Add(id);
                return true;
            }
        }
        engine::Debug::LogError("Could not delete item, because Id is not found!");
        return false;
    }

    void RemoveBuzzId(int pId) {
        if (mBuzzIds->Contain(pId)) mBuzzIds->Remove(pId);
    }
    bool Buzzed(int pId) const { return mBuzzIds->Contain(pId); }
    bool HasBuzz() const { return mBuzzIds->Count() > 0; }
    std::vector<T> GetBuzzedItems() {
        std::vector<T> items;
        for (int i = 0; i < Count(); ++i)
            if (Buzzed(mItems->At(i).Id())) items.push_back(mItems->At(i));
        return items;
    }

    void SortyById(bool des) { SortBy(des, [](const T& t) { return t.Id(); }); }
    void SortyByRarity(bool des) { SortBy(des, [](const T& t) { return t.Rarity(); }); }
    void SortByLevel(bool des) { SortBy(des, [](const T& t) { return t.Level(); }); }
    void SortByQuantity(bool des) { SortBy(des, [](const T& t) { return t.Quantity(); }); }
    void SortByBaseId(bool des) { SortBy(des, [](const T& t) { return t.BaseId(); }); }

    void InternalChange() { mItems->MarkChange(); }

    int LastItemId() const { return mLastItemId->Value(); }
    const std::shared_ptr<ListData<int>>& DeletedIds() const { return mDeletedIds; }
    const std::shared_ptr<ListData<int>>& BuzzIds() const { return mBuzzIds; }

    bool Stage() override { return DataGroup::Stage(); }

private:
    // The most recently deleted id still free, else the next id past the last one that is free.
    void GiveNewId(T& item, const std::vector<int>& pTaken) {
        const auto inUse = [&](int id) {
            return HasId(id) || std::find(pTaken.begin(), pTaken.end(), id) != pTaken.end();
        };
        mLastItemId->SetValue(mLastItemId->Value() + 1);
        int newId = 0;
        while (newId == 0 && mDeletedIds->Count() > 0) {
            const int deleted = mDeletedIds->Get(mDeletedIds->Count() - 1);
            mDeletedIds->RemoveAt(mDeletedIds->Count() - 1);
            if (!inUse(deleted)) newId = deleted;
        }
        if (newId == 0) {
            while (inUse(mLastItemId->Value())) mLastItemId->SetValue(mLastItemId->Value() + 1);
            newId = mLastItemId->Value();
        }
        item.SetId(newId);
        mBuzzIds->Add(newId);
    }
    bool HasId(int id) {
        for (int i = 0; i < Count(); ++i)
            if (mItems->At(i).Id() == id) return true;
        return false;
    }
    template <class Key>
    void SortBy(bool des, Key key) {
        const int n = Count();
        for (int b = 0; b < n - 1; ++b) {
            for (int i = b + 1; i < n; ++i) {
                const int kb = key(mItems->At(b));
                const int ki = key(mItems->At(i));
                if (des ? kb < ki : ki < kb) {
                    T itemB = mItems->At(b);
                    T itemI = mItems->At(i);
                    mItems->Set(b, std::move(itemI));
                    mItems->Set(i, std::move(itemB));
                }
            }
        }
    }

    std::shared_ptr<ListData<T>> mItems;
    std::shared_ptr<IntegerData> mLastItemId;
    std::shared_ptr<ListData<int>> mDeletedIds;
    std::shared_ptr<ListData<int>> mBuzzIds;
};

}  // namespace Utilities::Pattern::Data
