#pragma once
// Engine log: info, warning, error and exception lines, kept verbatim. The program prints them to
// standard error, escaped (see PrintableLine in Utf8.h); tests capture them with LogCapture.
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

struct LogEntry {
    LogType type;
    std::string text;
};

using LogSink = std::function<void(LogType, const std::string&)>;

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    // Logs an exception's message; `context` (phase, component) is put in front when given.
    static void LogException(const std::exception& e, std::string_view context = {});
    static void LogException(std::string_view text);
    static void Write(LogType type, std::string_view text);

    // Replaces the sink (thread safe). An empty sink restores the default (standard error).
    static void SetSink(LogSink sink);
    // When false the default sink prints nothing (used by benchmarks and quiet runs).
    static void SetEchoToStderr(bool echo);
};

// Collects the log lines written while it lives, the first `maxEntries` of them (the rest are counted);
// restores the previous sink when it ends.
class LogCapture {
public:
    static constexpr size_t kDefaultMaxEntries = 10000;

    explicit LogCapture(bool alsoPrint = false, size_t maxEntries = kDefaultMaxEntries);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // True when some line of the given type (or any type when omitted) contains `fragment`.
    bool Contains(std::string_view fragment) const;
    bool Contains(LogType type, std::string_view fragment) const;
    size_t Count(LogType type) const;
    // Lines written past the limit, not kept.
    size_t Dropped() const;
    void Clear();

private:
    mutable std::mutex mMutex;
    std::vector<LogEntry> mEntries;
    size_t mMaxEntries;
    size_t mDropped = 0;
    LogSink mPrevious;
    bool mAlsoPrint;
};

const char* LogTypeName(LogType type);

}  // namespace engine
