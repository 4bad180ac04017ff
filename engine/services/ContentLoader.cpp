/*
 * Simulates keyed content loading over frames. Each async call only queues an operation;
 * PollForTests, run by a frame hook, looks up its key in the catalogue and moves it on by one
 * frame. Settled operations are collected first and marked done after the loop, so their callbacks
 * run when the catalogue is no longer being read. A finished download is noted in the catalogue
 * entry, which makes later loads of that key local.
 */
#include "engine/services/ContentLoader.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

struct Entry {
    Ref<Object> asset;
    std::int64_t bytes = 0;  // still remote while > 0
    int frames = 1;
    std::string failure;     // non-empty: the download fails
};

struct LoaderState {
    std::unordered_map<std::string, Entry> catalogue;
    std::vector<std::shared_ptr<ContentOperation>> running;
    bool hookAdded = false;
};

LoaderState& State() {
    static LoaderState state;
    return state;
}

[[maybe_unused]] const bool kResetHookAdded = [] {
    AddResetHook([] { ContentLoader::Clear(); });
    return true;
}();

std::string InvalidKey(const std::string& key) { return "Invalid key: no content registered for '" + key + "'"; }

}  // namespace

void ContentLoader::Register(const std::string& key, Object* asset, std::int64_t downloadBytes, int downloadFrames) {
    // Negative byte counts become 0, meaning local, and the frame count is at least 1 because the
    // poll divides by it.
    State().catalogue[key] = Entry{asset, std::max<std::int64_t>(0, downloadBytes), std::max(1, downloadFrames), {}};
}

void ContentLoader::RegisterFailingDownload(const std::string& key, std::string error, std::int64_t downloadBytes,
                                            int failAfterFrames) {
    if (error.empty()) error = "Download failed";
    // At least 1 byte keeps the entry remote: the failure text is checked only in the download
    // branch, which an entry with 0 bytes would skip.
    State().catalogue[key] =
        Entry{nullptr, std::max<std::int64_t>(1, downloadBytes), std::max(1, failAfterFrames), std::move(error)};
}

// An operation dropped before a poll settled it keeps status None. The hookAdded flag stays set,
// so the frame hook is not added a second time.
void ContentLoader::Clear() {
    auto& s = State();
    s.catalogue.clear();
    s.running.clear();
}

namespace {
std::shared_ptr<ContentOperation> Begin(std::shared_ptr<ContentOperation> op) {
    auto& s = State();
    if (!s.hookAdded) {
        s.hookAdded = true;
        AddFrameHook(FrameHookPoint::AsyncPoll, [](float) { ContentLoader::PollForTests(); });
    }
    s.running.push_back(op);
    return op;
}
}  // namespace

std::shared_ptr<ContentOperation> ContentLoader::LoadAssetAsync(const std::string& key) {
    auto op = std::make_shared<ContentOperation>();
    op->mKind = ContentOperation::Kind::Load;
    op->mKey = key;
    return Begin(op);
}

std::shared_ptr<ContentOperation> ContentLoader::GetDownloadSizeAsync(const std::string& key) {
    auto op = std::make_shared<ContentOperation>();
    op->mKind = ContentOperation::Kind::Size;
    op->mKey = key;
    return Begin(op);
}

std::shared_ptr<ContentOperation> ContentLoader::DownloadDependenciesAsync(const std::string& key, bool) {
    auto op = std::make_shared<ContentOperation>();
    op->mKind = ContentOperation::Kind::Download;
    op->mKey = key;
    return Begin(op);
}

void ContentLoader::PollForTests() {
    auto& s = State();
    // Operations started by a completion callback begin with the next poll.
    auto batch = s.running;
    std::vector<std::shared_ptr<ContentOperation>> finished;
    for (auto& op : batch) {
        auto it = s.catalogue.find(op->mKey);
        if (it == s.catalogue.end()) {
            op->mStatus = AsyncOperationStatus::Failed;
            op->mError = InvalidKey(op->mKey);
            finished.push_back(op);
            continue;
        }
        Entry& entry = it->second;
        if (op->mKind == ContentOperation::Kind::Size) {
            // A size query settles in one poll and downloads nothing; a key set to fail still
            // reports its bytes here.
            op->mSize = entry.bytes;
            op->mStatus = AsyncOperationStatus::Succeeded;
            finished.push_back(op);
            continue;
        }
        if (entry.bytes > 0) {
            // One frame of download. The total is fixed when the download starts.
            if (op->mDownload.TotalBytes == 0) {
                op->mDownload.TotalBytes = entry.bytes;
                op->mFramesLeft = entry.frames;
            }
            // Frames spent so far, counting this one. With 1000 bytes over 4 frames, the first
            // poll leaves 3 frames, so done is 1 and 250 bytes are reported; the fourth leaves 0
            // and reports all 1000.
            const int done = entry.frames - --op->mFramesLeft;
            op->mDownload.DownloadedBytes = op->mDownload.TotalBytes * done / entry.frames;
            if (op->mFramesLeft > 0) continue;
            if (!entry.failure.empty()) {
                op->mStatus = AsyncOperationStatus::Failed;
                op->mError = entry.failure;
                finished.push_back(op);
                continue;
            }
            // Shared by every operation on this key: another one still downloading skips its
            // remaining frames when it is next polled. A failing entry never gets here, so each
            // new attempt fails again.
            entry.bytes = 0;  // now local
        }
        op->mDownload.IsDone = true;
        if (op->mKind == ContentOperation::Kind::Load) {
            // The catalogue entry can outlive its asset, so the reference is checked at the moment
            // of loading.
            if (!entry.asset) {
                op->mStatus = AsyncOperationStatus::Failed;
                op->mError = "Content for '" + op->mKey + "' is gone";
                finished.push_back(op);
                continue;
            }
            op->mResult = entry.asset;
        }
        op->mStatus = AsyncOperationStatus::Succeeded;
        finished.push_back(op);
    }
    for (auto& op : finished) {
        // Removed before MarkDone, so a callback that reads RunningCount no longer counts this
        // operation. The catch lets the remaining operations complete after one callback throws.
        std::erase(s.running, op);
        try {
            op->MarkDone();
        } catch (const std::exception& e) {
            Debug::LogException(e, "Content load completion");
        }
    }
}

size_t ContentLoader::RunningCount() { return State().running.size(); }

}  // namespace engine
