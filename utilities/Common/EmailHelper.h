#pragma once
// Mails through the device's mail application ("mailto:" link) or a configured mail server, with
// subject and body texts for crash reports and feedback.
#include <string>
#include <vector>

#include "engine/services/Mail.h"

namespace Utilities::Common {

class EmailHelper {
public:
    static inline const std::string PROJECT_NAME;

    static void SendEmailByDefaultApp(const std::string& pSubject, const std::string& pBody,
                                      const std::string& pEmailTo, const std::vector<std::string>& pCCTo = {});
    // URL escaping with blanks as "%20".
    static std::string EscapeURL(const std::string& url);
    // Sends from `pTemplateEmail`, logging in with it, through the configured server (port 587, TLS).
    // A failure is logged (never with the password) and reported by the result.
    static engine::MailResult SendEmailBySMTP(const std::string& pSubject, const std::string& pBody,
                                              const std::string& pEmailTo, const std::vector<std::string>& pCCTo,
                                              const std::string& pTemplateEmail, const std::string& pTemplatePassword);
    static std::string CreateEmailReportSubject();
    static std::string CreateEmailFeedbackSubject();
    static std::string CreateEmailReportContent(const std::string& pMessage, const std::string& pUserId);

private:
    // The app's version code, 0 (logged) where the platform cannot tell.
    static std::string VersionCodeText();
};

}  // namespace Utilities::Common
