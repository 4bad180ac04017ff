/*
 * Plays the network from canned replies, with no threads of its own. Start records the request,
 * picks a reply by exact URL, then the default, then a resolve failure, and parks it with its
 * completion. Poll counts the parked delays down and answers the entries that had already reached
 * zero, while Cancel drops an entry without calling its completion.
 */
#include "engine/net/FakeHttpTransport.h"

#include <algorithm>

namespace engine {

FakeHttpResponse FakeHttpResponse::Ok(std::string body, int delayPolls) {
    return Status(200, std::move(body), delayPolls);
}

FakeHttpResponse FakeHttpResponse::Status(long status, std::string body, int delayPolls) {
    FakeHttpResponse r;
    r.status = status;
    r.body = std::move(body);
    r.delayPolls = delayPolls;
    return r;
}

FakeHttpResponse FakeHttpResponse::Failure(std::string error, int delayPolls) {
    FakeHttpResponse r;
    r.status = 0;
    // An empty text would count as a reply, since Poll tells failures by a non-empty failure
    // string.
    r.failure = error.empty() ? std::string("Network failure") : std::move(error);
    r.delayPolls = delayPolls;
    return r;
}

FakeHttpResponse FakeHttpResponse::Timeout(int delayPolls) {
    FakeHttpResponse r = Failure("Request timeout", delayPolls);
    r.timedOut = true;
    return r;
}

FakeHttpResponse FakeHttpResponse::Never() {
    FakeHttpResponse r;
    r.delayPolls = -1;
    return r;
}

void FakeHttpTransport::SetResponse(const std::string& url, FakeHttpResponse response) {
    mTable[url] = std::move(response);
}

void FakeHttpTransport::SetDefaultResponse(std::optional<FakeHttpResponse> response) {
    mDefault = std::move(response);
}

void FakeHttpTransport::Start(std::uint64_t id, const HttpRequestData& request, Completion done) {
    mRequests.push_back(request);
    FakeHttpResponse response;
    if (auto it = mTable.find(request.url); it != mTable.end()) {
        // A copy, so counting down its delay leaves the table entry intact for the next request to
        // this URL.
        response = it->second;
    } else if (mDefault) {
        response = *mDefault;
    } else {
        response = FakeHttpResponse::Failure("Cannot resolve destination host");
    }
    mWaiting.push_back({id, std::move(response), std::move(done)});
}

void FakeHttpTransport::Cancel(std::uint64_t id) {
    std::erase_if(mWaiting, [id](const Waiting& w) { return w.id == id; });
}

void FakeHttpTransport::Poll() {
    // Answer in start order; completions are queued by Http and delivered after this returns.
    std::vector<Waiting> due;
    for (auto it = mWaiting.begin(); it != mWaiting.end();) {
        // Zero is tested before counting down: a delay of 2 goes to 1, then 0, and the third poll
        // delivers. A negative delay is not counted, so it waits until cancelled.
        if (it->response.delayPolls == 0) {
            due.push_back(std::move(*it));
            it = mWaiting.erase(it);
        } else {
            if (it->response.delayPolls > 0) --it->response.delayPolls;
            ++it;
        }
    }
    for (auto& w : due) {
        HttpOutcome outcome;
        outcome.status = w.response.failure.empty() ? w.response.status : 0;
        outcome.body = w.response.failure.empty() ? w.response.body : std::string{};
        outcome.error = w.response.failure;
        outcome.timedOut = w.response.timedOut;
        w.done(std::move(outcome));
    }
}

}  // namespace engine
