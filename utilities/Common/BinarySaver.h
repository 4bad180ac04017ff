#pragma once
// One text per ".sav" file in the persistent data folder, written as a binary-serialised record
// (MS-NRBF: header, library, class with one string member "text", the string, end).
#include <optional>
#include <string>
#include <vector>
#include <cstdint>

namespace Utilities::Pattern::DataBasic {

class BinarySaver {
public:
    static constexpr const char* EXTENSION = ".sav";
    // Written into the library record; a file from another library or class name does not load.
    static constexpr const char* LIBRARY_NAME = "Digger, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr const char* CLASS_NAME = "Utilities.Pattern.DataBasic.BinarySaver+DataWrap";

    struct DataWrap {
        std::optional<std::string> text;
        DataWrap() = default;
        explicit DataWrap(std::string pText) : text(std::move(pText)) {}
    };

    BinarySaver() = default;

    // File names are checked by the data folder: a name with "..", a separator at the start or
    // control characters is refused (std::invalid_argument), as is a text that is not valid UTF-8 (it
    // would not read back the same). Write failures throw std::runtime_error.
    static void SaveBinary(const std::string& data, const std::string& pFileName);
    // "" for a file that does not exist; an unreadable file or one that holds no DataWrap throws
    // std::runtime_error.
    static std::string LoadBinary(const std::string& pFileName);
    static void DeleteFile(const std::string& pFileName);

    static std::vector<uint8_t> Serialize(const DataWrap& wrap);
    // Nothing when the bytes are not exactly one DataWrap record.
    static std::optional<DataWrap> Deserialize(const std::vector<uint8_t>& bytes);
};

}  // namespace Utilities::Pattern::DataBasic
