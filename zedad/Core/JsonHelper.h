#pragma once
// The framework's own JSON list helper: the same bare-array texts as the utility library's.
#include "utilities/Common/JsonHelper.h"

namespace Zedad {

class JsonHelper {
public:
    template <class T>
    static std::string ArrayToJson(const std::vector<T>& array) {
        return Utilities::Common::JsonHelper::ArrayToJson(array);
    }
    template <class T>
    static std::string ListToJson(const std::vector<T>& list) {
        return Utilities::Common::JsonHelper::ListToJson(list);
    }
    template <class T>
    static std::optional<std::vector<T>> GetJsonArray(std::string_view json) {
        return Utilities::Common::JsonHelper::GetJsonArray<T>(json);
    }
    template <class T>
    static std::optional<std::vector<T>> GetJsonList(std::string_view json) {
        return Utilities::Common::JsonHelper::GetJsonList<T>(json);
    }
    // A null text logs the element type's name and gives nothing.
    template <class T>
    static std::optional<std::vector<T>> GetJsonList(const char* json) {
        return Utilities::Common::JsonHelper::GetJsonList<T>(json);
    }
    template <class T>
    static std::optional<std::vector<T>> GetJsonArray(const char* json) {
        return Utilities::Common::JsonHelper::GetJsonArray<T>(json);
    }
};

}  // namespace Zedad
