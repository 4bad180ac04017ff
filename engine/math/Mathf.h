#pragma once
// Former name of the scalar helpers; include engine/math/Maths.h.
#include "engine/math/Maths.h"

namespace engine {
using Mathf = Maths;
}
