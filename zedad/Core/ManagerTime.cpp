/*
 * Fetches the current time over HTTP and reports it through one pair of static callbacks. GetTime
 * stores the pair and queues the start on the main thread, where the CoreGame instance runs
 * Request as a coroutine; without an instance the fail callback runs instead. Request waits frame
 * by frame for the reply and has TryReadTime parse it. The callbacks are shared, so a new GetTime
 * replaces those of a request still under way.
 */
#include "zedad/Core/ManagerTime.h"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/base/FrameHooks.h"
#include "engine/net/Http.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/Ez.h"

namespace Zedad {

namespace {
// The static local runs its initializer once, so repeated GetTime calls add a single reset hook.
void EnsureTimeResetHook() {
    static const bool registered = [] {
        engine::AddResetHook([] {
            ManagerTime::currentTime = engine::DateTime();
            ManagerTime::onDone = nullptr;
            ManagerTime::onFail = nullptr;
        });
        return true;
    }();
    (void)registered;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n\"");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n\"");
    return s.substr(b, e - b + 1);
}
}  // namespace

// The value turns negative about 24.9 days after boot, past 2147483647, so a larger count does not
// mean a later moment.
int32_t ManagerTime::systemCount() {
    // The count wraps like the system's 32-bit tick counter.
    return static_cast<int32_t>(static_cast<uint32_t>(engine::Clock::BootMilliseconds()));
}

void ManagerTime::GetTime(std::function<void(engine::DateTime)> onD, std::function<void()> onF) {
    EnsureTimeResetHook();
    onDone = std::move(onD);
    onFail = std::move(onF);
    CoreGame::RunOnMainThread([] {
        if (CoreGame* core = CoreGame::Instance())
            core->StartCoroutine(Request());
        else if (onFail) {
            // Called through a copy, so the running function stays alive if it replaces onFail,
            // for example by calling GetTime again.
            auto fail = onFail;
            fail();
        }
    });
}

bool ManagerTime::TryReadTime(const std::string& reply, engine::DateTime& out) {
    // With exceptions off, text that is not JSON gives a discarded value, neither object nor
    // string, and falls through to the plain-text attempt at the end.
    nlohmann::json doc = nlohmann::json::parse(reply, nullptr, false);
    if (doc.is_object()) {
        for (const char* key : {"datetime", "dateTime", "date_time", "time", "currentDateTime"}) {
            auto it = doc.find(key);
            if (it != doc.end() && it->is_string() && engine::DateTime::TryParse(it->get<std::string>(), out))
                return true;
        }
        // An object without a readable field fails here; its raw text is not tried as a date.
        return false;
    }
    if (doc.is_string()) return engine::DateTime::TryParse(doc.get<std::string>(), out);
    return engine::DateTime::TryParse(Trim(reply), out);
}

engine::Routine ManagerTime::Request() {
    std::string url = TimeEndpoint;
    url += (url.find('?') == std::string::npos ? "?" : "&") + TimeZoneQuery;
    std::shared_ptr<engine::HttpRequest> request;
    bool ok = false;
    // An unsupported address skips the request entirely and ends in the fail callback.
    if (engine::Http::IsSupportedUrl(TimeEndpoint)) {
        request = engine::Http::Get(url);
        request->Send();
        while (!request->IsDone()) co_await engine::NextFrame();
        if (request->Result() == engine::HttpResult::Success) {
            try {
                engine::DateTime time;
                if (!TryReadTime(request->Text(), time)) throw std::runtime_error("unreadable time reply");
                currentTime = time;
                Ez::Log("Time: " + currentTime.ToString());
                if (onDone) {
                    auto done = onDone;
                    done(currentTime);
                }
                ok = true;
            } catch (const std::exception&) {
                ok = false;
            }
        }
    }
    if (!ok && onFail) {
        auto fail = onFail;
        fail();
    }
    request.reset();
    onDone = nullptr;
}

}  // namespace Zedad
