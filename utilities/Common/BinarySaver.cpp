/*
 * Turns one optional text into a small binary record and back, and keeps that record as a file in
 * the data folder. Saving goes from the path check through the UTF-8 check and Serialize to an
 * atomic write; loading reads the whole file and hands it to Deserialize, which walks the fields
 * in the order Serialize wrote them. The two therefore have to change together. The parser signals
 * failure by an empty result, while the functions that take a file name throw.
 */
#include "utilities/Common/BinarySaver.h"

#include <filesystem>
#include <stdexcept>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/text/Encoding.h"

namespace Utilities::Pattern::DataBasic {

namespace {

// These ids link the records: the class record repeats the root id of the header and names the
// library id. Deserialize accepts other ids too, as long as they agree with each other.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kStringId = 3;

void PutInt(std::vector<uint8_t>& out, int32_t v) {
    // Going through unsigned keeps the shifts well defined for negative values, and shifting fixes
    // the byte order as low byte first on any platform: -1 becomes FF FF FF FF, 1 becomes 01 00 00
    // 00.
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutString(std::vector<uint8_t>& out, std::string_view s) {
    // Length prefix: 7 bits per byte, low bits first.
    auto len = static_cast<uint32_t>(s.size());
    // The body runs at least once, so an empty string still writes its single zero length byte. A
    // length of 300 gives AC 02: the low seven bits 2C with the continuation bit set, then 300 >>
    // 7 = 2.
    do {
        uint8_t b = len & 0x7F;
        len >>= 7;
        if (len) b |= 0x80;
        out.push_back(b);
    } while (len);
    out.insert(out.end(), s.begin(), s.end());
}

// A cursor that does not read past the end: a missing byte clears `ok` and yields 0, and `ok` is
// not set again, so a parse may run on and test it once at the end. It holds a reference, so the
// bytes must outlive it.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t pos = 0;
    bool ok = true;

    uint8_t Byte() {
        if (pos >= bytes.size()) {
            ok = false;
            return 0;
        }
        return bytes[pos++];
    }
    int32_t Int() {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(u);
    }
    std::string String() {
        uint32_t len = 0;
        for (int shift = 0; shift <= 28; shift += 7) {
            uint8_t b = Byte();
            len |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
            // Five length bytes are the limit; a fifth one that still asks for more marks the
            // input as malformed.
            if (shift == 28) ok = false;
        }
        // Comparing with the bytes that remain avoids an overflow in pos + len, and doing it
        // before the string is built keeps a corrupt length from causing a huge allocation.
        if (!ok || len > bytes.size() - pos) {
            ok = false;
            return {};
        }
        std::string s(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                      bytes.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
        return s;
    }
};

std::filesystem::path FilePath(const std::string& fileName) {
    std::filesystem::path path;
    if (!engine::DataFolder::Resolve(fileName + BinarySaver::EXTENSION, path))
        throw std::invalid_argument("Unsafe save file name: " + fileName);
    return path;
}

}  // namespace

std::vector<uint8_t> BinarySaver::Serialize(const DataWrap& wrap) {
    std::vector<uint8_t> out;
    out.push_back(0);  // serialization header
    PutInt(out, kRootId);
    PutInt(out, -1);
    PutInt(out, 1);
    PutInt(out, 0);
    out.push_back(12);  // binary library
    PutInt(out, kLibraryId);
    PutString(out, LIBRARY_NAME);
    out.push_back(5);  // class with members and types
    PutInt(out, kRootId);
    PutString(out, CLASS_NAME);
    PutInt(out, 1);
    PutString(out, "text");
    out.push_back(1);  // member type: String
    PutInt(out, kLibraryId);
    if (wrap.text) {
        out.push_back(6);  // binary object string
        PutInt(out, kStringId);
        PutString(out, engine::SanitizeUtf8(*wrap.text));
    } else {
        out.push_back(10);  // object null
    }
    out.push_back(11);  // message end
    return out;
}

std::optional<BinarySaver::DataWrap> BinarySaver::Deserialize(const std::vector<uint8_t>& bytes) {
    Reader r{bytes};
    if (r.Byte() != 0) return std::nullopt;
    const int32_t root = r.Int();
    // The operands run left to right, which is what consumes the three header numbers in file
    // order.
    if (r.Int() != -1 || r.Int() != 1 || r.Int() != 0) return std::nullopt;
    if (r.Byte() != 12) return std::nullopt;
    const int32_t library = r.Int();
    if (r.String() != LIBRARY_NAME) return std::nullopt;
    if (r.Byte() != 5) return std::nullopt;
    if (r.Int() != root) return std::nullopt;
    if (r.String() != CLASS_NAME) return std::nullopt;
    if (r.Int() != 1 || r.String() != "text" || r.Byte() != 1 || r.Int() != library) return std::nullopt;
    DataWrap wrap;
    const uint8_t valueRecord = r.Byte();
    if (valueRecord == 6) {
        // The string's id is read just to step over it.
        r.Int();
        std::string text = r.String();
        if (!engine::IsValidUtf8(text)) return std::nullopt;
        wrap.text = std::move(text);
    } else if (valueRecord != 10) {
        return std::nullopt;
    }
    // Bytes after the end record are refused as well, and input cut short anywhere earlier is
    // caught here at the latest through `ok`.
    if (r.Byte() != 11 || !r.ok || r.pos != bytes.size()) return std::nullopt;
    return wrap;
}

void BinarySaver::SaveBinary(const std::string& data, const std::string& pFileName) {
    const std::filesystem::path path = FilePath(pFileName);
    // The record holds the text as the platform's string: only UTF-8 can be kept byte for byte.
    if (!engine::IsValidUtf8(data))
        throw std::invalid_argument("The text for " + path.string() + " is not valid UTF-8; it is not saved");
    if (!engine::WriteAllBytesAtomic(path, Serialize(DataWrap(data))))
        throw std::runtime_error("Could not write " + path.string());
}

std::string BinarySaver::LoadBinary(const std::string& pFileName) {
    const std::filesystem::path path = FilePath(pFileName);
    if (!engine::FileExists(path)) return "";
    std::vector<uint8_t> bytes;
    if (!engine::ReadAllBytes(path, bytes)) throw std::runtime_error("Could not read " + path.string());
    std::optional<DataWrap> wrap = Deserialize(bytes);
    if (!wrap) throw std::runtime_error("The file " + path.string() + " does not hold a saved text");
    // A null text comes back as "", the same answer as for a missing file.
    return wrap->text.value_or("");
}

void BinarySaver::DeleteFile(const std::string& pFileName) {
    engine::DeleteFile(FilePath(pFileName));
}

}  // namespace Utilities::Pattern::DataBasic
