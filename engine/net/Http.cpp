/*
 * Carries HTTP requests from Send to completion over a replaceable transport. Send registers the
 * request under a fresh id in a shared core and hands its data to the transport, whose completion
 * may come from any thread and only queues an outcome under a mutex. A poll on the main thread
 * drains that queue, looks up the ids and finishes the requests. Abort, a transport change and a
 * reset take ids out of the in-flight map, so a late outcome finds no request and is dropped.
 */
#include "engine/net/Http.h"

#include <cmath>
#include <exception>
#include <mutex>
#include <unordered_map>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Carries the id rather than the request, so a worker thread does not touch an HttpRequest.
struct Finished {
    std::uint64_t id;
    HttpOutcome outcome;
};

struct HttpCore {
    std::mutex mutex;
    std::vector<Finished> finished;  // filled from any thread, drained on the main thread

    // Main thread only.
    std::unordered_map<std::uint64_t, std::shared_ptr<HttpRequest>> inFlight;
    std::shared_ptr<HttpTransport> transport;
    // Starts at 1, leaving 0 for requests that were not started. Neither a reset nor a transport
    // change rewinds it, so a late outcome cannot match a newer request.
    std::uint64_t nextId = 1;
    bool hookAdded = false;
};

// Held by shared_ptr so that completions can keep a weak reference and do nothing once the core is
// gone.
std::shared_ptr<HttpCore>& CoreRef() {
    static std::shared_ptr<HttpCore> core = std::make_shared<HttpCore>();
    return core;
}

std::shared_ptr<HttpTransport> CurrentTransport(HttpCore& core) {
    // Made on first use, which is also how a null transport turns back into the real network.
    if (!core.transport) core.transport = MakeCurlTransport();
    return core.transport;
}

void Push(HttpCore& core, std::uint64_t id, HttpOutcome outcome) {
    std::lock_guard lock(core.mutex);
    core.finished.push_back({id, std::move(outcome)});
}

// The engine's reset (between tests) drops running requests without calling their callbacks: what
// they would touch is gone. The transport stays.
[[maybe_unused]] const bool kResetHookAdded = [] {
    AddResetHook([] {
        auto core = CoreRef();
        for (auto& [id, request] : core->inFlight) {
            if (core->transport) core->transport->Cancel(id);
        }
        core->inFlight.clear();
        std::lock_guard lock(core->mutex);
        core->finished.clear();
    });
    return true;
}();

HttpOutcome ErrorOutcome(std::string error) {
    HttpOutcome o;
    o.error = std::move(error);
    return o;
}

// Finish asks only for 400 and above; an unlisted code gets a general phrase, such as "Client
// Error" for 418.
const char* ReasonPhrase(long status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return status < 500 ? "Client Error" : "Server Error";
    }
}

bool HasControlOrBlank(std::string_view s) {
    // Read as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative and count
    // as control characters.
    for (unsigned char c : s) {
        if (c <= 0x20 || c == 0x7f) return true;
    }
    return false;
}

