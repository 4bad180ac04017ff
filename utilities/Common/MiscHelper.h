#pragma once
// String utilities, memory and safe-area logs, and safe callback invocation.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/text/Json.h"

namespace Utilities::Common {

class MiscHelper {
public:
    // The first number in the text, and the text with every such number removed.
    static void SeparateStringAndNum(const std::string& pStr, std::string& pNumberPart, std::string& pStringPart);
    // Joins the non-empty strings.
    static std::string JoinString(std::string_view seperator, const std::vector<std::string>& strs);
    // Reverses the characters (code points) in place.
    static void Reverse(std::string& sb);
    static void CollectGC();
    static std::string LogMemoryUsages(bool printLog);
    static void LogScreenSafeArea();
};

class MiscExtension {
public:
    static std::string ToSentenceCase(const std::string& pString);
    static std::string ToCapitalizeEachWord(const std::string& pString);
    // Inside the box's x and y extents, edges included.
    static bool InsideBounds(const engine::Vector2& pPosition, const engine::Bounds& pBounds);

    // Call the callback when it is set; nothing otherwise.
    static void Raise(const std::function<void()>& callback) {
        if (callback) callback();
    }
    template <class P>
    static void Raise(const std::function<void(P)>& callback, P param) {
        if (callback) callback(std::move(param));
    }
    template <class P1, class P2>
    static void Raise(const std::function<void(P1, P2)>& callback, P1 p1, P2 p2) {
        if (callback) callback(std::move(p1), std::move(p2));
    }
    template <class... A>
    static void Raise(const engine::Delegate<void(A...)>& callback, A... args) {
        if (callback) callback(std::move(args)...);
    }
    template <class... A>
    static void Raise(const engine::Event<A...>& callback, A... args) {
        callback.Invoke(std::move(args)...);
    }
};

// Deep copy through the engine's record serialiser: the value is written out and read back into a new
// record, so the copy shares nothing with the source and fields the record does not list come back at
// their defaults. A type that is not a record is refused.
class ObjectCopier {
public:
    template <class T>
    static std::shared_ptr<T> Clone(const T* source) {
        if constexpr (!engine::json_detail::Record<T> || !std::is_default_constructible_v<T>) {
            throw std::invalid_argument("The type must be serializable. (Parameter 'source')");
        } else {
            if (source == nullptr) return nullptr;
            auto copy = std::make_shared<T>();
            engine::FromJsonOverwrite(engine::ToJson(*source), *copy);
            return copy;
        }
    }
};

class StringBuilderExtension {
public:
    // Empties the text and gives back its storage.
    static std::string& Clear(std::string& pBuilder) {
        pBuilder.clear();
        pBuilder.shrink_to_fit();
        return pBuilder;
    }
};

}  // namespace Utilities::Common
