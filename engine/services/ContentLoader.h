#pragma once
// Stand-in for the keyed content loader: a catalogue of key -> asset (usually a template object) with an
// optional download that takes some frames. Loads, size queries and dependency downloads are async
// operations that advance once per frame in the async-poll phase, on the main thread. A key that is not
// in the catalogue, or whose download was set to fail, ends the operation as failed with an error text.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

struct DownloadStatus {
    std::int64_t TotalBytes = 0;
    std::int64_t DownloadedBytes = 0;
    bool IsDone = false;
    // Downloaded / total, 0 to 1; 1 when there is nothing to download.
    float Percent() const {
        return TotalBytes > 0 ? static_cast<float>(static_cast<double>(DownloadedBytes) / TotalBytes) : 1.0f;
    }
};

class ContentOperation : public AsyncOperation {
public:
    AsyncOperationStatus Status() const { return mStatus; }
    // Empty unless the operation failed.
    const std::string& Error() const { return mError; }
    const std::string& Key() const { return mKey; }
    DownloadStatus GetDownloadStatus() const { return mDownload; }
    float Progress() const override { return IsDone() ? 1.0f : mDownload.Percent() * 0.99f; }

    // The loaded asset (loads only); null while running or on failure.
    Object* Result() const { return mStatus == AsyncOperationStatus::Succeeded ? mResult.Get() : nullptr; }
    // The result as T: the asset itself, or for a component type the component on a loaded object.
    template <class T>
    T* ResultAs() const {
        Object* o = Result();
        if (auto* t = dynamic_cast<T*>(o)) return t;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<T>();
        }
        return nullptr;
    }
    // Download size in bytes (size queries only).
    std::int64_t SizeResult() const { return mSize; }

private:
    friend class ContentLoader;
    enum class Kind { Load, Size, Download };
    Kind mKind = Kind::Load;
    std::string mKey;
    AsyncOperationStatus mStatus = AsyncOperationStatus::None;
    std::string mError;
    DownloadStatus mDownload;
    Ref<Object> mResult;
    std::int64_t mSize = 0;
    int mFramesLeft = 0;
};

class ContentLoader {
public:
    // Adds (or replaces) a key. With `downloadBytes` > 0 the content is remote: the first load or
    // dependency download spends `downloadFrames` frames (at least 1) fetching it, then it is local.
    static void Register(const std::string& key, Object* asset, std::int64_t downloadBytes = 0,
                         int downloadFrames = 1);
    // The key's download fails after `failAfterFrames` frames with `error`.
    static void RegisterFailingDownload(const std::string& key, std::string error, std::int64_t downloadBytes,
                                        int failAfterFrames = 1);
    static void Clear();

    static std::shared_ptr<ContentOperation> LoadAssetAsync(const std::string& key);
    // Bytes still to download for the key (0 when local).
    static std::shared_ptr<ContentOperation> GetDownloadSizeAsync(const std::string& key);
    // Downloads what the key depends on. Handles need no release here, so `autoReleaseHandle` changes
    // nothing; it is kept for callers that state it.
    static std::shared_ptr<ContentOperation> DownloadDependenciesAsync(const std::string& key,
                                                                       bool autoReleaseHandle = true);
    static void Release(const std::shared_ptr<ContentOperation>& /*operation*/) {}

    // Advances every running operation by one frame (the async-poll hook does this; tests may call it).
    static void PollForTests();
    static size_t RunningCount();
};

}  // namespace engine
