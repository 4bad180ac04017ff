#pragma once
// JSON for plain records. A record lists its fields once after its definition:
//
//     struct Score { int best = 0; std::string name; std::vector<float> laps; };
//     ENGINE_JSON_FIELDS(Score, best, name, laps)
//
// ToJson writes the fields in that order, compact, floats in their shortest round-trip form (NaN and
// infinities as the strings "NaN", "Infinity", "-Infinity"). Texts are written byte for byte, so a text
// that is not valid UTF-8 cannot be written: ToJson then logs an error naming the record type and gives
// the empty text (never a changed text). FromJsonOverwrite reads members by name into an existing record:
// unknown members are ignored, missing or null members keep their value, a member of the wrong type
// keeps its value and logs a warning. Every finite float reads back bit for bit. Text that is not a JSON
// object is reported by the return value and a logged error naming the record type; nothing is thrown.
//
// Nesting of arrays and objects is bounded by kMaxJsonDepth both ways: the reader refuses deeper text,
// the writer deeper values (as above: an error and the empty text).
//
// Field types: bool, integers, enums (as numbers), float, double, std::string, JsonValue, records and
// std::vector of any of these.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

using JsonValue = nlohmann::ordered_json;

// The deepest nesting of arrays and objects the reader takes and the writer writes.
constexpr int kMaxJsonDepth = 256;

// Parses a document; false on bad text or nesting deeper than kMaxJsonDepth, with the reason in `error`.
bool ParseJson(std::string_view text, JsonValue& out, std::string& error);
// As ParseJson, the reason logged as an error naming `what`.
bool TryParseJson(std::string_view text, JsonValue& out, std::string_view what = "JSON");
// Copies the text member `name` of an object into `out`; false when `e` is no object or the member no text.
bool TextMember(const JsonValue& e, const char* name, std::string& out);
// Compact text; a value nested deeper than kMaxJsonDepth or holding a text that is not valid UTF-8 logs
// an error and gives the empty text.
std::string DumpJson(const JsonValue& value);

namespace json_detail {

// False (logged) when `s` is not valid UTF-8.
bool WriteString(std::string& out, std::string_view s);
void WriteNumber(std::string& out, double v);
void WriteNumber(std::string& out, float v);
void WriteInteger(std::string& out, int64_t v);
void WriteUnsigned(std::string& out, uint64_t v);
void MemberTypeWarning(std::string_view type, std::string_view member, std::string_view expected);
void ParseError(std::string_view type, std::string_view message);
void WriteError(std::string_view type);

struct AnyField {
    template <class T>
    void operator()(const char*, T&) const {}
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, const T& c) {
    EngineJsonVisit(t, AnyField{});
    EngineJsonVisit(c, AnyField{});
    { EngineJsonTypeName(static_cast<const T*>(nullptr)) } -> std::convertible_to<const char*>;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// False when a text or a JSON value in `v` cannot be written; `out` is then incomplete.
template <class T>
[[nodiscard]] bool Write(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        return Write(out, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            WriteInteger(out, static_cast<int64_t>(v));
        else
            WriteUnsigned(out, static_cast<uint64_t>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        if constexpr (std::is_same_v<T, float>)
            WriteNumber(out, v);
        else
            WriteNumber(out, static_cast<double>(v));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return WriteString(out, std::string_view(v));
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        const std::string text = DumpJson(v);
        if (text.empty()) return false;
        out += text;
    } else if constexpr (IsVector<T>::value) {
        out.push_back('[');
        bool first = true;
        for (const auto& e : v) {
            if (!first) out.push_back(',');
            first = false;
            if (!Write(out, e)) return false;
        }
        out.push_back(']');
    } else if constexpr (Record<T>) {
        out.push_back('{');
        bool first = true;
        bool ok = true;
        EngineJsonVisit(v, [&](const char* name, const auto& field) {
            if (!ok) return;
            if (!first) out.push_back(',');
            first = false;
            ok = WriteString(out, name);
            out.push_back(':');
            ok = ok && Write(out, field);
        });
        if (!ok) return false;
        out.push_back('}');
    } else {
        static_assert(sizeof(T) == 0, "type cannot be written as JSON");
    }
    return true;
}

// Reads `j` into `v`; false (v unchanged) when the JSON type does not fit. Records are overwritten
// member by member with `owner` naming them in warnings.
template <class T>
bool Read(const JsonValue& j, T& v, std::string_view owner);

template <class T>
void ReadRecord(const JsonValue& j, T& v, std::string_view typeName) {
    EngineJsonVisit(v, [&](const char* name, auto& field) {
        auto it = j.find(name);
        if (it == j.end() || it->is_null()) return;
        using F = std::remove_cvref_t<decltype(field)>;
        if (!Read(*it, field, typeName)) {
            const char* expected = std::is_same_v<F, bool>                      ? "a boolean"
                                   : std::is_integral_v<F> || std::is_enum_v<F> ? "an integer in range"
                                   : std::is_floating_point_v<F>                ? "a number"
                                   : std::is_same_v<F, std::string>             ? "a string"
                                   : IsVector<F>::value                         ? "an array"
                                                                                : "an object";
            MemberTypeWarning(typeName, name, expected);
        }
    });
}

template <class T>
bool Read(const JsonValue& j, T& v, std::string_view owner) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        v = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!Read(j, raw, owner)) return false;
        v = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        using L = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(L::max())) return false;
            v = static_cast<T>(u);
            return true;
        }
        if (j.is_number_integer()) {
            int64_t s = j.get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (s < 0 || static_cast<uint64_t>(s) > static_cast<uint64_t>(L::max())) return false;
            } else {
                if (s < static_cast<int64_t>(L::min()) || s > static_cast<int64_t>(L::max())) return false;
            }
            v = static_cast<T>(s);
            return true;
        }
        if (j.is_number_float()) {
            // A whole number written with a fraction or exponent ("3.0", "1e3") is accepted when in range.
            double d = j.get<double>();
            if (!std::isfinite(d) || d != std::trunc(d)) return false;
            if (d < static_cast<double>(L::min()) || d >= std::ldexp(1.0, L::digits)) return false;
            v = static_cast<T>(d);
            return true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = 0;
        if (j.is_number()) {
            d = j.get<double>();
        } else if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (s == "NaN")
                d = std::numeric_limits<double>::quiet_NaN();
            else if (s == "Infinity")
                d = std::numeric_limits<double>::infinity();
            else if (s == "-Infinity")
                d = -std::numeric_limits<double>::infinity();
            else
                return false;
        } else {
            return false;
        }
        if constexpr (std::is_same_v<T, float>) {
            // The shortest text of the largest float parses a little above it, yet rounds to it: only
            // from half a step above it (2^128 - 2^103) would a float round to infinity.
            constexpr double kMax = std::numeric_limits<float>::max();
            if (std::isfinite(d) && std::fabs(d) > kMax) {
                if (std::fabs(d) >= kMax + 0x1p103) return false;
                d = std::copysign(kMax, d);
            }
        }
        v = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        v = j;
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return false;
        T result;
        result.reserve(j.size());
        for (const JsonValue& e : j) {
            typename T::value_type item{};
            if (!Read(e, item, owner) && !e.is_null())
                MemberTypeWarning(owner, "[]", "an element of the array's type");
            result.push_back(std::move(item));
        }
        v = std::move(result);
        return true;
    } else if constexpr (Record<T>) {
        if (!j.is_object()) return false;
        ReadRecord(j, v, EngineJsonTypeName(static_cast<const T*>(nullptr)));
        return true;
    } else {
        static_assert(sizeof(T) == 0, "type cannot be read from JSON");
    }
}

}  // namespace json_detail

