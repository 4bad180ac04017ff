#pragma once
// A node of the saved-data tree: an id, a dotted key made from its ancestors' ids and its own, the id of
// the saver that stores it and a cached slot index into that saver's entries.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Utilities::Pattern::Data {

class DataSaver;

class FunData : public std::enable_shared_from_this<FunData> {
public:
    using Ptr = std::shared_ptr<FunData>;

    explicit FunData(int pId) : mId(pId) {}
    virtual ~FunData() = default;
    FunData(const FunData&) = delete;
    FunData& operator=(const FunData&) = delete;

    const std::string& Key() const { return mKey; }
    int Id() const { return mId; }
    // -1 also when the saver's entries were removed or reordered since the slot was found (by this
    // tree or another tree stored in the same saver), so a stale position is never used.
    int Index() const;
    // The saver registered under the node's saver id, or null.
    std::shared_ptr<DataSaver> GetDataSaver() const;
    const std::string& SaverIdString() const { return mSaverIdString; }

    // Null for leaves.
    virtual const std::vector<Ptr>* Children() const { return nullptr; }
    virtual void Load(const std::string& pBaseKey, const std::string& pSaverIdString);
    virtual void PostLoad() {}
    // Failures (no saver, a slot outside the list) are logged; the value is then not written and the
    // result is false, so a value kind keeps its change mark for the next staging.
    virtual bool SetStringValue(const std::string& pValue);
    // Nothing when the entry does not exist (or the saver is missing, which is logged).
    virtual std::optional<std::string> GetStringValue();
    virtual void ClearIndex() { mIndex = -1; }
    virtual void OnApplicationPaused(bool /*pPaused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void Reload(bool pClearIndex) {
        if (pClearIndex) mIndex = -1;
    }
    virtual void Reset() = 0;
    virtual bool Stage() = 0;
    virtual bool Cleanable() = 0;

protected:
    int mId;
    std::string mKey;
    int mIndex = -1;
    std::string mSaverIdString;

private:
    // The saver's layout version when mIndex was found.
    uint64_t mIndexVersion = 0;
    // mIndex, or -1 when it is stale for `saver`.
    int CheckedIndex(const DataSaver& saver);
};

}  // namespace Utilities::Pattern::Data
