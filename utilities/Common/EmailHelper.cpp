/*
 * Puts together mail texts and sends mails by two routes: a link opened by the system, or a mail
 * client logged in to a server. The text builders only return strings, which can be passed to
 * either route. Only the server route reports back; opening the link gives the caller no result.
 * No state is kept between calls.
 */
#include "utilities/Common/EmailHelper.h"

#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/services/Application.h"
#include "engine/text/DateTime.h"
#include "utilities/Common/ZuzUrezur.h"

namespace Utilities::Common {

std::string EmailHelper::EscapeURL(const std::string& url) {
    std::string escaped = engine::Http::EscapeURL(url);
    std::string out;
    out.reserve(escaped.size());
    // A blank arrives here as '+', which a mailto link would show as a plus sign, so "a+b" becomes
    // "a%20b".
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

void EmailHelper::SendEmailByDefaultApp(const std::string& pSubject, const std::string& pBody,
                                        const std::string& pEmailTo, const std::vector<std::string>& pCCTo) {
    // Subject and body are escaped because a raw '&' in either would end its field and start
    // another.
    std::string url = "mailto:" + pEmailTo + "?subject=" + EscapeURL(pSubject) + "&body=" + EscapeURL(pBody);
    if (!pCCTo.empty()) {
        std::string cc;
        for (size_t i = 0; i < pCCTo.size(); ++i) {
            if (i > 0) cc += ";";
            cc += pCCTo[i];
        }
        url += "&cc=" + cc;
    }
    engine::Application::OpenURL(url);
}

engine::MailResult EmailHelper::SendEmailBySMTP(const std::string& pSubject, const std::string& pBody,
                                                const std::string& pEmailTo, const std::vector<std::string>& pCCTo,
                                                const std::string& pTemplateEmail,
                                                const std::string& pTemplatePassword) {
    engine::MailMessage message;
    message.from = pTemplateEmail;
    message.to = pEmailTo;
    message.cc = pCCTo;
    message.subject = pSubject;
    message.body = pBody;
    engine::MailResult result = engine::MailClient::Send(message, pTemplateEmail, pTemplatePassword);
    if (!result.ok) engine::Debug::LogError("EmailHelper.SendEmailBySMTP: " + result.error);
    return result;
}

std::string EmailHelper::CreateEmailReportSubject() {
    // The month comes first; the milliseconds keep apart the subjects of reports made within the
    // same second.
    return PROJECT_NAME + "_CRASH_" + engine::DateTime::Now().ToString("MM'_'dd'_'yyyy_HH'_'mm'_'ss.fff");
}

std::string EmailHelper::VersionCodeText() {
    try {
        return std::to_string(ZuzUrezur::getVersionCode());
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("EmailHelper: no version code (") + e.what() + ")");
        // The fallback lets the subject and body builders finish when the code cannot be read; the
        // version then ends in "_0".
        return "0";
    }
}

std::string EmailHelper::CreateEmailFeedbackSubject() {
    return PROJECT_NAME + " FEEDBACK " + "Version: " + engine::Application::Version() + "_" + VersionCodeText();
}

std::string EmailHelper::CreateEmailReportContent(const std::string& pMessage, const std::string& pUserId) {
    std::string out;
    out += "Model: " + engine::SystemInfo::DeviceModel() + "\n";
    out += "OS: " + engine::SystemInfo::OperatingSystem() + "\n";
    out += "Version: " + engine::Application::Version() + "_" + VersionCodeText() + "\n";
    out += "UserId: " + pUserId + "\n";
    out += std::string(39, '-') + "\n";
    out += pMessage;
    return out;
}

}  // namespace Utilities::Common