template <json_detail::Record T>
std::string ToJson(const T& value) {
    std::string out;
    if (!json_detail::Write(out, value)) {
        json_detail::WriteError(EngineJsonTypeName(static_cast<const T*>(nullptr)));
        return {};
    }
    return out;
}

// Null when the record cannot be written (see ToJson).
template <json_detail::Record T>
JsonValue ToJsonValue(const T& value) {
    const std::string text = ToJson(value);
    if (text.empty()) return {};
    return JsonValue::parse(text);
}

template <json_detail::Record T>
bool FromJsonValueOverwrite(const JsonValue& doc, T& value) {
    const char* name = EngineJsonTypeName(static_cast<const T*>(nullptr));
    if (!doc.is_object()) {
        json_detail::ParseError(name, "the document is not a JSON object");
        return false;
    }
    json_detail::ReadRecord(doc, value, name);
    return true;
}

template <json_detail::Record T>
bool FromJsonOverwrite(std::string_view text, T& value) {
    const char* name = EngineJsonTypeName(static_cast<const T*>(nullptr));
    JsonValue doc;
    if (!TryParseJson(text, doc, name)) return false;
    return FromJsonValueOverwrite(doc, value);
}

// A default record overwritten from `text` (left at its defaults when the text is bad).
template <json_detail::Record T>
T FromJson(std::string_view text) {
    T value{};
    FromJsonOverwrite(text, value);
    return value;
}

}  // namespace engine

#define ENGINE_JSON_PARENS ()
#define ENGINE_JSON_EXPAND(...) \
    ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3(...) \
    ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2(...) \
    ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(macro, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_HELPER
#define ENGINE_JSON_VISIT_FIELD(field) engineJsonFn(#field, engineJsonValue.field);

// Declares the JSON fields of a record, in writing order. Put it after the record, in its namespace.
#define ENGINE_JSON_FIELDS(Type, ...)                                               \
    template <class EngineJsonF>                                                    \
    void EngineJsonVisit(Type& engineJsonValue, EngineJsonF&& engineJsonFn) {       \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_VISIT_FIELD, __VA_ARGS__)                  \
    }                                                                               \
    template <class EngineJsonF>                                                    \
    void EngineJsonVisit(const Type& engineJsonValue, EngineJsonF&& engineJsonFn) { \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_VISIT_FIELD, __VA_ARGS__)                  \
    }                                                                               \
    [[maybe_unused]] inline const char* EngineJsonTypeName(const Type*) {           \
        return #Type;                                                               \
    }

// As ENGINE_JSON_FIELDS for a record whose base record's fields come first.
#define ENGINE_JSON_FIELDS_DERIVED(Type, Base, ...)                                 \
    template <class EngineJsonF>                                                    \
    void EngineJsonVisit(Type& engineJsonValue, EngineJsonF&& engineJsonFn) {       \
        EngineJsonVisit(static_cast<Base&>(engineJsonValue), engineJsonFn);         \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_VISIT_FIELD, __VA_ARGS__)                  \
    }                                                                               \
    template <class EngineJsonF>                                                    \
    void EngineJsonVisit(const Type& engineJsonValue, EngineJsonF&& engineJsonFn) { \
        EngineJsonVisit(static_cast<const Base&>(engineJsonValue), engineJsonFn);   \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_VISIT_FIELD, __VA_ARGS__)                  \
    }                                                                               \
    [[maybe_unused]] inline const char* EngineJsonTypeName(const Type*) {           \
        return #Type;                                                               \
    }
