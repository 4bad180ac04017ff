#pragma once
// A list leaf of the saved-data tree, stored as a bare JSON array. Change detection is by mark only:
// every mutating operation marks it, elements changed in place need MarkChange.
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "utilities/Common/JsonHelper.h"
#include "utilities/Data/FunData.h"

namespace Utilities::Pattern::Data {

template <class T>
class ListData : public FunData {
public:
    using List = std::vector<T>;
    using ListPtr = std::shared_ptr<List>;

    // Keeps that very list as the defaults; the live list is always a copy of them, so changes to the
    // values never reach the defaults.
    ListData(int pId, ListPtr pDefaultValues) : FunData(pId), mDefaultValues(std::move(pDefaultValues)) {}
    // The array form copies the elements into a new default list.
    ListData(int pId, const List& pDefaultValues)
        : FunData(pId), mDefaultValues(std::make_shared<List>(pDefaultValues)) {}

    void SetValues(ListPtr values) {
        if (values == mValues) return;
        mValues = std::move(values);
        mChanged = true;
    }
    const ListPtr& GetValues() const { return mValues; }
    int Count() const { return mValues ? static_cast<int>(mValues->size()) : 0; }
    // Positions outside the list throw std::out_of_range.
    const T& operator[](int index) const { return Checked()->at(Position(index)); }
    const T& Get(int index) const { return (*this)[index]; }
    // The live element, for changes in place (which then need MarkChange).
    T& At(int index) { return Checked()->at(Position(index)); }
    void Set(int index, T value) {
        Checked()->at(Position(index)) = std::move(value);
        mChanged = true;
    }
    void Add(T value) {
        Ensure();
        mValues->push_back(std::move(value));
        mChanged = true;
    }
    void AddRange(const List& values) {
        Ensure();
        mValues->insert(mValues->end(), values.begin(), values.end());
        mChanged = true;
    }
    void Remove(const T& value) {
        List* list = Checked();
        auto it = std::find(list->begin(), list->end(), value);
        if (it != list->end()) list->erase(it);
        mChanged = true;
    }
    void RemoveAt(int pIndex) {
        List* list = Checked();
        const size_t pos = Position(pIndex);
        if (pos >= list->size()) throw std::out_of_range("Index was out of range.");
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(pos));
        mChanged = true;
    }
    bool Contain(const T& value) const {
        return mValues && std::find(mValues->begin(), mValues->end(), value) != mValues->end();
    }
    void Sort() {
        List* list = Checked();
        std::stable_sort(list->begin(), list->end());
        mChanged = true;
    }
    void Reverse() {
        List* list = Checked();
        std::reverse(list->begin(), list->end());
        mChanged = true;
    }
    void MarkChange() { mChanged = true; }
    bool IsChanged() const { return mChanged; }

    void Load(const std::string& pBaseKey, const std::string& pSaverIdString) override {
        FunData::Load(pBaseKey, pSaverIdString);
        mValues = GetSavedValues();
    }
    bool Stage() override {
        if (!mChanged) return false;
        const std::string text = Utilities::Common::JsonHelper::ListToJson(mValues ? *mValues : List{});
        // The writer refused the list (logged): the stored text stays rather than being emptied.
        if (text.empty() || !SetStringValue(text)) return false;
        mChanged = false;
        return true;
    }
    void Reload(bool pClearIndex) override {
        FunData::Reload(pClearIndex);
        mValues = GetSavedValues();
        mChanged = false;
    }
    void Reset() override {
        mValues = CopyOfDefaults();
        mChanged = true;
    }
    bool Cleanable() override { return false; }

private:
    ListPtr GetSavedValues() {
        std::optional<std::string> text = GetStringValue();
        if (!text || text->empty()) return CopyOfDefaults();
        std::optional<List> read = Utilities::Common::JsonHelper::GetJsonList<T>(*text);
        mValues = read ? std::make_shared<List>(std::move(*read)) : nullptr;
        return mValues;
    }
    ListPtr CopyOfDefaults() const { return mDefaultValues ? std::make_shared<List>(*mDefaultValues) : nullptr; }
    void Ensure() {
        if (!mValues) mValues = std::make_shared<List>();
    }
    List* Checked() const {
        if (!mValues) throw std::logic_error("The list of " + mKey + " is absent");
        return mValues.get();
    }
    static size_t Position(int index) {
        if (index < 0) throw std::out_of_range("Index was out of range.");
        return static_cast<size_t>(index);
    }

    ListPtr mValues;
    ListPtr mDefaultValues;
    bool mChanged = false;
};

}  // namespace Utilities::Pattern::Data
