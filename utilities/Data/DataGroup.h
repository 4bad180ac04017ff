#pragma once
// An inner node of the saved-data tree: owns an ordered list of children and forwards every tree
// operation to them. Staging can run at once or one leaf per frame on the scheduler host.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Routine.h"
#include "engine/text/NumberFormat.h"
#include "utilities/Data/FunData.h"

namespace Utilities::Pattern::Data {

class DataGroup : public FunData {
public:
    explicit DataGroup(int pId) : FunData(pId) {}

    int ChildCount() const { return static_cast<int>(mChildren.size()); }

    // Appends the child unless its id is taken (then logs "ID <id> is aldready exited!").
    template <class T>
    std::shared_ptr<T> AddData(std::shared_ptr<T> pData) {
        if (!pData) {
            engine::Debug::LogError("No data node given to add");
            return pData;
        }
        if (CheckExistedID(pData->Id())) return pData;
        mChildren.push_back(pData);
        return pData;
    }
    template <class T>
    std::shared_ptr<T> AddDataManually(std::shared_ptr<T> pData) {
        mChanged = true;
        return AddData(std::move(pData));
    }
    template <class T>
    std::shared_ptr<T> GetData(int pId) const {
        for (const Ptr& child : mChildren)
            if (child->Id() == pId) return std::dynamic_pointer_cast<T>(child);
        return nullptr;
    }
    // Null for a position outside the children.
    template <class T>
    std::shared_ptr<T> GetDataByIndex(int pIndex) const {
        if (pIndex < 0 || pIndex >= ChildCount()) return nullptr;
        return std::dynamic_pointer_cast<T>(mChildren[static_cast<size_t>(pIndex)]);
    }
    // Null for an empty group.
    template <class T>
    std::shared_ptr<T> GetRandomData() const {
        if (mChildren.empty()) return nullptr;
        return GetDataByIndex<T>(RandomIndex());
    }
    void RemoveData(int pId);

    // All entries of the group's saver, in key order.
    std::string GetJsonData() const;
    std::string GetSavedData() const;
    void Save(bool pForce);
    // Stages one node per frame; ignored (with its callback) while a staging of this group runs.
    void StageAsync(std::function<void()> pOnCompleted);
    void SaveAsync(std::function<void()> pOnCompleted);
    void CleanData();
    bool IsStagging() const { return *mIsStagging; }

    const std::vector<Ptr>* Children() const override { return &mChildren; }
    void Load(const std::string& pBaseKey, const std::string& pSaverIdString) override;
    void PostLoad() override;
    void ClearIndex() override;
    void OnApplicationPaused(bool pPaused) override;
    void OnApplicationQuit() override;
    void Reload(bool pClearIndex) override;
    void Reset() override;
    bool Stage() override;
    bool Cleanable() override;

    // The nodes a spread-out staging visits: every leaf below the root, depth first, and every group
    // without children.
    static std::vector<Ptr> GetDescendant(const Ptr& pRoot);

private:
    bool CheckExistedID(int pId) const;
    static int RandomIndex(int count);
    int RandomIndex() const { return RandomIndex(ChildCount()); }
    std::vector<int> GetCleanableIndexes() const;
    // Takes no reference to the group: the nodes and the running flag are shared with it.
    static engine::Routine IEStageAsync(std::vector<Ptr> pListData, std::function<void()> pOnCompleted,
                                        std::shared_ptr<bool> pStagging);

    std::vector<Ptr> mChildren;
    std::shared_ptr<bool> mIsStagging = std::make_shared<bool>(false);
    bool mChanged = false;
};

}  // namespace Utilities::Pattern::Data
