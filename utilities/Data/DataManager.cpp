/*
 * Runs the life cycle of the registered main groups, kept in lists per saver id. Groups are
 * registered first, then Init loads them and runs their PostLoad. Save stages the groups and
 * writes only through the savers of those that changed. Import replaces the savers' data and then
 * reloads the trees, and pausing or quitting notifies the groups before saving.
 */
#include "utilities/Data/DataManager.h"

#include "engine/core/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "utilities/Common/JsonHelper.h"
#include "utilities/Data/TextAsset.h"

namespace Utilities::Pattern::Data {

void DataManager::Register(std::shared_ptr<DataGroup> group, const std::string& saverId) {
    GroupList* list = nullptr;
    for (auto& [id, groups] : mMainGroups)
        if (id == saverId) list = &groups;
    if (!list) {
        mMainGroups.emplace_back(saverId, GroupList{});
        list = &mMainGroups.back().second;
    } else {
        // Ids are compared only within one saver's list, so groups under different savers may
        // share an id. A repeated id is logged and the group is still appended.
        for (const auto& existing : *list)
            if (existing->Id() == group->Id())
                engine::Debug::LogError(engine::StringFormat("Main Data Group with id {0} is already existed", group->Id()));
    }
    list->push_back(std::move(group));
}

void DataManager::Init() {
    // The groups are all loaded before the first PostLoad runs, so a PostLoad may rely on values
    // in another group.
    Load();
    PostLoad();
}

void DataManager::Load() {
    ForEachGroup([](const std::string& id, const std::shared_ptr<DataGroup>& g) { g->Load("", id); });
}

void DataManager::PostLoad() {
    ForEachGroup([](const std::string&, const std::shared_ptr<DataGroup>& g) { g->PostLoad(); });
}

void DataManager::Reload(bool pClearCache) {
    ForEachGroup([&](const std::string&, const std::shared_ptr<DataGroup>& g) { g->Reload(pClearCache); });
}

void DataManager::Save(bool /*pForce*/) {
    // Staging is finished for the groups before any saver is written, so when two groups share a
    // saver, its first Save already includes the changes of both.
    std::vector<std::shared_ptr<DataGroup>> changed;
    ForEachGroup([&](const std::string&, const std::shared_ptr<DataGroup>& g) {
        if (g->Stage()) changed.push_back(g);
    });
    // Every saver of this save lands in one transaction.
    engine::PlayerPrefs::SaveScope together;
    for (const auto& g : changed) {
        if (std::shared_ptr<DataSaver> saver = g->GetDataSaver())
            saver->Save(false);
        else
            engine::Debug::LogError("No saver registered under the id \"" + g->SaverIdString() + "\"");
    }
}

void DataManager::Import(const std::string& pJsonData) {
    // The live savers take the imported lists, so the trees see the imported values. A refused import
    // (its reason logged) changes nothing, the values not saved yet included.
    if (!DataSaverContainer::ImportData(pJsonData, true)) return;
    // Clears the cached indexes as well, since they belong to the lists that the import replaced.
    Reload(true);
}

void DataManager::OnApplicationPause(bool paused) {
    // Groups hear of the pause first, so values they change in response are included in the Save
    // below. On resume they are notified and nothing is saved.
    ForEachGroup([&](const std::string&, const std::shared_ptr<DataGroup>& g) { g->OnApplicationPaused(paused); });
    if (!paused) return;
    Save(false);
    PushLocalDataToServer();
}

void DataManager::OnApplicationQuit() {
    ForEachGroup([](const std::string&, const std::shared_ptr<DataGroup>& g) { g->OnApplicationQuit(); });
    // Comes after the quit notifications, to catch their changes, and before the push, so that the
    // push runs on saved state.
    Save(false);
    PushLocalDataToServer();
}

// Returns the asset's text, decrypted when an encryption is given and unchanged when it is null. A
// missing asset or a failed decryption is logged and gives an empty string, which callers cannot
// tell from an empty file.
std::string DataManager::LoadFile(const std::string& pPath, const std::shared_ptr<IEncryption>& pEncryption) {
    TextAsset* asset = engine::Resources::Load<TextAsset>(pPath);
    if (!asset) {
        engine::Debug::LogError("File " + pPath + " not found");
        return "";
    }
    std::string text = asset->text();
    if (pEncryption) {
        try {
            text = pEncryption->Decrypt(text);
        } catch (const std::exception& e) {
            engine::Debug::LogError("File " + pPath + " could not be decrypted: " + e.what());
            return "";
        }
    }
    return text;
}

}  // namespace Utilities::Pattern::Data
