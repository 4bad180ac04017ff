/*
 * Keeps named stores of key-value entries in memory and writes each one back whole as JSON text. A
 * saver loads its list when it is built; edits then touch only that list and set a changed flag,
 * until Save hands the text to the container, which passes it to the storage back-end. Values stay
 * encrypted inside the list and are decrypted only when read. The container shares one registry of
 * live savers and one stored index of ids: backup walks the index and reads stored text, so
 * unsaved edits are not in it, while import checks its whole text before the first write.
 */
#include "utilities/Data/DataSaver.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/NumberParse.h"
#include "engine/text/Encoding.h"
#include "engine/text/StringUtil.h"
#include "utilities/Common/BinarySaver.h"
#include "utilities/Common/JsonHelper.h"
#include "utilities/Common/KeptText.h"

namespace Utilities::Pattern::Data {

using Utilities::Common::JsonHelper;
using Utilities::Common::KeptText;
using Utilities::Pattern::DataBasic::BinarySaver;

namespace {

// Throws rather than guessing a number, so code that sorts must first make sure that the keys are
// dotted numbers, as GetCurrentData does.
int ParsePiece(const std::string& piece) {
    int v = 0;
    if (!engine::TryParseInt(piece, v)) throw std::invalid_argument("Input string was not in a correct format.");
    return v;
}

// The key order is not a strict weak ordering (1.2 equals both 1.2.5 and 1.2.6), which the standard
// sorts do not allow; a plain merge sort is well defined for any comparison.
void MergeSort(std::vector<KeyValue>& items) {
    // Works bottom-up: runs of width 1, 2, 4 and so on are merged pairwise. Five items take three
    // passes, with widths 1, 2 and 4.
    if (items.size() < 2) return;
    std::vector<KeyValue> buffer(items.size());
    for (size_t width = 1; width < items.size(); width *= 2) {
        for (size_t lo = 0; lo < items.size(); lo += 2 * width) {
            // Both bounds are clamped to the list size for the tail. With five items and width 2,
            // the last run starts at 4 and has mid = hi = 5, so it is copied over unmerged. In the
            // merge itself the right item goes first only when it is strictly smaller, so equal
            // keys keep their slot order.
            const size_t mid = std::min(lo + width, items.size());
            const size_t hi = std::min(lo + 2 * width, items.size());
            size_t a = lo, b = mid, o = lo;
            while (a < mid && b < hi) buffer[o++] = items[b].CompareTo(items[a]) < 0 ? items[b++] : items[a++];
            while (a < mid) buffer[o++] = items[a++];
            while (b < hi) buffer[o++] = items[b++];
        }
        // Each pass writes into the buffer, so the swap makes its result the input of the next
        // pass and leaves the final order in `items`.
        items.swap(buffer);
    }
}

// A key of the data tree: pieces split on "." that each read as a 32-bit integer (what the key order
// compares).
bool IsDottedNumber(const std::string& key) {
    // Only whether the parse succeeds matters; the number itself is thrown away.
    int v = 0;
    for (const std::string& piece : engine::Split(key, '.'))
        if (!engine::TryParseInt(piece, v)) return false;
    return true;
}

std::string Quoted(std::string_view text) {
    return "\"" + engine::Printable(text) + "\"";
}

// Reads a saver's stored text strictly: one JSON array of {k, v} texts (with `dottedKeys`, keys that are
// dotted numbers). False, with the reason in `why`, for anything else; the lenient record reader would
// turn a damaged entry into an empty one and so lose it on the next save.
bool ReadStoredList(std::string_view text, bool dottedKeys, std::vector<KeyValue>& out, std::string& why) {
    // On failure `out` can still hold the entries read before the bad one, so a caller that goes
    // on using the list must clear it, as LoadList does.
    out.clear();
    engine::JsonValue doc;
    std::string error;
    if (!engine::ParseJson(text, doc, error) || !doc.is_array()) {
        why = "the text is not one JSON array" + (error.empty() ? "" : " (" + error + ")");
        return false;
    }
    out.reserve(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) {
        std::string k, v;
        // Entries are counted from 1 in messages: index 0 is reported as "entry 1".
        const std::string entry = "entry " + std::to_string(i + 1);
        if (!engine::TextMember(doc[i], "k", k)) {
            why = entry + " has no text \"k\"";
            return false;
        }
        if (!engine::TextMember(doc[i], "v", v)) {
            why = entry + " has no text \"v\"";
            return false;
        }
        // Loading passes false here, so a store with hand-made keys still opens; the import check
        // passes true.
        if (dottedKeys && !IsDottedNumber(k)) {
            why = "the key " + Quoted(k) + " of " + entry + " is not a dotted number";
            return false;
        }
        out.emplace_back(std::move(k), std::move(v));
    }
    return true;
}

// Whether `text` is a saver's stored list whose keys are dotted numbers.
bool IsSaverText(std::string_view text, std::string& why) {
    // The parsed list is dropped; only the verdict and the reason are wanted.
    std::vector<KeyValue> list;
    return ReadStoredList(text, true, list, why);
}

}  // namespace

// Pieces compare as numbers, not as text: "1.2" comes before "1.10" because 2 < 10. Parsing stops
// at the first difference, so a bad piece after that point does not throw.
int KeyValue::CompareTo(const KeyValue& other) const {
    const std::vector<std::string> mine = engine::Split(k, '.');
    const std::vector<std::string> theirs = engine::Split(other.k, '.');
    const size_t n = std::min(mine.size(), theirs.size());
    for (size_t i = 0; i < n; ++i) {
        const int a = ParsePiece(mine[i]);
        const int b = ParsePiece(theirs[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    // All shared pieces are equal, so a key and its longer form, such as "1.2" and "1.2.5", tie.
    // This is not an equality test for keys; lookups compare the whole text instead.
    return 0;
}

// ---- DataSaver ----

void DataSaver::NewLayout() {
    // Unique across savers, so a replaced saver never matches an index cached for the old one.
    static uint64_t counter = 0;
    // The counter is raised before use, so versions start at 1 and the field's initial 0 never
    // stands for a real layout.
    mLayoutVersion = ++counter;
}

DataSaver::DataSaver(std::string pSaverIdString, std::shared_ptr<IEncryption> pEncryption)
    : encryption(std::move(pEncryption)), idString(std::move(pSaverIdString)) {
    NewLayout();
    // Fixed once at construction: whether values are encrypted depends on the encryption passed
    // here, not on a later change to the public field.
    mIsEncrypt = encryption != nullptr;
    LoadList();
}

void DataSaver::ReloadFromStorage() {
    // The new list may have other entries in other slots, so the layout version has to change too,
    // or slot indexes cached by callers would point at the wrong entries.
    LoadList();
    mIsChanged = false;
    NewLayout();
}

// Leaves the changed flag alone. After a failed read in a new saver the flag is still false, so an
// unforced Save does not write the empty list over the stored text until something is edited.
void DataSaver::LoadList() {
    const std::string text = DataSaverContainer::GetData(idString);
    dataList.clear();
    if (text.empty()) {
        // Never written: the list reader reports it (naming "KeyValue"); there is nothing to keep.
        JsonHelper::GetJsonList<KeyValue>(text);
        return;
    }
    std::string why;
    if (ReadStoredList(text, false, dataList, why)) return;
    // Drops the entries read before the damaged one, so the saver starts empty instead of with
    // part of a store.
    dataList.clear();
    // The next save writes over the stored text, so it is kept aside first.
    const std::string kept = KeptText::Keep(idString, text);
    engine::Debug::LogError("Saver " + idString + ": its stored text (" + std::to_string(text.size()) +
                            " bytes) is no list of KeyValue entries {k, v}: " + why +
                            ". The saver starts empty and its values read their defaults; the old text is kept "
                            "under the preference key " + Quoted(kept));
}

std::string DataSaver::Encrypt(const std::string& value) {
    return mIsEncrypt ? encryption->Encrypt(value) : value;
}

std::optional<std::string> DataSaver::Decrypt(const std::string& encryptStr) {
    // Without encryption the stored text is the value itself, so this path cannot fail.
    if (!mIsEncrypt) return encryptStr;
    // A damaged or tampered entry reads as absent (so the value's default is used) instead of failing
    // the whole load.
    try {
        return encryption->Decrypt(encryptStr);
    } catch (const std::exception& e) {
        engine::Debug::LogError("Saver " + idString + " holds an entry that cannot be decrypted: " + e.what());
        return std::nullopt;
    }
}

// Runs on the plain key and value, before encryption and before the list is touched, so a throw
// leaves the saver as it was.
void DataSaver::CheckText(const std::string& pKey, const std::string& pValue) const {
    // The JSON a store is written as carries texts byte for byte, and only UTF-8 ones.
    if (!engine::IsValidUtf8(pKey) || !engine::IsValidUtf8(pValue))
        throw std::invalid_argument("Saver " + idString + ": the key or value of " + Quoted(pKey) +
                                    " is not valid UTF-8; it is not stored");
}

// Replaces the first entry with this key or appends a new one. Neither moves an existing slot, so
// the layout version stays the same and cached indexes remain good.
int DataSaver::Set(const std::string& pKey, const std::string& pValue) {
    CheckText(pKey, pValue);
    std::string value = Encrypt(pValue);
    // Set only after the check and the encryption have succeeded, so a throw from either does not
    // mark the saver as changed. Writing an equal value still counts as a change.
    mIsChanged = true;
    for (size_t i = 0; i < dataList.size(); ++i) {
        if (dataList[i].k == pKey) {
            dataList[i].v = std::move(value);
            return static_cast<int>(i);
        }
    }
    dataList.emplace_back(pKey, std::move(value));
    return static_cast<int>(dataList.size() - 1);
}

void DataSaver::Set(int pIndex, const std::string& pValue) {
    if (pIndex < 0 || pIndex >= static_cast<int>(dataList.size()))
        throw std::out_of_range("Index " + std::to_string(pIndex) + " is out of range of saver " + idString);
    // The stored key is checked along with the value, since `dataList` is public and may hold
    // entries that did not come through Set.
    CheckText(dataList[static_cast<size_t>(pIndex)].k, pValue);
    dataList[static_cast<size_t>(pIndex)].v = Encrypt(pValue);
    mIsChanged = true;
}

// Searches from the front, so the first of two equal keys wins. `pIndex` receives the slot even
// when decryption fails: an empty result with an index of 0 or more means the entry exists but
// cannot be read, while -1 means there is no such key.
std::optional<std::string> DataSaver::Get(const std::string& pKey, int& pIndex) {
    for (size_t i = 0; i < dataList.size(); ++i) {
        if (dataList[i].k == pKey) {
            pIndex = static_cast<int>(i);
            return Decrypt(dataList[i].v);
        }
    }
    pIndex = -1;
    return std::nullopt;
}

std::optional<std::string> DataSaver::Get(int pIndex) {
    // A bad index reads as an absent value here, whereas Set with a bad index throws.
    if (pIndex < 0 || pIndex >= static_cast<int>(dataList.size())) return std::nullopt;
    return Decrypt(dataList[static_cast<size_t>(pIndex)].v);
}

// The default covers three cases: no entry, an entry that cannot be decrypted, and text that is no
// boolean. `pIndex` is filled as in Get, whichever value is returned.
bool DataSaver::GetBoolean(const std::string& pKey, int& pIndex, bool pDefaultValue) {
    std::optional<std::string> text = Get(pKey, pIndex);
    bool value = false;
    if (text && engine::TryParseBool(*text, value)) return value;
    return pDefaultValue;
}

void DataSaver::Remove(const std::string& pKey) {
    auto it = std::find_if(dataList.begin(), dataList.end(), [&](const KeyValue& e) { return e.k == pKey; });
    if (it == dataList.end()) return;
    dataList.erase(it);
    mIsChanged = true;
    // Erasing slot 2 moves slot 3 down to 2, so indexes cached before this call must be seen as
    // stale.
    NewLayout();
}

void DataSaver::RemoveKeys(std::vector<int>& pCleanableKeys) {
    // Going from the highest index down keeps the remaining ones valid, because an erase shifts
    // only the slots above it. For {4, 1, 4} the order is 4, 4, 1: slot 4 is erased, the repeat is
    // skipped, then slot 1 is erased.
    std::sort(pCleanableKeys.begin(), pCleanableKeys.end(), [](int a, int b) { return a > b; });
    int previous = -1;
    for (size_t i = 0; i < pCleanableKeys.size(); ++i) {
        const int index = pCleanableKeys[i];
        // An index listed twice or outside the list is skipped rather than removing a wrong entry.
        const bool repeated = i > 0 && index == previous;
        previous = index;
        if (repeated || index < 0 || index >= static_cast<int>(dataList.size())) continue;
        dataList.erase(dataList.begin() + index);
    }
    // Marked as changed even when no index was usable, which costs at most one extra write.
    mIsChanged = true;
    NewLayout();
}

void DataSaver::RemoveAll() {
    dataList.clear();
    NewLayout();
    // Written at once and by force: the changed flag is not set here, so an unforced Save could
    // return without clearing the stored text.
    Save(true);
}

// An unforced call does nothing for an unchanged saver, so it is cheap to call often.
void DataSaver::Save(bool pForce) {
    if (!pForce && !mIsChanged) return;
    const std::string text = JsonHelper::ListToJson(dataList);
    if (text.empty()) {
        // Entries put into the list by hand that the writer refused: the stored text stays as it was.
        engine::Debug::LogError("Saver " + idString + " was not saved");
        return;
    }
    DataSaverContainer::SetData(idString, text);
    // Cleared only after the write. When the writer refuses the list or the back-end throws, the
    // flag keeps its state and pending edits are tried again by the next Save.
    mIsChanged = false;
}

// Shows the list in memory, unsaved edits included, with values still in their encrypted form.
// Keys are all checked first because CompareTo throws on a piece that is no number.
std::string DataSaver::GetCurrentData() const {
    for (const KeyValue& e : dataList) {
        if (!IsDottedNumber(e.k)) {
            engine::Debug::LogError("Saver " + idString + " holds the key " + Quoted(e.k) +
                                    ", which is not a dotted number; its entries stay in slot order");
            return JsonHelper::ListToJson(dataList);
        }
    }
    // Sorts a copy, since reordering `dataList` itself would break the slot indexes that callers
    // hold.
    std::vector<KeyValue> sorted = dataList;
    MergeSort(sorted);
    return JsonHelper::ListToJson(sorted);
}

// Reads the back-end rather than the list, so it differs from GetCurrentData while edits are
// unsaved.
std::string DataSaver::GetSavedData() const {
    return DataSaverContainer::GetData(idString);
}

// ---- DataSaverContainer ----

std::unordered_map<std::string, std::shared_ptr<DataSaver>>& DataSaverContainer::savers() {
    // A function-local static is built on first use, so savers can be created during the start-up
    // of other static objects.
    static std::unordered_map<std::string, std::shared_ptr<DataSaver>> registry;
    return registry;
}

std::shared_ptr<DataSaver> DataSaverContainer::GetSaver(const std::string& pIdString) {
    auto it = savers().find(pIdString);
    return it == savers().end() ? nullptr : it->second;
}

// `why` is written only when the id is refused; on success it keeps what it held.
bool DataSaverContainer::IsValidSaverId(const std::string& pIdString, std::string& why) {
    if (pIdString.empty()) {
        why = "it names no store (the id is empty)";
    } else if (pIdString == NOTHING) {
        // A saver with this id would write its list over the index, and the ids of the other
        // stores would be lost.
        why = Quoted(pIdString) + " is the key of the saver index";
    } else if (pIdString.find(':') != std::string::npos) {
        // An id such as "a:b" would be read back from the index as two ids, "a" and "b".
        why = Quoted(pIdString) + " holds ':', which separates the ids of the saver index";
    } else if (USE_BINARY && !engine::DataFolder::IsSafeName(pIdString + BinarySaver::EXTENSION)) {
        why = Quoted(pIdString) + " is not a safe file name";
    } else {
        return true;
    }
    return false;
}

namespace {
bool CheckSaverId(const std::string& id) {
    std::string why;
    if (DataSaverContainer::IsValidSaverId(id, why)) return true;
    engine::Debug::LogError(Quoted(id) + " cannot be a saver id: " + why);
    return false;
}
}  // namespace

std::shared_ptr<DataSaver> DataSaverContainer::CreateSaver(const std::string& pIdString,
                                                           std::shared_ptr<IEncryption> pEncryption,
                                                           bool storeSaverKey) {
    // Both checks come before the saver is built, so a refused id neither loads a store nor enters
    // the index.
    if (!CheckSaverId(pIdString)) return nullptr;
    // Two live savers on one store would each write their own whole list over the other's. The
    // caller gets null, not the existing saver; GetSaver returns that one.
    if (savers().count(pIdString)) {
        engine::Debug::LogError("Saver " + pIdString + " Existed");
        return nullptr;
    }
    auto saver = std::make_shared<DataSaver>(pIdString, std::move(pEncryption));
    // With `storeSaverKey` false the saver works and is registered, but its id is not added to the
    // index, which is what backups and dumps walk.
    if (storeSaverKey) StoreSaverKey(pIdString);
    savers()[pIdString] = saver;
    return saver;
}

// Compares whole pieces, so "ab" in the index does not hide a new id "a". Adding "c" to "a:b"
// gives "a:b:c", and an empty index takes the id without a leading separator.
void DataSaverContainer::StoreSaverKey(const std::string& pSaverKey) {
    const std::string index = engine::PlayerPrefs::GetString(NOTHING, "");
    for (const std::string& piece : engine::Split(index, ':'))
        if (piece == pSaverKey) return;
    engine::PlayerPrefs::SetString(NOTHING, index.empty() ? pSaverKey : index + ":" + pSaverKey);
    engine::PlayerPrefs::Save();
}

void DataSaverContainer::RemoveSaverKey(const std::string& pKey) {
    // Deleting the index key would leave backups with no list of stores to walk.
    if (pKey == NOTHING) {
        engine::Debug::LogError("The saver index " + Quoted(pKey) + " is not a saver; it is kept");
        return;
    }
    savers().erase(pKey);
    engine::PlayerPrefs::DeleteKey(pKey);
}

void DataSaverContainer::ReplaceSaver(const std::string& pKey, std::shared_ptr<DataSaver> dataSaver) {
    if (!dataSaver) {
        engine::Debug::LogError("No saver given to replace " + pKey);
        return;
    }
    if (!CheckSaverId(pKey)) return;
    // The new saver takes over the id, so its next save writes to this store. Its list is neither
    // reloaded nor written here; it keeps the entries it came with.
    dataSaver->idString = pKey;
    savers()[pKey] = std::move(dataSaver);
}

std::vector<std::string> DataSaverContainer::GetSaverKeys() {
    const std::string index = engine::PlayerPrefs::GetString(NOTHING, "");
    if (index.empty()) return {};
    return engine::Split(index, ':');
}

// If both back-ends are switched on, the binary text wins because it is assigned last. A store
// that was never written gives an empty string, which callers treat as "no data", not as damage.
std::string DataSaverContainer::GetData(const std::string& pSaverKey) {
    std::string data;
    if constexpr (USE_PLAYERPREFS) data = engine::PlayerPrefs::GetString(pSaverKey, "");
    if constexpr (USE_BINARY) data = BinarySaver::LoadBinary(pSaverKey);
    return data;
}

void DataSaverContainer::SetData(const std::string& pSaverKey, const std::string& pData) {
    if constexpr (USE_PLAYERPREFS) {
        engine::PlayerPrefs::SetString(pSaverKey, pData);
        engine::PlayerPrefs::Save();
    }
    if constexpr (USE_BINARY) BinarySaver::SaveBinary(pData, pSaverKey);
}

// Builds one entry per indexed id: `k` is the saver id and `v` is that store's whole list as text,
// so the lists are nested as JSON inside JSON. It reads stored text only; call Save on the savers
// first if their latest edits must be included.
std::string DataSaverContainer::GetAllData() {
    std::vector<KeyValue> all;
    for (const std::string& id : GetSaverKeys()) {
        if (id.empty()) continue;
        std::string text = GetData(id);
        std::vector<KeyValue> list;
        std::string why;
        // An empty text passes untouched, since the import check accepts it as a store that held
        // nothing.
        if (!text.empty() && !ReadStoredList(text, false, list, why)) {
            // A damaged text would make the whole backup unrestorable: the store is backed up as the empty
            // list its saver reads, and the text is kept aside (a restore then writes over it).
            const std::string kept = KeptText::Keep(id, text);
            engine::Debug::LogError("Backup: the stored text of saver " + id + " is no list of KeyValue entries {k, v}: " +
                                    why + ". It is backed up as an empty list; the old text is kept under the "
                                    "preference key " + Quoted(kept));
            text = "[]";
        }
        all.emplace_back(id, std::move(text));
    }
    return JsonHelper::ListToJson(all);
}

std::optional<std::vector<KeyValue>> DataSaverContainer::GetAllDataKeyValues(const std::string& pSaverKey) {
    return JsonHelper::GetJsonList<KeyValue>(GetData(pSaverKey));
}

std::vector<std::pair<std::string, std::optional<std::vector<KeyValue>>>> DataSaverContainer::GetAllDataKeyValues() {
    std::vector<std::pair<std::string, std::optional<std::vector<KeyValue>>>> all;
    for (const std::string& id : GetSaverKeys()) {
        if (id.empty()) continue;
        // An id listed twice in a hand-edited index keeps its first place.
        bool seen = false;
        // Compares with the ids gathered so far, which keeps index order where a map would not.
        for (const auto& entry : all) seen = seen || entry.first == id;
        if (!seen) all.emplace_back(id, GetAllDataKeyValues(id));
    }
    return all;
}

// Touches no storage, so a caller can test a text before it commits to anything. The first problem
// found ends the check, and only that one is logged.
std::optional<std::vector<KeyValue>> DataSaverContainer::CheckImport(std::string_view pJsonData) {
    // Logs and returns the empty result in one step, so each check below can leave with a single
    // return.
    auto refuse = [](const std::string& why) -> std::optional<std::vector<KeyValue>> {
        engine::Debug::LogError("Import refused: " + why + "; nothing was imported");
        return std::nullopt;
    };
    // Editors often save a text file with a byte-order mark.
    if (pJsonData.starts_with("\xEF\xBB\xBF")) pJsonData.remove_prefix(3);
    if (engine::TrimBlanks(pJsonData).empty()) return refuse("the text is empty");
    engine::JsonValue doc;
    std::string error;
    if (!engine::ParseJson(pJsonData, doc, error) || !doc.is_array())
        return refuse("the text is not one JSON array of KeyValue entries {k, v}" + (error.empty() ? "" : " (" + error + ")"));
    std::vector<KeyValue> entries;
    entries.reserve(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) {
        const std::string entry = "entry " + std::to_string(i + 1);
        std::string k, v, why;
        if (!engine::TextMember(doc[i], "k", k)) return refuse(entry + " has no text \"k\"");
        if (!engine::TextMember(doc[i], "v", v)) return refuse(entry + " has no text \"v\"");
        if (!IsValidSaverId(k, why)) return refuse(entry + ": " + why);
        // A store named twice would have its first text overwritten by the second, so the whole
        // import is refused rather than picking one.
        for (size_t j = 0; j < entries.size(); ++j)
            if (entries[j].k == k)
                return refuse(entry + ": the store " + Quoted(k) + " appears twice (first in entry " +
                              std::to_string(j + 1) + ")");
        // An empty text is a store that held nothing when the backup was made.
        if (!v.empty() && !IsSaverText(v, why))
            return refuse(entry + ": the text of the store " + Quoted(k) + " is not a saver's list of {k, v} entries (" +
                          why + ")");
        // Moved only after all checks, because the messages above still need both texts.
        entries.emplace_back(std::move(k), std::move(v));
    }
    return entries;
}

// True means that the text was accepted and the writes were attempted: a failure in the binary
// branch is logged and the loop goes on with the next store.
bool DataSaverContainer::ImportData(const std::string& pJsonData, bool pReloadLiveSavers) {
    std::optional<std::vector<KeyValue>> list = CheckImport(pJsonData);
    if (!list) return false;
    for (const KeyValue& entry : *list) {
        if constexpr (USE_PLAYERPREFS) engine::PlayerPrefs::SetString(entry.k, entry.v);
        if constexpr (USE_BINARY) {
            try {
                BinarySaver::SaveBinary(entry.v, entry.k);
            } catch (const std::exception& e) {
                engine::Debug::LogError(e.what());
            }
        }
        engine::Debug::Log(engine::StringFormat("Restored {0}\n{1}", entry.k, entry.v));
    }
    // One flush after all stores, instead of one per store as SetData would do.
    if constexpr (USE_PLAYERPREFS) engine::PlayerPrefs::Save();
    // Has to follow the writes, as each saver reads its list back from storage. Its unsaved edits
    // are dropped. Without the flag, live savers keep their old lists, and the caller must reload
    // them before their next save.
    if (pReloadLiveSavers)
        for (const KeyValue& entry : *list)
            if (std::shared_ptr<DataSaver> saver = GetSaver(entry.k)) saver->ReloadFromStorage();
    return true;
}

void DataSaverContainer::BackupData(const std::string& pFilePath) {
    const std::string data = GetAllData();
    // The added newline is plain JSON white space, so the file still reads as one array on
    // restore.
    if (!engine::WriteAllTextAtomic(pFilePath, data + "\n"))
        throw std::runtime_error("Could not write the backup file " + pFilePath);
    engine::Debug::Log("Backup Success full\n" + data);
}

bool DataSaverContainer::RestoreData(const std::string& pFilePath) {
    std::string text;
    if (!engine::ReadAllText(pFilePath, text)) throw std::runtime_error("Could not read the backup file " + pFilePath);
    // A file of zero length counts as nothing to restore and succeeds, while one holding only
    // blanks goes to the import check and is refused.
    return text.empty() || ImportData(text, true);
}

void DataSaverContainer::DeleteAll() {
    // Always in play here: there is no editor mode, so every live saver is emptied and written, together.
    engine::PlayerPrefs::SaveScope together;
    // Each RemoveAll forces its own save, so the scope object above must be declared before this
    // loop and live until it ends. Only registered savers are emptied; an indexed store without a
    // live saver keeps its text.
    for (auto& [id, saver] : savers()) saver->RemoveAll();
}

// Prints the stored text as it is, so encrypted values appear encrypted. An indexed id with empty
// text still gets a line and counts as data; "No Data" means that the index names no store.
void DataSaverContainer::LogData() {
    bool any = false;
    for (const std::string& id : GetSaverKeys()) {
        if (id.empty()) continue;
        engine::Debug::Log(engine::StringFormat("Key {0}: {1}", id, GetData(id)));
        any = true;
    }
    if (!any) engine::Debug::Log("No Data");
}

}  // namespace Utilities::Pattern::Data
