#pragma once
// Lists and arrays as bare JSON array texts: written through a one-field wrapper record whose opening
// ({"list": or {"array":) and closing brace are cut off, and read back as exactly one JSON array. A list
// the writer cannot write faithfully (a text that is not valid UTF-8) gives the empty text and an error.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/text/Json.h"

namespace Utilities::Common {

namespace json_wrap {
template <class T>
struct Wrapper {
    std::vector<T> array;
};
template <class T>
struct ListWrapper {
    std::vector<T> list;
};
template <class T, class F>
void EngineJsonVisit(Wrapper<T>& v, F&& f) {
    f("array", v.array);
}
template <class T, class F>
void EngineJsonVisit(const Wrapper<T>& v, F&& f) {
    f("array", v.array);
}
template <class T>
const char* EngineJsonTypeName(const Wrapper<T>*) {
    return "Wrapper";
}
template <class T, class F>
void EngineJsonVisit(ListWrapper<T>& v, F&& f) {
    f("list", v.list);
}
template <class T, class F>
void EngineJsonVisit(const ListWrapper<T>& v, F&& f) {
    f("list", v.list);
}
template <class T>
const char* EngineJsonTypeName(const ListWrapper<T>*) {
    return "ListWrapper";
}

// The element type's name as the error log shows it ("Int32", "String", or the record's name).
template <class T>
std::string ElementTypeName() {
    if constexpr (std::is_same_v<T, bool>) return "Boolean";
    else if constexpr (std::is_same_v<T, int32_t>) return "Int32";
    else if constexpr (std::is_same_v<T, int64_t>) return "Int64";
    else if constexpr (std::is_same_v<T, uint32_t>) return "UInt32";
    else if constexpr (std::is_same_v<T, int16_t>) return "Int16";
    else if constexpr (std::is_same_v<T, uint8_t>) return "Byte";
    else if constexpr (std::is_same_v<T, float>) return "Single";
    else if constexpr (std::is_same_v<T, double>) return "Double";
    else if constexpr (std::is_same_v<T, std::string>) return "String";
    else if constexpr (engine::json_detail::Record<T>) return EngineJsonTypeName(static_cast<const T*>(nullptr));
    else return engine::json_detail::IsVector<T>::value ? "List" : "Object";
}

// Reads one JSON array strictly: every element must have the element type. The text is read alone
// rather than inside the wrapper record, so text beside the array ("[1],\"x\":2") is refused.
template <class T>
std::optional<std::vector<T>> ReadArray(std::string_view json) {
    engine::JsonValue doc;
    std::string error;
    bool ok = engine::ParseJson(json, doc, error) && doc.is_array();
    std::vector<T> out;
    if (ok) {
        out.reserve(doc.size());
        for (const engine::JsonValue& e : doc) {
            T item{};
            if (!engine::json_detail::Read(e, item, ElementTypeName<T>())) {
                ok = false;
                break;
            }
            out.push_back(std::move(item));
        }
    }
    if (!ok) {
        engine::Debug::LogError(ElementTypeName<T>());
        return std::nullopt;
    }
    return out;
}

// The wrapper's text without its first `head` characters and its closing brace; empty when the writer
// refused the list.
inline std::string CutWrapper(const std::string& text, size_t head) {
    return text.empty() ? std::string() : text.substr(head, text.size() - head - 1);
}
}  // namespace json_wrap

class JsonHelper {
public:
    template <class T>
    static std::string ListToJson(const std::vector<T>& list) {
        json_wrap::ListWrapper<T> w{list};
        return json_wrap::CutWrapper(engine::ToJson(w), 8);  // {"list": ... }
    }
    template <class T>
    static std::string ArrayToJson(const std::vector<T>& array) {
        json_wrap::Wrapper<T> w{array};
        return json_wrap::CutWrapper(engine::ToJson(w), 9);  // {"array": ... }
    }
    template <class T>
    static std::string ArrayToJson(std::span<const T> array) {
        return ArrayToJson(std::vector<T>(array.begin(), array.end()));
    }
    // Nothing (and the element type's name in the error log) for text that is not an array of T.
    template <class T>
    static std::optional<std::vector<T>> GetJsonList(std::string_view json) {
        return json_wrap::ReadArray<T>(json);
    }
    template <class T>
    static std::optional<std::vector<T>> GetJsonList(const char* json) {
        if (json == nullptr) {
            engine::Debug::LogError(json_wrap::ElementTypeName<T>());
            return std::nullopt;
        }
        return GetJsonList<T>(std::string_view(json));
    }
    template <class T>
    static std::optional<std::vector<T>> GetJsonArray(std::string_view json) {
        return json_wrap::ReadArray<T>(json);
    }
    template <class T>
    static std::optional<std::vector<T>> GetJsonArray(const char* json) {
        if (json == nullptr) {
            engine::Debug::LogError(json_wrap::ElementTypeName<T>());
            return std::nullopt;
        }
        return GetJsonArray<T>(std::string_view(json));
    }
};

}  // namespace Utilities::Common
