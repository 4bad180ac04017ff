/*
 * Turns text into a Base64 string and back by XOR with a repeating key. Each encoder copies its
 * key when built, from the caller or from DefaultKey, which tries its sources in order. Encrypt
 * and Decrypt run the same XOR, so both sides need identical key bytes.
 */
#include "utilities/Common/Encryption.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/text/Encoding.h"

namespace Utilities::AntiCheat {

const std::vector<uint8_t>& Encryption::BuiltInKey() {
    // Fixed at build time: a simple generator so every build writes and reads the same bytes.
    static const std::vector<uint8_t> key = [] {
        std::vector<uint8_t> k(255);
        uint32_t s = 0x2F6B1D3Bu;
        for (auto& b : k) {
            // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on every platform.
            // Changing the seed, a constant or the length makes texts stored under this key
            // unreadable.
            s = s * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(s >> 24);
        }
        return k;
    }();
    return key;
}

namespace {
std::vector<uint8_t>& KeySetting() {
    static std::vector<uint8_t> key;
    return key;
}
}  // namespace

std::vector<uint8_t> Encryption::DefaultKey() {
    if (!KeySetting().empty()) return KeySetting();
    if (const char* env = std::getenv("DIGGER_TEXT_KEY"); env != nullptr && *env != '\0') {
        std::vector<uint8_t> key;
        if (engine::Base64Decode(env, key) && !key.empty()) return key;
        engine::Debug::LogError("DIGGER_TEXT_KEY is not valid Base64; the built-in text key is used.");
    }
    return BuiltInKey();
}

// Encoders already built keep the key they copied; only later default-made ones see the change.
void Encryption::SetDefaultKey(std::vector<uint8_t> key) { KeySetting() = std::move(key); }

Encryption::Encryption() : encryptKey(DefaultKey()) {}
Encryption::Encryption(std::vector<uint8_t> key) : encryptKey(std::move(key)) {}

std::vector<uint8_t> Encryption::XOR(const std::vector<uint8_t>& input, const std::vector<uint8_t>& key) {
    if (key.empty()) return input;
    const size_t len = key.size();
    std::vector<uint8_t> output(input.size());
    size_t j = 0, pass = 0;
    uint8_t e = 0;
    for (size_t i = 0; i < input.size(); ++i) {
        output[i] = static_cast<uint8_t>(input[i] ^ e ^ key[j]);
        if (++j == len) {
            // With the key {1, 2, 3}, `e` is 0 for the first three bytes, then 2, then 3, then 1
            // as `pass` wraps to 0.
            pass = (pass + 1) % len;
            e = key[pass];
            j = 0;
        }
    }
    return output;
}

std::string Encryption::Encrypt(const std::string& value) {
    std::vector<uint8_t> bytes(value.begin(), value.end());
    return engine::Base64Encode(XOR(bytes, encryptKey));
}

std::string Encryption::Decrypt(const std::string& value) {
    std::vector<uint8_t> bytes;
    if (!engine::Base64Decode(value, bytes)) throw std::invalid_argument("The input is not a valid Base-64 string.");
    std::vector<uint8_t> plain = XOR(bytes, encryptKey);
    // The XOR can yield bytes that are not valid UTF-8, for instance under another key.
    return engine::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

}  // namespace Utilities::AntiCheat
