/*
 * Reports the platform name as a fixed string, without querying the device.
 */
#pragma once
#include <string>

namespace core {

class ApplicationUtil {
public:
    static std::string platformName() { return "Android"; }
};

}  // namespace core
