#pragma once
// The library's plain callback types.
#include <functional>

namespace Utilities::Common {

using VoidDelegate = std::function<void()>;
using IntDelegate = std::function<void(int)>;
using BoolDelegate = std::function<void(bool)>;
using FloatDelegate = std::function<void(float)>;

}  // namespace Utilities::Common
