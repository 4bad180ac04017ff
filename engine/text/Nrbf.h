#pragma once
// Binary serialisation of one string in the published .NET remoting binary layout (MS-NRBF): a
// serialisation header (root id 1, header id -1, version 1.0), one BinaryObjectString record (object
// id 1, 7-bit length prefix, UTF-8 value) and the message end record.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Invalid UTF-8 in the value is written as U+FFFD so the stream always reads back.
std::vector<uint8_t> NrbfWriteString(std::string_view value);
// Accepts exactly the stream above and nothing else (wrong header or record, bad or oversized length,
// cut stream, bytes after the end record, invalid UTF-8); a refusal is logged with its reason and
// leaves `out` empty.
bool NrbfReadString(std::span<const uint8_t> bytes, std::string& out);

}  // namespace engine
