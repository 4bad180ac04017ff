/*
 * Holds a list of encoded key and value texts in one shared instance and moves it to and from the
 * preference store. Setters turn a value into text, encode key and text, and replace or append an
 * entry; getters encode the key, find the entry, decode its text and parse it. Keys are compared
 * in encoded form, so the encoder must give the same result for the same key each time. Setting or
 * deleting a key changes only the list and raises a flag, which tells SaveAll that there is
 * something to write.
 */
#include "utilities/Common/PlayerPrefsSaver.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/NumberParse.h"
#include "utilities/Common/KeptText.h"

namespace Utilities::Pattern::DataBasic {

namespace {
// The holder is separate from the object so that ResetForTests can empty it and Instance can fill
// it again, which a plain static object would not allow.
std::unique_ptr<PlayerPrefsSaver>& Slot() {
    static std::unique_ptr<PlayerPrefsSaver> instance;
    return instance;
}

// Both vector kinds are stored as the same x, y, z record. A Vector2 is saved with z 0, so it can
// be read back as a Vector3, and a Vector3 read as a Vector2 loses only its z.
std::string VectorText(const PlayerPrefsSaver::Vector3Parse& v) {
    return engine::ToJson(v);
}

// Reads the stored text strictly: one object whose "data" is an array of {k, v} texts. The lenient
// record reader would make a damaged entry (or a missing list) empty and so lose it on the next save.
bool ReadStore(const std::string& text, PlayerPrefsSaver::ListKeyValue& out, std::string& why) {
    engine::JsonValue doc;
    std::string error;
    if (!engine::ParseJson(text, doc, error) || !doc.is_object()) {
        why = "the text is not one JSON object" + (error.empty() ? "" : " (" + error + ")");
        return false;
    }
    auto data = doc.find("data");
    if (data == doc.end() || !data->is_array()) {
        why = "its \"data\" is not an array";
        return false;
    }
    // On failure the entries read before the bad one remain here: if the third is damaged, two are
    // left. The caller has to clear them.
    out.data.clear();
    for (size_t i = 0; i < data->size(); ++i) {
        PlayerPrefsSaver::KeyValue entry;
        // Counted from 1 for the message, so index 0 is "entry 1".
        const std::string name = "entry " + std::to_string(i + 1);
        if (!engine::TextMember((*data)[i], "k", entry.k)) {
            why = name + " has no text \"k\"";
            return false;
        }
        if (!engine::TextMember((*data)[i], "v", entry.v)) {
            why = name + " has no text \"v\"";
            return false;
        }
        out.data.push_back(std::move(entry));
    }
    return true;
}
}  // namespace

// Not the stored form: saved vectors use the JSON from VectorText, which the getters parse.
std::string PlayerPrefsSaver::Vector3Parse::ToString() const {
    return engine::StringFormat("{0}:{1}:{2}", x, y, z);
}

Utilities::AntiCheat::Encryption& PlayerPrefsSaver::mEncryption() {
    static Utilities::AntiCheat::Encryption encryption;
    return encryption;
}

// Works on its own members and not through Instance(): the slot is filled only after construction,
// so such a call would construct again without end.
PlayerPrefsSaver::PlayerPrefsSaver() {
    const std::string text = engine::PlayerPrefs::GetString(KEY, "");
    // Nothing stored yet is a normal first run, so it gives an empty list and no error.
    if (text.empty()) return;
    std::string why;
    if (ReadStore(text, listKeyValue, why)) return;
    // A damaged store starts empty instead of failing every later use; the next SaveAll writes over it,
    // so its text is kept aside first.
    listKeyValue.data.clear();
    const std::string kept = Utilities::Common::KeptText::Keep(KEY, text);
    engine::Debug::LogError("PlayerPrefsSaver: the stored ListKeyValue text (" + std::to_string(text.size()) +
                            " bytes) is unreadable: " + why + ". The store starts empty; the old text is kept under "
                            "the preference key \"" + kept + "\"");
}

PlayerPrefsSaver& PlayerPrefsSaver::Instance() {
    if (!Slot()) Slot() = std::make_unique<PlayerPrefsSaver>();
    return *Slot();
}

void PlayerPrefsSaver::ResetForTests() {
    // Unsaved changes are lost with the object, and references taken earlier from Instance() no
    // longer point to a live one.
    Slot().reset();
}

// Encode and Decode must follow the same switch. Changing ENCRYPT would leave entries already
// saved under keys in the other form, which lookups would not match.
std::string PlayerPrefsSaver::Encode(const std::string& text) {
    return ENCRYPT ? mEncryption().Encrypt(text) : text;
}

std::string PlayerPrefsSaver::Decode(const std::string& text) {
    return ENCRYPT ? mEncryption().Decrypt(text) : text;
}

// Expects both texts already encoded; a plain key stored here would not be found by the getters. A
// known key keeps its position and a new one goes to the end. The store is marked changed even if
// the value is the same.
void PlayerPrefsSaver::SetFinal(const std::string& pFinalKey, const std::string& pFinalValue) {
    PlayerPrefsSaver& self = Instance();
    const int index = FindIndex(pFinalKey);
    if (index < 0)
        self.listKeyValue.data.emplace_back(pFinalKey, pFinalValue);
    else
        self.listKeyValue.data[static_cast<size_t>(index)].v = pFinalValue;
    self.isChanged = true;
}

// Takes the encoded key. The scan stops at the first match, so if a loaded text repeats a key, the
// later entry stays hidden until the first is deleted.
int PlayerPrefsSaver::FindIndex(const std::string& pKey) {
    const auto& data = Instance().listKeyValue.data;
    for (size_t i = 0; i < data.size(); ++i)
        if (data[i].k == pKey) return static_cast<int>(i);
    return -1;
}

// The overloads differ only in how the value becomes text. Its type is not recorded, so the caller
// must read it with the matching getter.
void PlayerPrefsSaver::Set(const std::string& key, float value) { SetFinal(Encode(key), Encode(engine::ToString(value))); }
void PlayerPrefsSaver::Set(const std::string& key, int value) { SetFinal(Encode(key), Encode(engine::ToString(value))); }
void PlayerPrefsSaver::Set(const std::string& key, const std::string& value) { SetFinal(Encode(key), Encode(value)); }
void PlayerPrefsSaver::Set(const std::string& key, const engine::Vector3& value) {
    SetFinal(Encode(key), Encode(VectorText(Vector3Parse(value))));
}
void PlayerPrefsSaver::Set(const std::string& key, const engine::Vector2& value) {
    SetFinal(Encode(key), Encode(VectorText(Vector3Parse(value))));
}
void PlayerPrefsSaver::Set(const std::string& key, bool value) { SetFinal(Encode(key), Encode(engine::ToString(value))); }

// Only the value is encoded and replaced; the entry's key stays. The position is checked before
// anything changes, so a throw leaves the list and the flag as they were.
void PlayerPrefsSaver::SetAt(int index, const std::string& valueText) {
    PlayerPrefsSaver& self = Instance();
    if (index < 0 || index >= static_cast<int>(self.listKeyValue.data.size()))
        throw std::out_of_range("Index was out of range.");
    self.listKeyValue.data[static_cast<size_t>(index)].v = Encode(valueText);
    self.isChanged = true;
}

void PlayerPrefsSaver::Set(int index, float value) { SetAt(index, engine::ToString(value)); }
void PlayerPrefsSaver::Set(int index, int value) { SetAt(index, engine::ToString(value)); }
void PlayerPrefsSaver::Set(int index, const std::string& value) { SetAt(index, value); }
void PlayerPrefsSaver::Set(int index, const engine::Vector3& value) { SetAt(index, VectorText(Vector3Parse(value))); }
void PlayerPrefsSaver::Set(int index, const engine::Vector2& value) { SetAt(index, VectorText(Vector3Parse(value))); }
void PlayerPrefsSaver::Set(int index, bool value) { SetAt(index, engine::ToString(value)); }

void PlayerPrefsSaver::SaveAll() {
    PlayerPrefsSaver& self = Instance();
    if (self.isChanged) {
        // A list the writer refuses (logged) leaves the stored text as it was.
        const std::string text = engine::ToJson(self.listKeyValue);
        // Returns with isChanged still set, so the next SaveAll tries again.
        if (text.empty()) return;
        engine::PlayerPrefs::SetString(KEY, text);
        engine::PlayerPrefs::Save();
    }
    self.isChanged = false;
}

// Turns a missing key and an exception from the encoder or decoder into the same false, which lets
// each getter fall back to its default. `out` is assigned only after decoding has succeeded.
bool PlayerPrefsSaver::Lookup(const std::string& key, std::string& out) {
    try {
        const int index = FindIndex(Encode(key));
        if (index < 0) return false;
        out = Decode(Instance().listKeyValue.data[static_cast<size_t>(index)].v);
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Unreadable stored value: ") + e.what());
        return false;
    }
}

std::string PlayerPrefsSaver::GetString(const std::string& key, const std::string& defaultValue) {
    std::string text;
    return Lookup(key, text) ? text : defaultValue;
}

float PlayerPrefsSaver::GetNumber(const std::string& key, float defaultValue) {
    std::string text;
    float v = 0;
    // The text is parsed only if the lookup succeeded. Saved ints also come back through float,
    // which holds whole numbers exactly up to 16777216; larger ones may be rounded.
    return Lookup(key, text) && engine::TryParseFloat(text, v) ? v : defaultValue;
}

bool PlayerPrefsSaver::GetBoolean(const std::string& key, bool defaultValue) {
    std::string text;
    bool v = false;
    return Lookup(key, text) && engine::TryParseBool(text, v) ? v : defaultValue;
}

engine::Vector3 PlayerPrefsSaver::GetVector3(const std::string& key, const engine::Vector3& defaultValue) {
    std::string text;
    engine::JsonValue doc;
    Vector3Parse v;
    // The order matters, as each step fills the input of the next. If one fails, a partly filled v
    // is dropped and the whole default is returned, never a mix of both.
    if (!Lookup(key, text) || !engine::TryParseJson(text, doc, "Vector3Parse") || !engine::FromJsonValueOverwrite(doc, v))
        return defaultValue;
    return engine::Vector3(v.x, v.y, v.z);
}

engine::Vector2 PlayerPrefsSaver::GetVector2(const std::string& key, const engine::Vector2& defaultValue) {
    std::string text;
    engine::JsonValue doc;
    Vector3Parse v;
    if (!Lookup(key, text) || !engine::TryParseJson(text, doc, "Vector3Parse") || !engine::FromJsonValueOverwrite(doc, v))
        return defaultValue;
    return engine::Vector2(v.x, v.y);
}

void PlayerPrefsSaver::DeleteKey(const std::string& key) {
    PlayerPrefsSaver& self = Instance();
    const int index = FindIndex(Encode(key));
    // An absent key leaves the flag alone, so it causes no needless write.
    if (index < 0) return;
    // Later entries move down by one, so positions kept for the index setters go stale: after
    // removing position 1, the entry at 2 is at 1.
    self.listKeyValue.data.erase(self.listKeyValue.data.begin() + index);
    self.isChanged = true;
}

void PlayerPrefsSaver::DeleteAll() {
    engine::PlayerPrefs::DeleteKey(KEY);
    Instance().isChanged = false;
}

}  // namespace Utilities::Pattern::DataBasic
