#pragma once
// Values kept scrambled in memory so a memory scanner does not find the plain number: the bits are held
// XOR-ed with a per-instance random key (new key on every write). They convert to and from the plain type.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

namespace detail {
// A scrambling key; not game randomness, so it does not draw from the seeded engine source.
inline std::uint64_t NextObscureKey() {
    static std::atomic<std::uint64_t> counter{
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::uint64_t z = counter.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z | 1u;  // never zero, so the stored bits always differ from the plain ones somewhere
}
}  // namespace detail

template <typename T>
class Obscured {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(std::uint64_t));

public:
    Obscured() : Obscured(T{}) {}
    Obscured(T value) { Store(value); }  // implicit: an obscured value is made from a plain one
    Obscured(const Obscured& other) { Store(other.Get()); }
    Obscured& operator=(const Obscured& other) {
        Store(other.Get());
        return *this;
    }
    Obscured& operator=(T value) {
        Store(value);
        return *this;
    }

    operator T() const { return Get(); }
    T Get() const { return FromBits(mBits ^ mKey); }

    // The raw scrambled bits (tests check the plain value is not stored).
    std::uint64_t RawBits() const { return mBits; }

    // Integer arithmetic wraps around instead of overflowing.
    Obscured& operator+=(T v) requires(!std::is_same_v<T, bool>) { return *this = Add(Get(), v, false); }
    Obscured& operator-=(T v) requires(!std::is_same_v<T, bool>) { return *this = Add(Get(), v, true); }
    Obscured& operator++() requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) { return *this += 1; }
    Obscured& operator--() requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) { return *this -= 1; }
    T operator++(int) requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) {
        T old = Get();
        *this += 1;
        return old;
    }
    T operator--(int) requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) {
        T old = Get();
        *this -= 1;
        return old;
    }

private:
    static T Add(T a, T b, bool subtract) {
        if constexpr (std::is_integral_v<T>) {
            using U = std::make_unsigned_t<T>;
            const U r = subtract ? static_cast<U>(static_cast<U>(a) - static_cast<U>(b))
                                 : static_cast<U>(static_cast<U>(a) + static_cast<U>(b));
            return static_cast<T>(r);
        } else {
            return subtract ? a - b : a + b;
        }
    }
    static std::uint64_t ToBits(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? 1u : 0u;
        } else {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof(T));
            return bits;
        }
    }
    static T FromBits(std::uint64_t bits) {
        if constexpr (std::is_same_v<T, bool>) {
            return (bits & 1u) != 0;
        } else {
            T value;
            std::memcpy(&value, &bits, sizeof(T));
            return value;
        }
    }
    void Store(T value) {
        mKey = detail::NextObscureKey();
        mBits = ToBits(value) ^ mKey;
    }

    std::uint64_t mKey = 0;
    std::uint64_t mBits = 0;
};

using ObscuredBool = Obscured<bool>;
using ObscuredInt = Obscured<int>;
using ObscuredLong = Obscured<std::int64_t>;
using ObscuredFloat = Obscured<float>;

}  // namespace engine
