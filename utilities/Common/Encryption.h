#pragma once
// Reversible encoder for stored texts: UTF-8 bytes XOR-ed with a key (the mixing byte changes at every
// pass over the key), then standard Base64.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Utilities::AntiCheat {

class IEncryption {
public:
    virtual ~IEncryption() = default;
    virtual std::string Encrypt(const std::string& value) = 0;
    virtual std::string Decrypt(const std::string& value) = 0;
};

class Encryption : public IEncryption {
public:
    // The default key: the one set by SetDefaultKey, else the Base64 key in the environment variable
    // DIGGER_TEXT_KEY, else the built-in 255 bytes.
    Encryption();
    explicit Encryption(std::vector<uint8_t> encryptKey);

    std::string Encrypt(const std::string& value) override;
    // Text that is not Base64 throws std::invalid_argument.
    std::string Decrypt(const std::string& value) override;

    // Its own inverse for the same key; an empty key gives the input unchanged.
    static std::vector<uint8_t> XOR(const std::vector<uint8_t>& input, const std::vector<uint8_t>& key);
    static const std::vector<uint8_t>& BuiltInKey();
    // The key a default-made encoder takes; an empty key restores the environment or built-in one.
    static std::vector<uint8_t> DefaultKey();
    static void SetDefaultKey(std::vector<uint8_t> key);

    std::vector<uint8_t> encryptKey;
};

}  // namespace Utilities::AntiCheat
