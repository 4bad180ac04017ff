#pragma once
// Sending a mail through a configured mail server. The server, port, user and password come from
// settings (an object set by the program, or the environment variables DIGGER_MAIL_HOST,
// DIGGER_MAIL_PORT, DIGGER_MAIL_USER and DIGGER_MAIL_PASSWORD); nothing is built in and the user and
// password are never logged. Sending is synchronous. Tests swap the transport for a recording one.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MailSettings {
    std::string host;       // empty: not configured, every send fails
    int port = 587;         // submission port; the link is upgraded to TLS before logging in
    std::string user;
    std::string password;
    bool requireTls = true;
    float timeoutSeconds = 30.0f;

    static MailSettings FromEnvironment();
};

struct MailMessage {
    std::string from;
    std::string to;
    std::vector<std::string> cc;
    std::string subject;
    std::string body;
};

struct MailResult {
    bool ok = false;
    std::string error;  // empty on success; never holds the password
};

class MailTransport {
public:
    virtual ~MailTransport() = default;
    virtual MailResult Send(const MailSettings& settings, const MailMessage& message) = 0;
};

// Records every mail instead of sending it; can be told to fail.
class RecordingMailTransport : public MailTransport {
public:
    struct Sent {
        MailSettings settings;
        MailMessage message;
    };
    MailResult Send(const MailSettings& settings, const MailMessage& message) override;
    const std::vector<Sent>& SentMails() const { return mSent; }
    void FailWith(std::string error) { mFailure = std::move(error); }

private:
    std::vector<Sent> mSent;
    std::string mFailure;
};

class MailClient {
public:
    // Settings used by Send; until set they are read from the environment on first use.
    static void SetSettings(MailSettings settings);
    static const MailSettings& Settings();
    // Replaces the transport; nullptr restores the real one (the mail server protocol on libcurl).
    static void SetTransport(std::shared_ptr<MailTransport> transport);

    // Sends with the configured login.
    static MailResult Send(const MailMessage& message);
    // Sends with the given login instead of the configured one (host and port still from settings).
    static MailResult Send(const MailMessage& message, const std::string& user, const std::string& password);

    static void ResetForTests();
};

std::shared_ptr<MailTransport> MakeSmtpMailTransport();

}  // namespace engine
