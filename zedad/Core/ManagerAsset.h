#pragma once
// Keyed content loads with a download-size check, a log line and a progress callback.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Routine.h"
#include "engine/services/ContentLoader.h"
#include "zedad/Core/AsyncResult.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/Ez.h"

namespace Zedad {

// Downloaded bytes, total bytes, percent (0 to 100, truncated).
using ActDownloading = std::function<void(int64_t, int64_t, int)>;

class ManagerAsset {
public:
    // The asset stored under `str`, or null when it cannot be had (the error is logged with DEV on).
    template <class T>
    static std::shared_ptr<AsyncResult<T*>> LoadAssetAsync(const std::string& str,
                                                           ActDownloading actDownloading);
    // Downloads what `str` depends on; the result is the finished download, or null on failure.
    static std::shared_ptr<AsyncResult<std::shared_ptr<engine::ContentOperation>>> PreLoadAsset(
        const std::string& str, ActDownloading actDownloading);
    // Reports progress once a frame while the operation runs.
    static engine::Routine StartDownload(std::shared_ptr<engine::ContentOperation> handle,
                                         ActDownloading actDownloading);

private:
    // Logs the size line and starts the progress routine on the pump's object (throws without one).
    static void BeginProgress(const std::string& str, int64_t size,
                              const std::shared_ptr<engine::ContentOperation>& handle, ActDownloading act);
    static std::string ErrorOf(const engine::ContentOperation& op);
};

template <class T>
std::shared_ptr<AsyncResult<T*>> ManagerAsset::LoadAssetAsync(const std::string& str,
                                                              ActDownloading actDownloading) {
    auto result = AsyncResult<T*>::Make();
    auto fail = [result](const std::string& text) {
        Ez::Log(text);
        result->SetResult(nullptr);
    };
    try {
        auto load = engine::ContentLoader::LoadAssetAsync(str);
        auto size = engine::ContentLoader::GetDownloadSizeAsync(str);
        size->OnCompleted([result, load, size, str, actDownloading, fail](engine::AsyncOperation&) {
            try {
                if (size->Status() == engine::AsyncOperationStatus::Failed)
                    throw std::runtime_error(ErrorOf(*size));
                if (size->SizeResult() >= 1) BeginProgress(str, size->SizeResult(), load, actDownloading);
                load->OnCompleted([result, load, fail](engine::AsyncOperation&) {
                    if (load->Status() != engine::AsyncOperationStatus::Succeeded) {
                        fail(ErrorOf(*load));
                        return;
                    }
                    result->SetResult(load->template ResultAs<T>());
                });
            } catch (const std::exception& e) {
                fail(e.what());
            }
        });
    } catch (const std::exception& e) {
        fail(e.what());
    }
    return result;
}

}  // namespace Zedad
