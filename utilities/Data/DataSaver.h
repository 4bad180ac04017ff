#pragma once
// Savers of the saved-data framework: each holds the key-value entries of one named store in memory and
// writes them as one JSON array text under the store's id; the container is the registry of savers and
// the storage back-end (preference store, optionally ".sav" files), with the saver-id index, backup,
// restore, import and a diagnostic dump.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/text/Json.h"
#include "utilities/Common/Encryption.h"

namespace Utilities::Pattern::Data {

using Utilities::AntiCheat::IEncryption;

struct KeyValue {
    std::string k;
    std::string v;

    KeyValue() = default;
    KeyValue(std::string pKey, std::string pValue) : k(std::move(pKey)), v(std::move(pValue)) {}

    // Dotted keys compared piece by piece as integers; a key that runs out first compares equal.
    // A piece that is not a decimal number throws std::invalid_argument.
    int CompareTo(const KeyValue& other) const;
    bool operator==(const KeyValue&) const = default;
};
ENGINE_JSON_FIELDS(KeyValue, k, v)

// The entries of one store, held in memory and written whole as one JSON array text under the store's id.
//
// A stored text that cannot be read (damaged, truncated, not UTF-8, or not one JSON array of {k, v}
// texts) gives an empty list, so the values read their defaults, as for a store never written. Since the
// next save writes over it, the old text is first kept aside, byte for byte, in the preference store
// (whatever the back-end) under "<id>:unreadable:1" (Utilities::Common::KeptText), and an error says
// what was found and where it is kept. The key is numbered, not timed, so loading the same damaged text
// again reuses its copy; a later, different damaged text goes to ":2" and on. To put it back, a person
// mends the text and imports it under the id. Kept texts are no stores: the ':' keeps them out of the
// saver-id index, backups and imports, and DeleteAll leaves them.
class DataSaver {
public:
    static constexpr bool ENCRYPT_KEY = false;

    std::shared_ptr<IEncryption> encryption;
    std::string idString;
    std::vector<KeyValue> dataList;

    // Loads the store's text from the back-end; a missing text gives an empty list, an unreadable one too
    // after it is kept aside (see above).
    DataSaver(std::string pSaverIdString, std::shared_ptr<IEncryption> pEncryption);

    // The entry's slot index (a new entry is appended). A key or value that is not valid UTF-8 cannot be
    // stored as it is and throws std::invalid_argument (nothing changes).
    int Set(const std::string& pKey, const std::string& pValue);
    // An index outside the list throws std::out_of_range; a value that is not UTF-8 as above.
    void Set(int pIndex, const std::string& pValue);
    std::optional<std::string> Get(const std::string& pKey, int& pIndex);
    std::optional<std::string> Get(int pIndex);
    bool GetBoolean(const std::string& pKey, int& pIndex, bool pDefaultValue);
    void Remove(const std::string& pKey);
    // Sorts the given indexes from highest to lowest (in place) and removes those entries.
    void RemoveKeys(std::vector<int>& pCleanableKeys);
    void RemoveAll();
    void Save(bool pForce);
    // The entries as a JSON array in key order; the slot order is left as it is. A key that is not a
    // dotted number (stored by hand) is logged and the entries come in slot order.
    std::string GetCurrentData() const;
    std::string GetSavedData() const;

    bool IsChanged() const { return mIsChanged; }
    // Changes whenever entries are removed or reordered, so cached slot indexes can tell they are stale.
    uint64_t LayoutVersion() const { return mLayoutVersion; }
    // Reads the list again from the back-end, dropping what was not saved (after an import).
    void ReloadFromStorage();

private:
    void LoadList();
    void CheckText(const std::string& pKey, const std::string& pValue) const;
    std::string Encrypt(const std::string& value);
    std::optional<std::string> Decrypt(const std::string& encryptStr);

    void NewLayout();

    bool mIsChanged = false;
    bool mIsEncrypt = false;
    uint64_t mLayoutVersion = 0;
};

class DataSaverContainer {
public:
    static constexpr bool USE_PLAYERPREFS = true;
    static constexpr bool USE_BINARY = false;

    // The registry of live savers.
    static std::unordered_map<std::string, std::shared_ptr<DataSaver>>& savers();

    static std::shared_ptr<DataSaver> GetSaver(const std::string& pIdString);
    // Saver ids are preference keys and pieces of the saver-id index: an id may not be empty, be the
    // index's own key or hold its separator ':' (nor, with ".sav" files, be an unsafe file name).
    static bool IsValidSaverId(const std::string& pIdString, std::string& why);
    // Null (and the error "Saver <id> Existed") when the id is registered already; null and an error
    // when it cannot be a saver id.
    static std::shared_ptr<DataSaver> CreateSaver(const std::string& pIdString,
                                                  std::shared_ptr<IEncryption> pEncryption = nullptr,
                                                  bool storeSaverKey = true);
    static void RemoveSaverKey(const std::string& pKey);
    static void ReplaceSaver(const std::string& pKey, std::shared_ptr<DataSaver> dataSaver);
    static std::vector<std::string> GetSaverKeys();
    static std::string GetData(const std::string& pSaverKey);
    static void SetData(const std::string& pSaverKey, const std::string& pData);
    // The backup text. A store whose text is unreadable is backed up as an empty list (its text kept
    // aside as a saver's load keeps it), so the backup stays restorable.
    static std::string GetAllData();
    static std::optional<std::vector<KeyValue>> GetAllDataKeyValues(const std::string& pSaverKey);
    // Every non-empty indexed id, in index order, with its parsed list (none where unreadable).
    static std::vector<std::pair<std::string, std::optional<std::vector<KeyValue>>>> GetAllDataKeyValues();
    // The whole import text checked before anything is written: after an optional byte-order mark, one
    // JSON array of {k, v} texts, each k a valid saver id named once, each v empty or a saver's stored
    // list (an array of {k, v} texts keyed by dotted numbers). A bad text is refused with the reason
    // logged ("Import refused: ...") and gives nothing.
    static std::optional<std::vector<KeyValue>> CheckImport(std::string_view pJsonData);
    // Writes the stores of a checked import text to the back-end; false (nothing written) when it was
    // refused. With `pReloadLiveSavers`, the live savers of those stores then read their lists again, so
    // they hold the imported values and their next save does not write the old lists over them (a
    // restore does this).
    static bool ImportData(const std::string& pJsonData, bool pReloadLiveSavers = false);
    // File failures throw std::runtime_error.
    static void BackupData(const std::string& pFilePath);
    // What ImportData says of the file's text (true for an empty file).
    static bool RestoreData(const std::string& pFilePath);
    // Empties every live saver's store; texts kept aside from unreadable stores stay.
    static void DeleteAll();
    static void LogData();

    // The preference key of the saver-id index.
    static const char* IndexKey() { return NOTHING; }

private:
    static constexpr const char* NOTHING = "6597123654782136";
    static void StoreSaverKey(const std::string& pSaverKey);
};

}  // namespace Utilities::Pattern::Data
