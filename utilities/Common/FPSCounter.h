#pragma once
// Frames per second, measured once per second by an updater of the scheduler host.
#include <cmath>

#include "utilities/Common/WaitUtil.h"

namespace Utilities::Common {

class FPSCounter : public IUpdate {
public:
    int fps = 0;

    int id() const { return mId; }
    void SetId(int v) { mId = v; }
    // Whether `fps` was measured in the last call.
    bool updated() const { return mUpdated; }

    void Update(float pDeltaTime) override {
        mUpdated = false;
        mTimeEslap += pDeltaTime;
        ++mCountFrame;
        if (mTimeEslap >= 1.0f) {
            fps = static_cast<int>(std::nearbyint(static_cast<float>(mCountFrame) / mTimeEslap));
            mTimeEslap = 0.0f;
            mCountFrame = 0;
            mUpdated = true;
        }
    }

private:
    float mTimeEslap = 0.0f;
    int mCountFrame = 0;
    int mId = 0;
    bool mUpdated = false;
};

}  // namespace Utilities::Common
