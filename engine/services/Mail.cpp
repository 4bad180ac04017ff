/*
 * Checks a mail message and its settings, then hands both to a replaceable transport. Settings
 * come from SetSettings or, failing that, from the environment on first use; the SMTP transport is
 * likewise made only when a send finds none set. Problems come back as a MailResult with an error
 * text, and MailClient also logs them.
 */
#include "engine/services/Mail.h"

#include <cstdlib>
#include <optional>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

struct MailState {
    std::optional<MailSettings> settings;
    std::shared_ptr<MailTransport> transport;
};
MailState& State() {
    static MailState state;
    return state;
}

[[maybe_unused]] const bool kResetHookAdded = [] {
    AddResetHook([] { MailClient::ResetForTests(); });
    return true;
}();

// An unset variable and an empty one both give an empty string, so callers cannot tell them apart.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

MailResult Fail(std::string error) {
    Debug::LogError("Mail: " + error);
    return MailResult{false, std::move(error)};
}

}  // namespace

MailSettings MailSettings::FromEnvironment() {
    MailSettings s;
    s.host = Env("DIGGER_MAIL_HOST");
    s.user = Env("DIGGER_MAIL_USER");
    s.password = Env("DIGGER_MAIL_PASSWORD");
    const std::string port = Env("DIGGER_MAIL_PORT");
    if (!port.empty()) {
        char* end = nullptr;
        const long p = std::strtol(port.c_str(), &end, 10);
        // The whole text must be a number in range: "2525" is taken, while "25x" stops at the x
        // and "70000" is too large, so both leave the default port in place.
        if (end && *end == '\0' && p > 0 && p <= 65535) {
            s.port = static_cast<int>(p);
        } else {
            Debug::LogError("Mail: DIGGER_MAIL_PORT is not a port number; using 587");
        }
    }
    return s;
}

MailResult RecordingMailTransport::Send(const MailSettings& settings, const MailMessage& message) {
    // A send that is set to fail is not recorded.
    if (!mFailure.empty()) return MailResult{false, mFailure};
    mSent.push_back({settings, message});
    return MailResult{true, {}};
}

void MailClient::SetSettings(MailSettings settings) { State().settings = std::move(settings); }

const MailSettings& MailClient::Settings() {
    auto& s = State();
    // The environment is read once and kept, so later changes to the variables go unseen until
    // ResetForTests clears the settings.
    if (!s.settings) s.settings = MailSettings::FromEnvironment();
    return *s.settings;
}

void MailClient::SetTransport(std::shared_ptr<MailTransport> transport) { State().transport = std::move(transport); }

MailResult MailClient::Send(const MailMessage& message) {
    const MailSettings& s = Settings();
    return Send(message, s.user, s.password);
}

MailResult MailClient::Send(const MailMessage& message, const std::string& user, const std::string& password) {
    // Works on a copy, so the user and password given for this message do not alter the stored
    // settings.
    MailSettings settings = Settings();
    settings.user = user;
    settings.password = password;
    if (settings.host.empty()) return Fail("mail server not configured");
    if (settings.port <= 0 || settings.port > 65535) return Fail("invalid mail server port");
    if (message.to.empty()) return Fail("no recipient");
    // A line break in a header field would let the text add headers or recipients of its own.
    bool badHeader = HasLineBreak(message.from) || HasLineBreak(message.to) || HasLineBreak(message.subject);
    for (const auto& cc : message.cc) badHeader = badHeader || HasLineBreak(cc);
    if (badHeader) return Fail("line break in a mail header field");

    auto& state = State();
    if (!state.transport) state.transport = MakeSmtpMailTransport();
    // This local reference keeps the transport alive if SetTransport replaces it while Send is
    // running.
    auto transport = state.transport;
    MailResult result = transport->Send(settings, message);
    if (!result.ok) {
        // An error text containing the password is replaced whole before it is logged or returned.
        // The empty check matters because find matches an empty string in any text, which would
        // hide every error.
        if (!password.empty() && result.error.find(password) != std::string::npos) result.error = "send failed";
        Debug::LogError("Mail: sending through " + settings.host + " failed: " + result.error);
    }
    return result;
}

void MailClient::ResetForTests() { State() = MailState{}; }

}  // namespace engine
