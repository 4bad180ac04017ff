// The real network: every request is an easy handle on one multi handle, driven by one worker thread.
// Results are handed back through the completion callback; the worker never touches HttpRequest.
#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/net/Http.h"

namespace engine {
namespace {

// Replies larger than this are refused rather than filling memory.
constexpr size_t kMaxResponseBytes = 64u * 1024u * 1024u;

// libcurl's global setup must come before its other calls. The once flag makes concurrent first
// callers wait until it is done.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns everything curl holds raw pointers to during a transfer: the body, the header list, the
// error buffer and the job itself. It must therefore keep its address, which is why jobs are
// passed around by unique_ptr.
struct Job {
    std::uint64_t id = 0;
    HttpRequestData data;
    HttpTransport::Completion done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to the header list. It must already be
    // off the multi handle by then.
    ~Job() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// Curl calls this on the worker thread for each piece of the reply. Returning anything but the
// full byte count aborts the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    // Tested before appending, so the buffer never exceeds the limit. A reply of exactly the limit
    // still passes.
    if (job->received.size() + n > kMaxResponseBytes) {
        job->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    job->received.append(data, n);
    return n;
}

long TimeoutMillis(float seconds) {
    if (!(seconds > 0.0f)) return 0;  // no limit
    // Rounding up and the floor of 1 keep tiny limits from becoming 0, which curl reads as no
    // limit: 0.0004 s gives 1 ms, 2.5 s gives 2500. The upper bound fits a 32-bit long.
    const double ms = std::ceil(static_cast<double>(seconds) * 1000.0);
    return static_cast<long>(std::clamp(ms, 1.0, 2147483647.0));
}

std::string ErrorText(CURLcode code, const Job& job) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return "Request timeout";
        case CURLE_COULDNT_RESOLVE_HOST: return "Cannot resolve destination host";
        case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
        // A write error without the flag has another cause and falls through to curl's own text
        // below.
        case CURLE_WRITE_ERROR:
            if (job.tooLarge) return "Response too large";
            break;
        default: break;
    }
    std::string text = curl_easy_strerror(code);
    if (job.errorBuffer[0] != '\0') text += std::string(": ") + job.errorBuffer;
    return text;
}

// Start and Cancel only put work in queues under the mutex and wake the worker, which does all
// transfer work. This matters because curl handles must not be used from two threads at once;
// curl_multi_wakeup is the call made for use from outside.
class CurlTransport final : public HttpTransport {
public:
    CurlTransport() {
        GlobalInit();
        mMulti = curl_multi_init();
    }

    // The order matters: the worker must have ended before mActive is touched, handles must leave
    // the multi handle before their jobs are destroyed, and the multi handle goes last. Requests
    // still open are dropped without calling their completion.
    ~CurlTransport() override {
        {
            std::lock_guard lock(mMutex);
            mStop = true;
        }
        if (mMulti) curl_multi_wakeup(mMulti);
        if (mThread.joinable()) mThread.join();
        for (auto& [id, job] : mActive) curl_multi_remove_handle(mMulti, job->easy);
        mActive.clear();
        if (mMulti) curl_multi_cleanup(mMulti);
    }

    void Start(std::uint64_t id, const HttpRequestData& request, Completion done) override {
        auto job = std::make_unique<Job>();
        job->id = id;
        // A copy, so the caller's request need not outlive this call.
        job->data = request;
        job->done = std::move(done);
        if (!mMulti) {
            // Here the completion runs on the calling thread before Start returns, unlike the
            // others, which run on the worker.
            job->done(HttpOutcome{0, {}, "Network layer unavailable", false});
            return;
        }
        {
            std::lock_guard lock(mMutex);
            mIncoming.push_back(std::move(job));
            // The thread starts with the first request. Checking under the lock keeps two callers
            // from both starting one.
            if (!mThread.joinable()) mThread = std::thread([this] { Run(); });
        }
        curl_multi_wakeup(mMulti);
    }

