#pragma once
// Asynchronous HTTP client. A request runs on a worker thread of the transport; its completion is handed
// to the main thread in the frame loop's async-poll phase, where the request is marked done and its
// completion callbacks run. Routines wait for it like any other AsyncOperation.
//
//   auto req = engine::Http::Post(url, {});   // empty form: POST with an empty urlencoded body
//   req->SetTimeout(5);
//   req->Send();
//   ... later frames: req->IsDone(), req->ResponseCode(), req->Text(), req->Error()
//
// Only http:// and https:// URLs are accepted. URLs are logged without user info and query, header
// values and bodies are never logged: they may hold keys or passwords.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/AsyncOperation.h"

namespace engine {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// What is sent: built by HttpRequest, read by transports.
struct HttpRequestData {
    std::string method;  // "GET" or "POST"
    std::string url;
    HttpFields headers;
    std::string body;
    float timeoutSeconds = 30.0f;  // 0 or less: no limit
};

// What came back. An empty `error` with a status means a reply arrived.
struct HttpOutcome {
    long status = 0;
    std::string body;
    std::string error;        // non-empty: no usable reply (network failure, time-out, abort)
    bool timedOut = false;
};

enum class HttpResult { InProgress, Success, NetworkError, HttpError };

// Where requests go. Start may be called on the main thread only; `done` may be called from any thread,
// exactly once per started request (not at all once the request was cancelled).
class HttpTransport {
public:
    using Completion = std::function<void(HttpOutcome)>;
    virtual ~HttpTransport() = default;
    virtual void Start(std::uint64_t id, const HttpRequestData& request, Completion done) = 0;
    virtual void Cancel(std::uint64_t /*id*/) {}
    // Called on the main thread at the start of every poll, before finished requests are delivered.
    virtual void Poll() {}
};

class HttpRequest : public AsyncOperation, public std::enable_shared_from_this<HttpRequest> {
public:
    // The default time-out: a request that gets no complete reply in this time fails with a time-out
    // error, so nothing waits for ever on a silent server.
    static constexpr float kDefaultTimeoutSeconds = 30.0f;

    HttpRequest(std::string method, std::string url);

    const std::string& Method() const { return mData.method; }
    const std::string& Url() const { return mData.url; }
    const std::string& Body() const { return mData.body; }

    // Seconds for the whole exchange; 0 or less means no limit. Only before Send.
    HttpRequest& SetTimeout(float seconds);
    float Timeout() const { return mData.timeoutSeconds; }
    // Sets (or replaces) a request header. Only before Send.
    HttpRequest& SetHeader(std::string name, std::string value);
    HttpRequest& SetBody(std::string body, std::string contentType);

    // Starts the request once; completion comes in a later async poll on the main thread.
    void Send();
    // Stops a running request: it completes at once as a network error "Request aborted".
    void Abort();
    bool IsSent() const { return mSent; }

    HttpResult Result() const { return mResult; }
    long ResponseCode() const { return mOutcome.status; }
    const std::string& Text() const { return mOutcome.body; }
    // Empty on success; otherwise what went wrong (network error text, or "HTTP/1.1 <code> ..." style).
    const std::string& Error() const { return mErrorText; }
    bool IsNetworkError() const { return mResult == HttpResult::NetworkError; }
    bool IsHttpError() const { return mResult == HttpResult::HttpError; }
    bool IsTimedOut() const { return mOutcome.timedOut; }

private:
    friend class Http;
    void Finish(HttpOutcome outcome);

    HttpRequestData mData;
    std::uint64_t mId = 0;
    bool mSent = false;
    HttpResult mResult = HttpResult::InProgress;
    HttpOutcome mOutcome;
    std::string mErrorText;
};

class Http {
public:
    static std::shared_ptr<HttpRequest> Get(std::string url);
    // The form is url-encoded as the body ("application/x-www-form-urlencoded"); an empty form is a POST
    // with an empty body.
    static std::shared_ptr<HttpRequest> Post(std::string url, const HttpFields& form);

    // Replaces the transport (nullptr restores the real network). Requests still running on the old one
    // complete as "Request aborted".
    static void SetTransport(std::shared_ptr<HttpTransport> transport);
    static std::shared_ptr<HttpTransport> Transport();

    // Delivers finished requests (what the frame loop's async-poll hook does); for tests without a loop.
    static void PollForTests();
    static size_t PendingCount();

    // Escaping for URL parts and form values: letters, digits and "-_.~" stay, a blank becomes "+",
    // every other byte becomes %XX (upper-case hex).
    static std::string EscapeURL(std::string_view text);
    static std::string EncodeForm(const HttpFields& form);
    // The URL without user info, query and fragment: what may be written to the log.
    static std::string RedactUrl(std::string_view url);
    // True for http:// and https:// URLs with a host.
    static bool IsSupportedUrl(std::string_view url);

private:
    friend class HttpRequest;
    static void Start(const std::shared_ptr<HttpRequest>& request);
    static void Abort(HttpRequest& request);
};

// The real transport: libcurl on one worker thread.
std::shared_ptr<HttpTransport> MakeCurlTransport();

}  // namespace engine
