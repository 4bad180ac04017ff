#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/Http.h"
#include "tests/engine/net/LocalServer.h"

using namespace engine;
using nettest::LocalServer;
using Clock = std::chrono::steady_clock;

namespace {

// Polls like the frame loop does until the request is done or the wall-clock limit passes.
bool PollUntilDone(const HttpRequest& request, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = Clock::now() + limit;
    while (!request.IsDone() && Clock::now() < end) {
        RunFrameHooks(FrameHookPoint::AsyncPoll, 0.0f);
        if (!request.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return request.IsDone();
}

class HttpNetwork : public ::testing::Test {
protected:
    void SetUp() override { Http::SetTransport(nullptr); }
};

class HttpFake : public ::testing::Test {
protected:
    void SetUp() override {
        fake = std::make_shared<FakeHttpTransport>();
        Http::SetTransport(fake);
    }
    void TearDown() override { Http::SetTransport(nullptr); }
    std::shared_ptr<FakeHttpTransport> fake;
};

}  // namespace

TEST_F(HttpNetwork, GetReceivesReplyOnMainThreadDuringPoll) {
    LocalServer server(LocalServer::Mode::Reply, nettest::Reply("05/17/2024 10:11:12"));
    auto request = Http::Get(server.Url("/time?tz=Iceland"));
    request->SetHeader("X-App", "digger");
    std::thread::id completedOn;
    int calls = 0;
    request->OnCompleted([&](AsyncOperation&) {
        completedOn = std::this_thread::get_id();
        ++calls;
    });
    request->Send();

    // The reply arrives on the worker; it must not complete until the main thread polls.
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (server.Received().empty() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(request->IsDone());

    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_EQ(request->Result(), HttpResult::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "05/17/2024 10:11:12");
    EXPECT_EQ(request->Error(), "");
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_FALSE(request->IsHttpError());

    ASSERT_EQ(server.Received().size(), 1u);
    const std::string raw = server.Received()[0];
    EXPECT_EQ(raw.rfind("GET /time?tz=Iceland HTTP/1.1\r\n", 0), 0u) << raw;
    EXPECT_NE(raw.find("\r\nX-App: digger\r\n"), std::string::npos) << raw;
    EXPECT_EQ(Http::PendingCount(), 0u);
}

TEST_F(HttpNetwork, PostWithEmptyFormSendsEmptyUrlencodedBody) {
    LocalServer server(LocalServer::Mode::Reply);
    auto request = Http::Post(server.Url("/api/rudided/time.php"), {});
    request->Send();
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Result(), HttpResult::Success);
    EXPECT_EQ(request->Text(), "hello");

    ASSERT_EQ(server.Received().size(), 1u);
    const std::string raw = server.Received()[0];
    EXPECT_EQ(raw.rfind("POST /api/rudided/time.php HTTP/1.1\r\n", 0), 0u) << raw;
    EXPECT_NE(raw.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << raw;
    EXPECT_NE(raw.find("\r\nContent-Length: 0\r\n"), std::string::npos) << raw;
    EXPECT_EQ(raw.substr(raw.find("\r\n\r\n") + 4), "");
}

TEST_F(HttpNetwork, PostFormFieldsAreUrlEncoded) {
    LocalServer server(LocalServer::Mode::Reply);
    auto request = Http::Post(server.Url("/f"), {{"name", "a b&c"}, {"k", "1+1=2"}});
    request->Send();
    ASSERT_TRUE(PollUntilDone(*request));
    const std::string raw = server.Received().at(0);
    EXPECT_EQ(raw.substr(raw.find("\r\n\r\n") + 4), "name=a+b%26c&k=1%2B1%3D2");
}

TEST_F(HttpNetwork, SilentServerTimesOut) {
    LocalServer server(LocalServer::Mode::Silent);
    auto request = Http::Get(server.Url("/never"));
    request->SetTimeout(0.5f);
    const auto start = Clock::now();
    request->Send();
    ASSERT_TRUE(PollUntilDone(*request));
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(450));
    EXPECT_LT(elapsed, std::chrono::seconds(4));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_TRUE(request->IsTimedOut());
    EXPECT_EQ(request->Error(), "Request timeout");
    EXPECT_EQ(request->ResponseCode(), 0);
}

TEST_F(HttpNetwork, ErrorStatusIsHttpErrorWithBodyKept) {
    LocalServer server(LocalServer::Mode::Reply, nettest::Reply("missing", "404 Not Found"));
    auto request = Http::Get(server.Url("/x"));
    request->Send();
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_TRUE(request->IsHttpError());
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_EQ(request->ResponseCode(), 404);
    EXPECT_EQ(request->Text(), "missing");
    EXPECT_EQ(request->Error(), "HTTP/1.1 404 Not Found");
}

TEST_F(HttpNetwork, RefusedConnectionIsNetworkError) {
    int port;
    {
        LocalServer server(LocalServer::Mode::Reply);
        port = std::stoi(server.Url("").substr(std::string("http://127.0.0.1:").size()));
    }
    auto request = Http::Get("http://127.0.0.1:" + std::to_string(port) + "/");
    request->Send();
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->Error(), "Cannot connect to destination host");
}

TEST_F(HttpNetwork, OnlyHttpAndHttpsUrlsAndSecretsStayOutOfTheLog) {
    const char* bad[] = {"ftp://user:secret@host/file?key=secret", "file:///etc/passwd", "no url at all secret",
                         "http://", "http://host/a b", "gopher://h/"};
    for (const char* url : bad) {
        SCOPED_TRACE(url);
        LogCapture log;
        auto request = Http::Get(url);
        request->Send();
        EXPECT_FALSE(request->IsDone());  // still delivered in a poll, like every completion
        Http::PollForTests();
        ASSERT_TRUE(request->IsDone());
        EXPECT_TRUE(request->IsNetworkError());
        EXPECT_EQ(request->Error(), "Unsupported URL: only http:// and https:// are allowed");
        EXPECT_TRUE(log.Contains(LogType::Error, "unsupported URL"));
        EXPECT_FALSE(log.Contains("secret"));
    }
}

TEST(HttpText, EscapeFormAndRedact) {
    EXPECT_EQ(Http::EscapeURL("Crash report: 100% + more\n"), "Crash+report%3A+100%25+%2B+more%0A");
    EXPECT_EQ(Http::EscapeURL("a-b_c.d~e"), "a-b_c.d~e");
    EXPECT_EQ(Http::EscapeURL("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(Http::EncodeForm({}), "");
    EXPECT_EQ(Http::EncodeForm({{"a", ""}, {"b c", "d"}}), "a=&b+c=d");

    const std::pair<const char*, const char*> redact[] = {
        {"https://user:pw@example.org:8443/p/q?key=abc#frag", "https://example.org:8443/p/q"},
        {"http://h?x=1", "http://h"},
        {"no scheme?pw=1", "<malformed URL>"},
    };
    for (auto [in, out] : redact) EXPECT_EQ(Http::RedactUrl(in), out) << in;

    EXPECT_TRUE(Http::IsSupportedUrl("HTTPS://example.org"));
    EXPECT_TRUE(Http::IsSupportedUrl("http://[::1]:80/"));
    EXPECT_FALSE(Http::IsSupportedUrl("http://:80/"));
    EXPECT_FALSE(Http::IsSupportedUrl("http://user@/"));
}

TEST_F(HttpFake, RepliesAfterDelayInPollsAndRecordsRequests) {
    fake->SetResponse("https://time.example/now?tz=Iceland", FakeHttpResponse::Ok("05/17/2024 10:11:12", 2));
    auto request = Http::Get("https://time.example/now?tz=Iceland");
    request->SetHeader("Authorization", "Bearer k1").SetHeader("authorization", "Bearer k2").SetTimeout(3);
    {
        LogCapture log;
        request->SetHeader("X-Bad", "v\r\nInjected: 1");  // would smuggle a second header
        EXPECT_TRUE(log.Contains(LogType::Error, "invalid header 'X-Bad'"));
    }
    request->Send();

    for (int i = 0; i < 2; ++i) {
        RunFrameHooks(FrameHookPoint::AsyncPoll, 0.016f);
        EXPECT_FALSE(request->IsDone()) << "poll " << i;
    }
    RunFrameHooks(FrameHookPoint::AsyncPoll, 0.016f);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Text(), "05/17/2024 10:11:12");

    ASSERT_EQ(fake->RequestCount(), 1u);
    const HttpRequestData& sent = fake->Requests()[0];
    EXPECT_EQ(sent.method, "GET");
    EXPECT_FLOAT_EQ(sent.timeoutSeconds, 3.0f);
    ASSERT_EQ(sent.headers.size(), 1u);  // same header in other case replaces the first
    EXPECT_EQ(sent.headers[0].second, "Bearer k2");
}

TEST_F(HttpFake, OutcomesFromTable) {
    struct Case {
        FakeHttpResponse response;
        HttpResult result;
        long code;
        std::string error;
    };
    const Case cases[] = {
        {FakeHttpResponse::Ok("x"), HttpResult::Success, 200, ""},
        {FakeHttpResponse::Status(204), HttpResult::Success, 204, ""},
        {FakeHttpResponse::Status(503, "busy"), HttpResult::HttpError, 503, "HTTP/1.1 503 Service Unavailable"},
        {FakeHttpResponse::Failure(), HttpResult::NetworkError, 0, "Cannot connect to destination host"},
        {FakeHttpResponse::Timeout(), HttpResult::NetworkError, 0, "Request timeout"},
    };
    for (const auto& c : cases) {
        fake->SetResponse("http://svc/", c.response);
        auto request = Http::Post("http://svc/", {{"a", "1"}});
        request->Send();
        Http::PollForTests();
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Result(), c.result) << c.error;
        EXPECT_EQ(request->ResponseCode(), c.code);
        EXPECT_EQ(request->Error(), c.error);
    }
    auto unknown = Http::Get("http://unknown/");
    unknown->Send();
    Http::PollForTests();
    EXPECT_EQ(unknown->Error(), "Cannot resolve destination host");
}

TEST_F(HttpFake, AbortAndTransportSwapEndWaitingRequests) {
    fake->SetResponse("http://svc/hang", FakeHttpResponse::Never());
    auto a = Http::Get("http://svc/hang");
    auto b = Http::Get("http://svc/hang");
    a->Send();
    b->Send();
    for (int i = 0; i < 5; ++i) Http::PollForTests();
    EXPECT_FALSE(a->IsDone());

    a->Abort();
    ASSERT_TRUE(a->IsDone());
    EXPECT_EQ(a->Error(), "Request aborted");
    EXPECT_EQ(fake->WaitingCount(), 1u);

    // The request may be dropped by its owner; the client keeps it alive until it completes.
    std::weak_ptr<HttpRequest> weakB = b;
    bool bDone = false;
    b->OnCompleted([&](AsyncOperation& op) { bDone = static_cast<HttpRequest&>(op).IsNetworkError(); });
    b.reset();
    EXPECT_FALSE(weakB.expired());
    Http::SetTransport(std::make_shared<FakeHttpTransport>());
    EXPECT_TRUE(bDone);
    EXPECT_EQ(fake->WaitingCount(), 0u);
    EXPECT_EQ(Http::PendingCount(), 0u);
}

TEST_F(HttpFake, SecondSendAndThrowingCallbackAreContained) {
    fake->SetResponse("http://svc/", FakeHttpResponse::Ok("1"));
    auto first = Http::Get("http://svc/");
    auto second = Http::Get("http://svc/");
    first->OnCompleted([](AsyncOperation&) { throw std::runtime_error("callback failed"); });
    LogCapture log;
    first->Send();
    first->Send();
    second->Send();
    EXPECT_TRUE(log.Contains(LogType::Warning, "already sent"));
    Http::PollForTests();
    EXPECT_TRUE(log.Contains(LogType::Exception, "callback failed"));
    EXPECT_TRUE(second->IsDone());  // delivery went on after the throwing callback
    EXPECT_EQ(fake->RequestCount(), 2u);
}

TEST_F(HttpFake, EngineResetDropsRunningRequestsWithoutCallbacks) {
    fake->SetResponse("http://svc/", FakeHttpResponse::Ok("late", 3));
    auto request = Http::Get("http://svc/");
    bool called = false;
    request->OnCompleted([&](AsyncOperation&) { called = true; });
    request->Send();
    RunResetHooks();
    for (int i = 0; i < 5; ++i) Http::PollForTests();
    EXPECT_FALSE(called);
    EXPECT_EQ(Http::PendingCount(), 0u);
    EXPECT_EQ(fake->WaitingCount(), 0u);
}