    // The completion of a cancelled job is not called, but a job that finishes before the worker
    // sees the cancel still reports. Unknown ids are ignored.
    void Cancel(std::uint64_t id) override {
        {
            std::lock_guard lock(mMutex);
            mCancels.push_back(id);
        }
        if (mMulti) curl_multi_wakeup(mMulti);
    }

private:
    bool Setup(Job& job) {
        job.easy = curl_easy_init();
        if (!job.easy) return false;
        CURL* e = job.easy;
        curl_easy_setopt(e, CURLOPT_URL, job.data.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Limits redirects as well, so a server cannot send the request on to another scheme.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 8L);
        // Keeps curl from using signals for timeouts, which do not mix with threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, TimeoutMillis(job.data.timeoutSeconds));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorBuffer);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
        if (job.data.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // The explicit size lets a body contain zero bytes; otherwise curl would measure it as
            // a C string.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.data.body.size()));
            // Curl keeps this pointer without copying, so the body must stay unchanged in the job
            // until the transfer ends.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, job.data.body.c_str());
            // No "Expect: 100-continue" round trip.
            job.headers = curl_slist_append(job.headers, "Expect:");
        } else if (job.data.method == "GET") {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, job.data.method.c_str());
        }
        for (const auto& [name, value] : job.data.headers) {
            // "Name;" sends a header with an empty value ("Name:" would remove it).
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            // The list copies the text, so the local string may go out of scope.
            job.headers = curl_slist_append(job.headers, line.c_str());
        }
        if (job.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headers);
        return curl_multi_add_handle(mMulti, e) == CURLM_OK;
    }

    // Each pass takes the queued work, starts and cancels jobs, advances the transfers, reports
    // the finished ones and then sleeps until something happens.
    void Run() {
        for (;;) {
            std::deque<std::unique_ptr<Job>> incoming;
            std::vector<std::uint64_t> cancels;
            {
                std::lock_guard lock(mMutex);
                if (mStop) return;
                // Swapping keeps the lock short. Completions run without it, so they can call
                // Start or Cancel without a deadlock.
                incoming.swap(mIncoming);
                cancels.swap(mCancels);
            }
            for (auto& job : incoming) {
                if (!Setup(*job)) {
                    job->done(HttpOutcome{0, {}, "Could not start request", false});
                    continue;
                }
                const std::uint64_t id = job->id;
                // Ids must be unique among running jobs, since this assignment replaces an entry
                // with the same id.
                mActive[id] = std::move(job);
            }
            // Cancels come after the new jobs, so a request queued and cancelled between two
            // passes is found and removed.
            for (std::uint64_t id : cancels) {
                auto it = mActive.find(id);
                if (it == mActive.end()) continue;
                curl_multi_remove_handle(mMulti, it->second->easy);
                mActive.erase(it);
            }

            int running = 0;
            curl_multi_perform(mMulti, &running);
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(mMulti, &queued)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Job* raw = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
                // Read before the handle is removed, because removal invalidates the message.
                const CURLcode code = msg->data.result;
                curl_multi_remove_handle(mMulti, msg->easy_handle);
                if (!raw) continue;
                auto it = mActive.find(raw->id);
                if (it == mActive.end()) continue;
                std::unique_ptr<Job> job = std::move(it->second);
                // The job leaves the map before its completion runs, while the local pointer keeps
                // it alive until then.
                mActive.erase(it);

                HttpOutcome outcome;
                // Means only that the transfer worked: a 404 reply also lands here, with status
                // 404 and no error text.
                if (code == CURLE_OK) {
                    long status = 0;
                    curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
                    outcome.status = status;
                    outcome.body = std::move(job->received);
                } else {
                    outcome.error = ErrorText(code, *job);
                    outcome.timedOut = code == CURLE_OPERATION_TIMEDOUT;
                }
                job->done(std::move(outcome));
            }
            // Sleeps for up to a second, or until a socket is ready or a wakeup arrives. A wakeup
            // sent just before this call is not lost; it makes the poll return at once.
            curl_multi_poll(mMulti, nullptr, 0, 1000, nullptr);
        }
    }

    CURLM* mMulti = nullptr;
    std::mutex mMutex;
    std::deque<std::unique_ptr<Job>> mIncoming;  // guarded by mMutex
    std::vector<std::uint64_t> mCancels;          // guarded by mMutex
    bool mStop = false;                           // guarded by mMutex
    std::unordered_map<std::uint64_t, std::unique_ptr<Job>> mActive;  // worker thread only
    std::thread mThread;
};

}  // namespace

std::shared_ptr<HttpTransport> MakeCurlTransport() { return std::make_shared<CurlTransport>(); }

}  // namespace engine
