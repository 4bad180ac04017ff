/*
 * Writes one string as a binary stream and parses that same stream back, refusing whatever differs
 * from it. Both directions walk the same sequence: header byte, four 32-bit numbers, string
 * record, length prefix, text bytes, end byte. The writer appends to a byte vector, while the
 * reader moves a cursor over the caller's bytes and checks each field before it goes on. A failed
 * check goes through one helper that logs the reason and empties the result, so a partly read text
 * is not handed out.
 */
#include "engine/text/Nrbf.h"

#include "engine/base/Log.h"
#include "engine/text/Encoding.h"

namespace engine {
namespace {

constexpr uint8_t kSerializedStreamHeader = 0;
constexpr uint8_t kBinaryObjectString = 6;
constexpr uint8_t kMessageEnd = 11;
constexpr int32_t kObjectId = 1;

// Shifting the bytes out, low byte first, gives the same stream on any host: 1 becomes 01 00 00 00
// and -1 becomes FF FF FF FF.
void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// A cursor over bytes it does not own, so the caller's buffer must outlive it. mPos must not pass
// the end: the subtractions in Int32 and Left are unsigned and would wrap to a huge size.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : mBytes(b) {}
    bool Byte(uint8_t& v) {
        if (mPos >= mBytes.size()) return false;
        v = mBytes[mPos++];
        return true;
    }
    bool Int32(int32_t& v) {
        if (mBytes.size() - mPos < 4) return false;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(mBytes[mPos + i]) << (8 * i);
        mPos += 4;
        v = static_cast<int32_t>(u);
        return true;
    }
    size_t Left() const { return mBytes.size() - mPos; }
    // Has no bounds check of its own; compare n with Left() before the call, as NrbfReadString
    // does.
    std::span<const uint8_t> Take(size_t n) {
        auto s = mBytes.subspan(mPos, n);
        mPos += n;
        return s;
    }

private:
    std::span<const uint8_t> mBytes;
    size_t mPos = 0;
};

bool Refuse(std::string& out, const char* reason) {
    out.clear();
    Debug::LogError(std::string("NrbfReadString: ") + reason);
    return false;
}

}  // namespace

std::vector<uint8_t> NrbfWriteString(std::string_view value) {
    // Repair comes before the size is taken, because replacing bad bytes can change the length
    // that the prefix must state.
    std::string text = IsValidUtf8(value) ? std::string(value) : SanitizeUtf8(value);
    std::vector<uint8_t> out;
    out.reserve(text.size() + 32);
    out.push_back(kSerializedStreamHeader);
    PutInt32(out, kObjectId);  // root id
    PutInt32(out, -1);         // header id
    PutInt32(out, 1);          // major version
    PutInt32(out, 0);          // minor version
    out.push_back(kBinaryObjectString);
    PutInt32(out, kObjectId);
    // The length prefix holds 7 bits per byte, low bits first, high bit set while more follow.
    uint32_t n = static_cast<uint32_t>(text.size());
    // 300 is written as AC 02: the low seven bits 2C with the high bit set, then 300 >> 7 = 2.
    while (n >= 0x80) {
        out.push_back(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(kMessageEnd);
    return out;
}

bool NrbfReadString(std::span<const uint8_t> bytes, std::string& out) {
    out.clear();
    Reader r(bytes);
    uint8_t type = 0;
    int32_t rootId = 0, headerId = 0, major = 0, minor = 0, objectId = 0;
    if (!r.Byte(type) || type != kSerializedStreamHeader)
        return Refuse(out, "the stream does not start with a serialisation header");
    if (!r.Int32(rootId) || !r.Int32(headerId) || !r.Int32(major) || !r.Int32(minor))
        return Refuse(out, "the serialisation header is cut short");
    if (rootId != kObjectId || headerId != -1) return Refuse(out, "unexpected root or header id");
    if (major != 1 || minor != 0) return Refuse(out, "unsupported format version");
    if (!r.Byte(type) || type != kBinaryObjectString) return Refuse(out, "the root record is not a string");
    if (!r.Int32(objectId)) return Refuse(out, "the string record is cut short");
    if (objectId != rootId) return Refuse(out, "the string is not the root object");
    uint32_t length = 0;
    int shift = 0;
    for (int i = 0;; ++i) {
        uint8_t b = 0;
        if (!r.Byte(b)) return Refuse(out, "the string length is cut short");
        // Four bytes have supplied 28 bits, so the fifth may add three more, for a length below
        // 2^31. The mask also refuses a continuation bit here, which ends the loop before the
        // shift reaches 35.
        if (i == 4 && (b & 0xF8) != 0) return Refuse(out, "the string length is out of range");
        length |= static_cast<uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) break;
        shift += 7;
    }
    if (length > r.Left()) return Refuse(out, "the string is longer than the stream");
    std::span<const uint8_t> text = r.Take(length);
    if (!r.Byte(type) || type != kMessageEnd) return Refuse(out, "the message end record is missing");
    if (r.Left() != 0) return Refuse(out, "bytes follow the message end record");
    std::string value(reinterpret_cast<const char*>(text.data()), text.size());
    if (!IsValidUtf8(value)) return Refuse(out, "the string is not valid UTF-8");
    out = std::move(value);
    return true;
}

}  // namespace engine
