#pragma once
// A transport for tests: answers from a table of URL -> reply, on the main thread, after a chosen number
// of polls, and records every request it was given.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Http.h"

namespace engine {

struct FakeHttpResponse {
    long status = 200;
    std::string body;
    // Polls that pass before the one that delivers (0: the first poll after Send); -1: never answers.
    int delayPolls = 0;
    std::string failure;  // non-empty: a network failure with this text
    bool timedOut = false;

    static FakeHttpResponse Ok(std::string body, int delayPolls = 0);
    static FakeHttpResponse Status(long status, std::string body = {}, int delayPolls = 0);
    static FakeHttpResponse Failure(std::string error = "Cannot connect to destination host", int delayPolls = 0);
    static FakeHttpResponse Timeout(int delayPolls = 0);
    static FakeHttpResponse Never();
};

class FakeHttpTransport : public HttpTransport {
public:
    // Replies for an exact URL (query included).
    void SetResponse(const std::string& url, FakeHttpResponse response);
    // Reply for URLs not in the table; without one they fail with "Cannot resolve destination host".
    void SetDefaultResponse(std::optional<FakeHttpResponse> response);

    const std::vector<HttpRequestData>& Requests() const { return mRequests; }
    size_t RequestCount() const { return mRequests.size(); }
    // Requests started and not yet answered or cancelled.
    size_t WaitingCount() const { return mWaiting.size(); }

    void Start(std::uint64_t id, const HttpRequestData& request, Completion done) override;
    void Cancel(std::uint64_t id) override;
    void Poll() override;

private:
    struct Waiting {
        std::uint64_t id;
        FakeHttpResponse response;
        Completion done;
    };
    std::map<std::string, FakeHttpResponse> mTable;
    std::optional<FakeHttpResponse> mDefault;
    std::vector<HttpRequestData> mRequests;
    std::vector<Waiting> mWaiting;
};

}  // namespace engine
