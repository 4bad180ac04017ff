#pragma once
// The older copy of the big number, outside any namespace. It differs from Utilities::Common's in
// three points: ToInt truncates, CompareTo(0) treats readable values from 0 up to 1 as zero, and it has
// ToFloat. Include it or the library copy's header with `using`, not both into one scope.
#include "utilities/Common/BigNumberAlpha.h"

using BigNumberAlpha = Utilities::Common::BigNumberAlphaT<true>;

class BigNumberAlphaExtension {
public:
    static BigNumberAlpha ToBigNumber(float pValue) { return BigNumberAlpha(pValue); }
};
