// The real mail transport: the mail submission protocol through libcurl, TLS required before login,
// the server's certificate checked by the system's trust store.
#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/services/Mail.h"

namespace engine {
namespace {

// The mail text and how much of it libcurl has taken; offset never exceeds the text's length.
struct Payload {
    std::string text;
    size_t offset = 0;
};

// libcurl calls this until it returns 0, which marks the end of the mail. With a 16384 byte
// buffer, 40000 bytes go out as 16384, 16384 and 7232, then 0.
size_t ReadPayload(char* buffer, size_t size, size_t count, void* user) {
    auto* p = static_cast<Payload*>(user);
    const size_t n = std::min(size * count, p->text.size() - p->offset);
    std::copy_n(p->text.data() + p->offset, n, buffer);
    p->offset += n;
    return n;
}

// Lines end in CRLF on the wire.
std::string ToCrlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 40);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // Skips the line feed of a pair already written, so CRLF input is not doubled.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Wraps an address in angle brackets unless it already starts with one; an empty address becomes
// an empty pair.
std::string Bracketed(const std::string& address) {
    if (!address.empty() && address.front() == '<') return address;
    return "<" + address + ">";
}

class SmtpMailTransport final : public MailTransport {
public:
    MailResult Send(const MailSettings& settings, const MailMessage& message) override {
        static std::once_flag once;
        // libcurl's global setup must run once before other use; call_once holds back concurrent
        // first sends until it is done.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        CURL* curl = curl_easy_init();
        if (!curl) return {false, "mail transport unavailable"};

        std::string headers = "To: " + message.to + "\r\nFrom: " + message.from + "\r\n";
        if (!message.cc.empty()) {
            headers += "Cc: ";
            for (size_t i = 0; i < message.cc.size(); ++i) headers += (i ? ", " : "") + message.cc[i];
            headers += "\r\n";
        }
        headers += "Subject: " + message.subject +
                   "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                   "Content-Transfer-Encoding: 8bit\r\n\r\n";
        Payload payload{headers + ToCrlf(message.body) + "\r\n"};

        // These envelope recipients decide the delivery; the To and Cc lines above are only text
        // in the mail. curl_slist_append copies each string, so the temporaries may go.
        curl_slist* recipients = curl_slist_append(nullptr, Bracketed(message.to).c_str());
        for (const auto& cc : message.cc) recipients = curl_slist_append(recipients, Bracketed(cc).c_str());

        const std::string url = "smtp://" + settings.host + ":" + std::to_string(settings.port);
        const std::string from = Bracketed(message.from);
        char errorBuffer[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
        // CURLUSESSL_ALL ends the transfer if TLS cannot be set up, while CURLUSESSL_TRY goes on
        // without it.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, settings.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY);
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.c_str());
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
        // libcurl keeps this list, payload and errorBuffer by pointer, so they must outlive
        // curl_easy_perform; strings such as the URL are copied.
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadPayload);
        curl_easy_setopt(curl, CURLOPT_READDATA, &payload);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        if (settings.timeoutSeconds > 0.0f) {
            // Rounded up because 0 means no limit to libcurl: 0.0004 seconds gives 1 ms, 30
            // seconds gives 30000. The upper bound fits a 32-bit long.
            const double ms = std::ceil(static_cast<double>(settings.timeoutSeconds) * 1000.0);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::clamp(ms, 1.0, 2147483647.0)));
        }
        const CURLcode code = curl_easy_perform(curl);
        curl_slist_free_all(recipients);
        curl_easy_cleanup(curl);
        if (code == CURLE_OK) return {true, {}};
        std::string error = curl_easy_strerror(code);
        if (errorBuffer[0] != '\0') error += std::string(": ") + errorBuffer;
        return {false, error};
    }
};

}  // namespace

std::shared_ptr<MailTransport> MakeSmtpMailTransport() { return std::make_shared<SmtpMailTransport>(); }

}  // namespace engine
