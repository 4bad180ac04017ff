/*
 * Splits a big number over two child nodes, so loading, staging and resetting come from DataGroup.
 * Value builds a fresh number from both nodes, and SetValue writes both.
 */
#pragma once
// A big number in the saved-data tree, stored as its mantissa (child 0) and its power of ten (child 1).
#include <memory>
#include <optional>

#include "utilities/Common/BigNumberAlpha.h"
#include "utilities/Data/DataGroup.h"
#include "utilities/Data/ValueData.h"

namespace Utilities::Pattern::Data {

class BigNumberData : public DataGroup {
public:
    BigNumberData(int pId, std::optional<Utilities::Common::BigNumberAlpha> pDefaultNumber)
        : DataGroup(pId) {
        // Ids 0 and 1 tell the two children apart and must stay distinct, or AddData would refuse
        // the second. Without a default number both parts start at 0.
        mReadable = AddData(std::make_shared<FloatData>(0, pDefaultNumber ? pDefaultNumber->readableValue : 0.0f));
        mPow = AddData(std::make_shared<IntegerData>(1, pDefaultNumber ? pDefaultNumber->pow : 0));
    }

    Utilities::Common::BigNumberAlpha Value() const {
        return Utilities::Common::BigNumberAlpha(mReadable->Value(), mPow->Value());
    }
    void SetValue(const Utilities::Common::BigNumberAlpha& number) {
        mReadable->SetValue(number.readableValue);
        mPow->SetValue(number.pow);
    }

private:
    // The same nodes the group holds as children, so what is set through these pointers is what
    // the group stages.
    std::shared_ptr<FloatData> mReadable;
    std::shared_ptr<IntegerData> mPow;
};

}  // namespace Utilities::Pattern::Data
