/*
 * Forwards loading, staging, resetting and application events from a group to its children, and
 * hands the staged result to the saver found under the group's saver id. Load has to come first,
 * since it passes the keys and the saver id down the tree. Save stages the whole subtree in one
 * call, while SaveAsync spreads the same work over frames and saves at the end. mChanged records
 * structural changes such as a removed child, and the next Stage reports and clears it.
 */
#include "utilities/Data/DataGroup.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "utilities/Common/CoroutineUtil.h"
#include "utilities/Common/WaitUtil.h"
#include "utilities/Data/DataSaver.h"

namespace Utilities::Pattern::Data {

bool DataGroup::CheckExistedID(int pId) const {
    for (const Ptr& child : mChildren) {
        if (child->Id() == pId) {
            engine::Debug::LogError(engine::StringFormat("ID {0} is aldready exited!", pId));
            return true;
        }
    }
    return false;
}

int DataGroup::RandomIndex(int count) {
    return engine::Random::Range(0, count);
}

void DataGroup::RemoveData(int pId) {
    auto it = std::find_if(mChildren.begin(), mChildren.end(), [&](const Ptr& c) { return c->Id() == pId; });
    if (it == mChildren.end()) return;
    mChildren.erase(it);
    // The node is gone from the list, so no child can report this change; the flag makes the next
    // Stage return true.
    mChanged = true;
}

// Reads from the live saver without staging first. GetSavedData asks the container by id instead
// and needs no live saver here.
std::string DataGroup::GetJsonData() const {
    std::shared_ptr<DataSaver> saver = GetDataSaver();
    if (!saver) {
        engine::Debug::LogError("No saver registered under the id \"" + mSaverIdString + "\"");
        return "";
    }
    return saver->GetCurrentData();
}

std::string DataGroup::GetSavedData() const {
    return DataSaverContainer::GetData(mSaverIdString);
}

void DataGroup::Save(bool /*pForce*/) {
    // Staging comes first so that the saver holds the new values; when nothing changed, the saver
    // is not called at all.
    if (!Stage()) return;
    std::shared_ptr<DataSaver> saver = GetDataSaver();
    if (!saver) {
        engine::Debug::LogError("No saver registered under the id \"" + mSaverIdString + "\"");
        return;
    }
    saver->Save(false);
}

std::vector<FunData::Ptr> DataGroup::GetDescendant(const Ptr& pRoot) {
    const std::vector<Ptr>* children = pRoot->Children();
    // A root with leaf A and a group holding B and C yields A, B, C. The groups in between are
    // left out, but an empty group stands for itself.
    if (!children || children->empty()) return {pRoot};
    std::vector<Ptr> list;
    for (const Ptr& child : *children) {
        std::vector<Ptr> sub = GetDescendant(child);
        list.insert(list.end(), sub.begin(), sub.end());
    }
    return list;
}

void DataGroup::StageAsync(std::function<void()> pOnCompleted) {
    if (*mIsStagging) return;
    Ptr self = weak_from_this().lock();
    if (!self) {
        // Not owned by a shared pointer: a childless group is staged within this call only, so a
        // non-owning handle is enough.
        self = Ptr(Ptr(), this);
    }
    // The node list is fixed at this point, so children added while the staging runs are not
    // visited.
    Utilities::Common::CoroutineUtil::StartCoroutine(IEStageAsync(GetDescendant(self), std::move(pOnCompleted), mIsStagging));
}

engine::Routine DataGroup::IEStageAsync(std::vector<Ptr> pListData, std::function<void()> pOnCompleted,
                                        std::shared_ptr<bool> pStagging) {
    *pStagging = true;
    for (size_t i = 0; i < pListData.size(); ++i) {
        pListData[i]->Stage();
        // One node per frame: ten nodes take ten frames, and the callback follows a frame after
        // the last node.
        co_await engine::NextFrame();
    }
    // Called while the flag is still set, so a StageAsync on the same group from inside the
    // callback is ignored.
    if (pOnCompleted) pOnCompleted();
    *pStagging = false;
}

void DataGroup::SaveAsync(std::function<void()> pOnCompleted) {
    // Copied so that the callback does not touch the group, which may be gone when staging ends.
    // The saver is looked up only then.
    const std::string saverId = mSaverIdString;
    StageAsync([saverId, pOnCompleted]() {
        if (std::shared_ptr<DataSaver> saver = DataSaverContainer::GetSaver(saverId))
            saver->Save(false);
        else
            engine::Debug::LogError("No saver registered under the id \"" + saverId + "\"");
        // Runs whether or not a saver was found. Unlike Save, this path also saves when no node
        // changed.
        if (pOnCompleted) pOnCompleted();
    });
}

std::vector<int> DataGroup::GetCleanableIndexes() const {
    std::vector<int> indexes;
    for (const Ptr& child : mChildren)
        if (child->Cleanable() && child->Index() >= 0) indexes.push_back(child->Index());
    return indexes;
}

void DataGroup::CleanData() {
    std::vector<int> indexes = GetCleanableIndexes();
    if (indexes.empty()) return;
    std::shared_ptr<DataSaver> saver = GetDataSaver();
    if (!saver) {
        engine::Debug::LogError("No saver registered under the id \"" + mSaverIdString + "\"");
        return;
    }
    // The indexes are collected before the removal, and afterwards the children all drop theirs,
    // not just the cleaned ones, so that none keeps an index from before it.
    saver->RemoveKeys(indexes);
    ClearIndex();
}

void DataGroup::Load(const std::string& pBaseKey, const std::string& pSaverIdString) {
    // Must run before the loop, because the children take this group's mKey as their base key.
    FunData::Load(pBaseKey, pSaverIdString);
    for (const Ptr& child : mChildren) child->Load(mKey, pSaverIdString);
}

void DataGroup::PostLoad() {
    for (const Ptr& child : mChildren) child->PostLoad();
}

void DataGroup::ClearIndex() {
    for (const Ptr& child : mChildren) child->ClearIndex();
}

void DataGroup::OnApplicationPaused(bool pPaused) {
    for (const Ptr& child : mChildren) child->OnApplicationPaused(pPaused);
}

void DataGroup::OnApplicationQuit() {
    for (const Ptr& child : mChildren) child->OnApplicationQuit();
}

void DataGroup::Reload(bool pClearIndex) {
    if (pClearIndex) mIndex = -1;
    for (const Ptr& child : mChildren) child->Reload(pClearIndex);
}

void DataGroup::Reset() {
    for (const Ptr& child : mChildren) child->Reset();
}

bool DataGroup::Stage() {
    bool changed = mChanged;
    // The child is staged on the left of ||, so a change already found does not skip the remaining
    // children.
    for (const Ptr& child : mChildren) changed = child->Stage() || changed;
    mChanged = false;
    return changed;
}

bool DataGroup::Cleanable() {
    for (const Ptr& child : mChildren)
        if (child->Cleanable()) return true;
    return false;
}

}  // namespace Utilities::Pattern::Data
