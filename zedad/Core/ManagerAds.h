#pragma once
// Empty placeholders of the framework's advertising, connection and save services.
#include <functional>

namespace Zedad {

class ManagerAds {
public:
    // No ads here: neither callback is ever called.
    static void ShowFullAds() {}
    static void ShowRewardAds(std::function<void()> /*onDone*/, std::function<void()> /*onFail*/) {}
};

class ManagerConnection {
public:
    ManagerConnection() = default;
};

struct SaveGame {};

}  // namespace Zedad
