#pragma once
// Owns a game's main data groups, by the saver that stores them: loads them, passes pause, resume and
// quit down the trees and saves every saver with changes on pause and quit. A game derives its own
// manager, creates its savers, registers its groups and calls Init.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ScriptBehaviour.h"
#include "utilities/Data/DataGroup.h"
#include "utilities/Data/DataSaver.h"

namespace Utilities::Pattern::Data {

class DataManager : public engine::ScriptBehaviour {
public:
    using GroupList = std::vector<std::shared_ptr<DataGroup>>;

    DataManager() = default;

    virtual void Init();
    virtual void PushLocalDataToServer() {}

    void Reload(bool pClearCache);
    void Save(bool pForce);
    // Writes a backup text to storage, then reloads every tree from its saver; a text the import
    // check refuses (see DataSaverContainer::CheckImport) changes nothing.
    void Import(const std::string& pJsonData);

    // The text of a registered TextAsset, decrypted when an encryption is given; "" (logged) when
    // there is none.
    static std::string LoadFile(const std::string& pPath, const std::shared_ptr<IEncryption>& pEncryption);

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    const std::vector<std::pair<std::string, GroupList>>& MainGroups() const { return mMainGroups; }

protected:
    template <class T>
    std::shared_ptr<T> AddMainDataGroup(std::shared_ptr<T> pDataGroup, const std::shared_ptr<DataSaver>& pSaver) {
        if (!pDataGroup || !pSaver) {
            engine::Debug::LogError("A main data group needs a group and a saver");
            return pDataGroup;
        }
        Register(pDataGroup, pSaver->idString);
        return pDataGroup;
    }

    // Saver id -> its main groups, both in order of first registration.
    std::vector<std::pair<std::string, GroupList>> mMainGroups;

private:
    void Register(std::shared_ptr<DataGroup> group, const std::string& saverId);
    void Load();
    void PostLoad();
    template <class F>
    void ForEachGroup(F&& f) {
        for (auto& [id, groups] : mMainGroups)
            for (auto& group : groups) f(id, group);
    }
};

}  // namespace Utilities::Pattern::Data
