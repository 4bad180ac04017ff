// Big-number texts from outside: both kinds and the text helper parse, compute and print any input
// without crashing, hanging or making a text beyond their range.
#include <cstring>
#include <optional>
#include <string>

#include "FuzzUtil.h"
#include "engine/text/NumberFormat.h"
#include "utilities/Common/BigNumberBeta.h"

using Utilities::Common::BigNumberAlpha;
using Utilities::Common::BigNumberAlphaT;
using Utilities::Common::BigNumberBeta;
using Utilities::Common::BigNumberHelper;
using LegacyAlpha = BigNumberAlphaT<true>;

namespace {

// The most integer digits a number can have: the largest power, and a readable value put in by hand
// that is not scaled down (a float has at most 39 integer digits, a decimal 29).
constexpr int kLengthBound = BigNumberAlpha::MAX_POW + 39;
// The longest text: those digits, a sign, a point and a few decimals.
constexpr size_t kTextBound = kLengthBound + 24;

void Bounded(const std::string& s) { FUZZ_REQUIRE(s.size() <= kTextBound); }

template <class N>
void Texts(const N& n) {
    Bounded(n.GetString(true));
    Bounded(n.GetString(false));
    Bounded(n.GetNotationString());
    Bounded(n.GetKKKString());
    Bounded(n.GetKKKUnit());
    FUZZ_REQUIRE(n.Length() <= kLengthBound);
    (void)n.ToInt();
    (void)n.ToLong();
}

template <class N, class Parse>
std::optional<N> Try(Parse parse) {
    try {
        return parse();
    } catch (const engine::FormatException&) {
        return std::nullopt;
    }
}

template <class N>
void Mix(const N& a, const N& b, float hat) {
    Texts(a + b);
    Texts(a - b);
    Texts(a * b);
    Texts(a / b);
    Texts(a % b);
    Texts(N(a).Pow(hat));
    Texts(N::Sqrt(a));
    Texts(N::Lg(a, hat));
    Texts(a + hat);
    Texts(a * hat);
    (void)a.CompareTo(b);
    (void)a.CompareTo(hat);
    (void)a.GreaterThan(b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first bytes give an exponent and two ints (for fields set by hand), the rest two texts
    // split at '|'.
    float hat = 0;
    int32_t pow = 0, length = 0;
    if (size >= 12) {
        std::memcpy(&hat, data, 4);
        std::memcpy(&pow, data + 4, 4);
        std::memcpy(&length, data + 8, 4);
        data += 12;
        size -= 12;
    }
    const std::string text(fuzz::Text(data, size));
    const size_t bar = text.find('|');
    const std::string first = text.substr(0, bar);
    const std::string second = bar == std::string::npos ? text : text.substr(bar + 1);

    const auto a = Try<BigNumberAlpha>([&] { return BigNumberAlpha(first); });
    const auto b = Try<BigNumberAlpha>([&] { return BigNumberAlpha::ToBigNumber(second); });
    if (a) Texts(*a);
    if (b) Texts(*b);
    if (a && b) Mix(*a, *b, hat);
    if (const auto l = Try<LegacyAlpha>([&] { return LegacyAlpha(first); })) {
        Texts(*l);
        (void)l->ToFloat();
        Mix(*l, LegacyAlpha(hat), hat);
    }

    BigNumberAlpha raw;
    raw.readableValue = hat;
    raw.pow = pow;
    raw.valueLength = length;
    Texts(raw);
    Mix(raw, a.value_or(BigNumberAlpha(hat)), hat);

    const auto c = Try<BigNumberBeta>([&] { return BigNumberBeta(first); });
    const auto d = Try<BigNumberBeta>([&] { return BigNumberBeta::ToBigNumber(second); });
    if (c) Texts(*c);
    if (d) Texts(*d);
    if (c && d) {
        Mix(*c, *d, hat);
        Texts(*c ^ hat);
        (void)c->IsTooSmallTo(*d);
    }
    if (c) Texts(*c + BigNumberAlpha(raw));
    Texts(BigNumberBeta(raw));
    Texts(BigNumberBeta::Pow(raw, static_cast<int>(length % 64)));

    const int digits = static_cast<int>(static_cast<uint32_t>(length) % 32);
    (void)BigNumberHelper::ToNotation(first, digits);
    (void)BigNumberHelper::ToKKKNumber(first, digits);
    (void)BigNumberHelper::ToKKKNumber(hat, digits);
    (void)BigNumberHelper::RemoveDecimalPart(first);
    (void)BigNumberHelper::GetLength(hat);
    return 0;
}
