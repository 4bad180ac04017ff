/*
 * Starts a key's dependency download and its size query side by side, then settles one AsyncResult
 * through two nested completion callbacks. The size answer decides whether a per-frame progress
 * routine runs on the CoreGame object, while the download's own completion decides the result.
 * Failures handled here share one lambda that logs the text and hands out null, so callers must
 * test the result for null.
 */
#include "zedad/Core/ManagerAsset.h"

namespace Zedad {

std::string ManagerAsset::ErrorOf(const engine::ContentOperation& op) {
    return op.Error().empty() ? "Content load of " + op.Key() + " failed" : op.Error();
}

void ManagerAsset::BeginProgress(const std::string& str, int64_t size,
                                 const std::shared_ptr<engine::ContentOperation>& handle,
                                 ActDownloading act) {
    Ez::Log("Downloading: " + str + " " + std::to_string(size) + " bytes");
    CoreGame* core = CoreGame::Instance();
    // Thrown before the completion callback is attached, so the catch in PreLoadAsset settles the
    // result with null even though the download has already been started.
    if (core == nullptr)
        throw std::runtime_error("ManagerAsset: no CoreGame to report the download of " + str);
    core->StartCoroutine(StartDownload(handle, std::move(act)));
}

std::shared_ptr<AsyncResult<std::shared_ptr<engine::ContentOperation>>> ManagerAsset::PreLoadAsset(
    const std::string& str, ActDownloading actDownloading) {
    using Op = std::shared_ptr<engine::ContentOperation>;
    auto result = AsyncResult<Op>::Make();
    auto fail = [result](const std::string& text) {
        Ez::Log(text);
        result->SetResult(nullptr);
    };
    try {
        auto download = engine::ContentLoader::DownloadDependenciesAsync(str, false);
        auto size = engine::ContentLoader::GetDownloadSizeAsync(str);
        size->OnCompleted([result, download, size, str, actDownloading, fail](engine::AsyncOperation&) {
            try {
                if (size->Status() == engine::AsyncOperationStatus::Failed)
                    throw std::runtime_error(ErrorOf(*size));
                // With a size of 0 no progress routine starts, but the result still waits for the
                // download's completion below.
                if (size->SizeResult() >= 1)
                    BeginProgress(str, size->SizeResult(), download, actDownloading);
                else
                    Ez::Log("Already had " + str);
                download->OnCompleted([result, download, fail](engine::AsyncOperation&) {
                    if (download->Status() != engine::AsyncOperationStatus::Succeeded) {
                        fail(ErrorOf(*download));
                        return;
                    }
                    result->SetResult(download);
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

engine::Routine ManagerAsset::StartDownload(std::shared_ptr<engine::ContentOperation> handle,
                                            ActDownloading actDownloading) {
    // A null handle ends the routine at once. The loop stops when the status leaves None, without
    // a last report, so the callback may never see 100 and cannot serve as the finish signal. A
    // fraction of 0.456 is reported as 45.
    while (handle && handle->Status() == engine::AsyncOperationStatus::None) {
        const engine::DownloadStatus status = handle->GetDownloadStatus();
        if (actDownloading)
            actDownloading(status.DownloadedBytes, status.TotalBytes,
                           static_cast<int>(status.Percent() * 100.0f));
        co_await engine::NextFrame();
    }
}

}  // namespace Zedad