// Looser than HasControlOrBlank, because header values may contain blanks and tabs.
bool HasLineBreak(std::string_view s) {
    for (char c : s) {
        if (c == '\r' || c == '\n' || c == '\0') return true;
    }
    return false;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

// ---- HttpRequest ----

HttpRequest::HttpRequest(std::string method, std::string url) {
    mData.method = std::move(method);
    mData.url = std::move(url);
    mData.timeoutSeconds = kDefaultTimeoutSeconds;
}

HttpRequest& HttpRequest::SetTimeout(float seconds) {
    if (mSent) {
        Debug::LogWarning("Http: SetTimeout after Send is ignored");
    } else if (std::isnan(seconds)) {
        Debug::LogError("Http: time-out is not a number; keeping " + std::to_string(mData.timeoutSeconds) + " s");
    } else {
        mData.timeoutSeconds = seconds;
    }
    return *this;
}

HttpRequest& HttpRequest::SetHeader(std::string name, std::string value) {
    if (mSent) {
        Debug::LogWarning("Http: SetHeader after Send is ignored");
        return *this;
    }
    // A line break would let a value smuggle extra headers into the request.
    if (name.empty() || HasControlOrBlank(name) || name.find(':') != std::string::npos || HasLineBreak(value)) {
        Debug::LogError("Http: invalid header '" + (HasControlOrBlank(name) ? std::string("?") : name) +
                        "' ignored");
        return *this;
    }
    // Header names compare without regard to case. A replaced header keeps its place and its first
    // spelling, so no name is sent twice.
    const std::string key = Lower(name);
    for (auto& h : mData.headers) {
        if (Lower(h.first) == key) {
            h.second = std::move(value);
            return *this;
        }
    }
    mData.headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpRequest& HttpRequest::SetBody(std::string body, std::string contentType) {
    if (mSent) {
        Debug::LogWarning("Http: SetBody after Send is ignored");
        return *this;
    }
    mData.body = std::move(body);
    // Replaces any Content-Type set earlier. If SetHeader refuses the value, the new body still
    // stays.
    SetHeader("Content-Type", std::move(contentType));
    return *this;
}

void HttpRequest::Send() {
    if (mSent) {
        Debug::LogWarning("Http: request already sent: " + Http::RedactUrl(mData.url));
        return;
    }
    mSent = true;
    // Gives null instead of throwing when no shared_ptr owns the request; the failure then
    // completes inside Send, not in a later poll.
    auto self = weak_from_this().lock();
    if (!self) {
        // Not owned by a shared_ptr: nothing could keep it alive while the transport works.
        Debug::LogError("Http: request must be made with Http::Get or Http::Post: " + Http::RedactUrl(mData.url));
        Finish(ErrorOutcome("Request not owned by a shared pointer"));
        return;
    }
    Http::Start(self);
}

void HttpRequest::Abort() {
    if (!mSent || IsDone()) return;
    Http::Abort(*this);
}

// Turns an outcome into the final result; the first one wins. An error text outranks any status,
// and statuses from 1 to 399 count as success, redirects included. From 400 up the body is kept,
// so Text still returns the server's error page.
void HttpRequest::Finish(HttpOutcome outcome) {
    if (IsDone()) return;
    mOutcome = std::move(outcome);
    if (!mOutcome.error.empty()) {
        mResult = HttpResult::NetworkError;
        mErrorText = mOutcome.error;
        mOutcome.status = 0;
    } else if (mOutcome.status <= 0) {
        mResult = HttpResult::NetworkError;
        mErrorText = "No response";
        mOutcome.status = 0;
    } else if (mOutcome.status >= 400) {
        mResult = HttpResult::HttpError;
        mErrorText = "HTTP/1.1 " + std::to_string(mOutcome.status) + " " + ReasonPhrase(mOutcome.status);
    } else {
        mResult = HttpResult::Success;
        mErrorText.clear();
    }
    // Last, so that whoever sees the request done finds result, status and error text already set.
    MarkDone();
}

// ---- Http ----

std::shared_ptr<HttpRequest> Http::Get(std::string url) {
    return std::make_shared<HttpRequest>("GET", std::move(url));
}

std::shared_ptr<HttpRequest> Http::Post(std::string url, const HttpFields& form) {
    auto request = std::make_shared<HttpRequest>("POST", std::move(url));
    request->SetBody(EncodeForm(form), "application/x-www-form-urlencoded");
    return request;
}

void Http::SetTransport(std::shared_ptr<HttpTransport> transport) {
    auto core = CoreRef();
    auto old = core->transport;
    // The map is emptied and the new transport installed before any request finishes: a completion
    // callback may send again, and that request must go to the new transport without disturbing
    // this loop.
    auto running = std::move(core->inFlight);
    core->inFlight.clear();
    core->transport = std::move(transport);
    for (auto& [id, request] : running) {
        if (old) old->Cancel(id);
        try {
            request->Finish(ErrorOutcome("Request aborted"));
        } catch (const std::exception& e) {
            Debug::LogException(e, "Http completion");
        }
    }
}

std::shared_ptr<HttpTransport> Http::Transport() { return CurrentTransport(*CoreRef()); }

void Http::Start(const std::shared_ptr<HttpRequest>& request) {
    auto core = CoreRef();
    if (!core->hookAdded) {
        core->hookAdded = true;
        AddFrameHook(FrameHookPoint::AsyncPoll, [](float) { Http::PollForTests(); });
    }
    const std::uint64_t id = core->nextId++;
    request->mId = id;
    // Registered before anything can fail, so a refused URL or a throwing transport also reports
    // through the queue and completes in a poll, not inside Send.
    core->inFlight[id] = request;

    if (!IsSupportedUrl(request->mData.url)) {
        Debug::LogError("Http: unsupported URL (only http:// and https://): " + RedactUrl(request->mData.url));
        Push(*core, id, ErrorOutcome("Unsupported URL: only http:// and https:// are allowed"));
        return;
    }
    // The transport may store this completion and the core owns the transport, so a strong pointer
    // here would form a cycle.
    std::weak_ptr<HttpCore> weak = core;
    try {
        CurrentTransport(*core)->Start(id, request->mData, [weak, id](HttpOutcome outcome) {
            if (auto c = weak.lock()) Push(*c, id, std::move(outcome));
        });
    } catch (const std::exception& e) {
        Debug::LogException(e, "Http send");
        Push(*core, id, ErrorOutcome(std::string("Send failed: ") + e.what()));
    }
}

void Http::Abort(HttpRequest& request) {
    auto core = CoreRef();
    auto it = core->inFlight.find(request.mId);
    if (it == core->inFlight.end()) return;
    auto keep = it->second;  // the request stays alive through its callbacks
    // Removed before finishing, so an outcome already queued for this id is skipped by the next
    // poll.
    core->inFlight.erase(it);
    if (core->transport) core->transport->Cancel(request.mId);
    keep->Finish(ErrorOutcome("Request aborted"));
}

void Http::PollForTests() {
    auto core = CoreRef();
    if (auto transport = core->transport) transport->Poll();
    std::vector<Finished> batch;
    {
        std::lock_guard lock(core->mutex);
        // Only the swap runs under the lock. Callbacks may send again, and a refused URL goes
        // through Push, which takes the same mutex; that outcome then waits for the next poll.
        batch.swap(core->finished);
    }
    for (auto& f : batch) {
        // Looked up one at a time, because a callback may abort a request later in this batch. A
        // second outcome for the same id also ends here.
        auto it = core->inFlight.find(f.id);
        if (it == core->inFlight.end()) continue;  // aborted or from a replaced transport
        auto request = it->second;
        core->inFlight.erase(it);
        try {
            request->Finish(std::move(f.outcome));
        } catch (const std::exception& e) {
            Debug::LogException(e, "Http completion");
        }
    }
}

// Includes requests whose outcome is queued but not yet delivered.
size_t Http::PendingCount() { return CoreRef()->inFlight.size(); }

// For single parts, not whole URLs, since separators are escaped too: "a b/c" becomes "a+b%2Fc",
// the slash 0x2F giving hex digits 2 and F.
std::string Http::EscapeURL(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0f]);
        }
    }
    return out;
}

