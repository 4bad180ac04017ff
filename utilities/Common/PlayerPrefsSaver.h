#pragma once
// A small key-value store kept as one JSON text under one preference key, with keys and values passed
// through the text encoder. Made on first use; written back only by SaveAll. A stored text that cannot
// be read gives an empty store; since SaveAll would write over it, it is first kept aside under
// "jzhslhzpt:unreadable:1" (see KeptText) and an error says so.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/text/Json.h"
#include "utilities/Common/Encryption.h"

namespace Utilities::Pattern::DataBasic {

class PlayerPrefsSaver {
public:
    struct KeyValue {
        std::string k;
        std::string v;
        KeyValue() = default;
        KeyValue(std::string pK, std::string pV) : k(std::move(pK)), v(std::move(pV)) {}
    };
    struct ListKeyValue {
        std::vector<KeyValue> data;
    };
    struct Vector3Parse {
        float x = 0, y = 0, z = 0;
        Vector3Parse() = default;
        Vector3Parse(float pX, float pY, float pZ) : x(pX), y(pY), z(pZ) {}
        explicit Vector3Parse(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
        explicit Vector3Parse(const engine::Vector2& v) : x(v.x), y(v.y), z(0) {}
        std::string ToString() const;
    };

    static constexpr const char* KEY = "jzhslhzpt";
    static constexpr bool ENCRYPT = true;

    static PlayerPrefsSaver& Instance();
    // Drops the instance so the next use reads the preference store again (tests, a new run).
    static void ResetForTests();

    static void Set(const std::string& key, float value);
    static void Set(const std::string& key, int value);
    static void Set(const std::string& key, const std::string& value);
    static void Set(const std::string& key, const char* value) { Set(key, std::string(value ? value : "")); }
    static void Set(const std::string& key, const engine::Vector3& value);
    static void Set(const std::string& key, const engine::Vector2& value);
    static void Set(const std::string& key, bool value);
    // By list position; a position outside the list throws std::out_of_range. Marks the store
    // changed, so SaveAll writes it.
    static void Set(int index, float value);
    static void Set(int index, int value);
    static void Set(int index, const std::string& value);
    static void Set(int index, const engine::Vector3& value);
    static void Set(int index, const engine::Vector2& value);
    static void Set(int index, bool value);
    static void SetFinal(const std::string& pFinalKey, const std::string& pFinalValue);
    static int FindIndex(const std::string& pKey);
    static void SaveAll();

    // Absent keys and unreadable texts give the default.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static float GetNumber(const std::string& key, float defaultValue = 0.0f);
    static bool GetBoolean(const std::string& key, bool defaultValue);
    static engine::Vector3 GetVector3(const std::string& key, const engine::Vector3& defaultValue);
    static engine::Vector2 GetVector2(const std::string& key, const engine::Vector2& defaultValue);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    ListKeyValue listKeyValue;
    bool isChanged = false;

    PlayerPrefsSaver();

private:
    static Utilities::AntiCheat::Encryption& mEncryption();
    static std::string Encode(const std::string& text);
    static std::string Decode(const std::string& text);
    static void SetAt(int index, const std::string& valueText);
    // The raw stored text of a key (decoded), or nothing.
    static bool Lookup(const std::string& key, std::string& out);
};

ENGINE_JSON_FIELDS(PlayerPrefsSaver::KeyValue, k, v)
ENGINE_JSON_FIELDS(PlayerPrefsSaver::ListKeyValue, data)
ENGINE_JSON_FIELDS(PlayerPrefsSaver::Vector3Parse, x, y, z)

}  // namespace Utilities::Pattern::DataBasic
