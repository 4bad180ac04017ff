#pragma once
// The result of a framework call that finishes over frames (content loads, popups). It is an engine
// operation, so routines can wait for it (WaitForOperation) and code can chain on OnCompleted. A failed
// call keeps its error: Result() throws it, the way awaiting a failed task would.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/base/AsyncOperation.h"

namespace Zedad {

template <class T>
class AsyncResult : public engine::AsyncOperation {
public:
    static std::shared_ptr<AsyncResult> Make() { return std::make_shared<AsyncResult>(); }

    void SetResult(T value) {
        if (IsDone()) return;
        mValue = std::move(value);
        MarkDone();
    }
    void SetException(std::exception_ptr error) {
        if (IsDone()) return;
        mError = std::move(error);
        MarkDone();
    }

    bool IsFaulted() const { return IsDone() && mError != nullptr; }
    std::exception_ptr Exception() const { return mError; }
    std::string ErrorText() const {
        if (!mError) return {};
        try {
            std::rethrow_exception(mError);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "unknown error";
        }
    }
    // The value; throws the call's error when it failed, std::logic_error while it runs.
    const T& Result() const {
        if (!IsDone()) throw std::logic_error("AsyncResult: the call has not finished");
        if (mError) std::rethrow_exception(mError);
        return mValue;
    }

private:
    T mValue{};
    std::exception_ptr mError;
};

}  // namespace Zedad
