#pragma once
// A member that a copy of its owner does not take, such as a cache or working storage: the copy (and
// an assignment) starts again from T().
namespace engine {

template <class T>
struct NotCopied {
    T value{};
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) {
        value = T();
        return *this;
    }
};

}  // namespace engine