std::string Http::EncodeForm(const HttpFields& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        // Even an empty name and value leave a "=", so non-empty output means a pair came before.
        // Order and duplicates are kept: a=1 and b="x y" give "a=1&b=x+y".
        if (!out.empty()) out.push_back('&');
        out += EscapeURL(name);
        out.push_back('=');
        out += EscapeURL(value);
    }
    return out;
}

std::string Http::RedactUrl(std::string_view url) {
    const size_t schemeEnd = url.find("://");
    // Without a scheme separator the parts cannot be told apart, so none of the text is logged.
    if (schemeEnd == std::string_view::npos) return "<malformed URL>";
    const std::string_view scheme = url.substr(0, schemeEnd);
    std::string_view rest = url.substr(schemeEnd + 3);
    // Query and fragment go first, so a "/" or "@" inside them is not taken for a path or user
    // info. After the scheme, "u:p@host:80/a?k=1" becomes "host:80/a".
    rest = rest.substr(0, rest.find_first_of("?#"));
    const size_t pathStart = rest.find('/');
    std::string_view authority = rest.substr(0, pathStart);
    const std::string_view path = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
    // The last "@" ends the user info; stopping at the first would leave part of a password that
    // contains one.
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string out;
    out.append(scheme).append("://").append(authority).append(path);
    return out;
}

bool Http::IsSupportedUrl(std::string_view url) {
    if (HasControlOrBlank(url)) return false;
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") return false;
    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const size_t at = authority.rfind('@');
    // User info is not a host: "user@" leaves nothing here and is refused.
    if (at != std::string_view::npos) authority = authority.substr(at + 1);
    // Host part without the port must not be empty.
    std::string_view host = authority;
    // A bracketed IPv6 address has colons of its own, so the port cut below would break it. In
    // "[::1]:80" the bracket closes at index 4 and passes; "[]" closes at 1 and fails.
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        return close != std::string_view::npos && close > 1;
    }
    // With no colon the whole text remains; ":80" leaves an empty host and is refused.
    host = host.substr(0, host.find(':'));
    return !host.empty();
}

}  // namespace engine
