/*
 * Routes each log line to one process-wide sink, or to standard error when none is set. The Debug
 * functions all end in Write, which copies the current sink under a mutex and calls it after
 * unlocking. LogCapture plugs into the same place: it saves the current sink, installs one that
 * records into its own list under its own mutex, and puts the saved one back when destroyed.
 * Captures that overlap must therefore end in reverse order of creation.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>

#include "engine/base/Utf8.h"

namespace engine {
namespace {
// Never freed: log lines may be written from exit handlers after static destructors ran.
std::mutex& SinkMutex() {
    static auto* m = new std::mutex;
    return *m;
}
LogSink& CurrentSink() {
    static auto* sink = new LogSink;
    return *sink;
}
// Atomic because DefaultWrite reads it without holding the sink mutex.
std::atomic<bool>& Echo() {
    static auto* echo = new std::atomic<bool>(true);
    return *echo;
}
void DefaultWrite(LogType type, const std::string& text) {
    if (!Echo()) return;
    // Texts from outside end up in log lines; the terminal gets no control bytes from them.
    const std::string shown = PrintableLine(text);
    std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), shown.c_str());
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log: return "info";
        case LogType::Warning: return "warning";
        case LogType::Error: return "error";
        case LogType::Exception: return "exception";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "?";
}

void Debug::Write(LogType type, std::string_view text) {
    // Sinks take a std::string, and the view may not be null-terminated, so the text is copied
    // once here.
    std::string copy(text);
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        // Copied so the call below runs without the lock. A sink may then log or replace the sink
        // itself without deadlocking on this non-recursive mutex.
        sink = CurrentSink();
    }
    if (sink)
        sink(type, copy);
    else
        DefaultWrite(type, copy);
}

void Debug::Log(std::string_view text) { Write(LogType::Log, text); }
void Debug::LogWarning(std::string_view text) { Write(LogType::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogType::Error, text); }
void Debug::LogException(std::string_view text) { Write(LogType::Exception, text); }
// With context "Update" and message "bad index" the line reads "Update: bad index"; without
// context only the message is written.
void Debug::LogException(const std::exception& e, std::string_view context) {
    std::string text;
    if (!context.empty()) {
        text.append(context);
        text.append(": ");
    }
    text.append(e.what());
    Write(LogType::Exception, text);
}

void Debug::SetSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

void Debug::SetEchoToStderr(bool echo) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    Echo() = echo;
}

LogCapture::LogCapture(bool alsoPrint, size_t maxEntries) : mMaxEntries(maxEntries), mAlsoPrint(alsoPrint) {
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        // The lock ends with this block because SetSink takes the same mutex. An empty sink saved
        // here means the default was active, and restoring it brings the default back.
        mPrevious = CurrentSink();
    }
    // The sink captures `this`, which is why the class cannot be copied and must stay in place
    // while installed.
    Debug::SetSink([this](LogType type, const std::string& text) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // The earliest lines are kept. With a limit of 2 and five lines written, the first two
            // are stored and Dropped returns 3.
            if (mEntries.size() < mMaxEntries)
                mEntries.push_back({type, text});
            else
                ++mDropped;
        }
        // Printing goes straight to the default writer, not to the previous sink, so it stays
        // silent when echo is off.
        if (mAlsoPrint) DefaultWrite(type, text);
    });
}

LogCapture::~LogCapture() { Debug::SetSink(mPrevious); }

// Returns a copy, so the caller can walk it while other threads go on logging.
std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEntries;
}

// Matching is case-sensitive on the raw text, before any escaping for the terminal. Lines dropped
// past the limit are not searched.
bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& e : mEntries)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& e : mEntries)
        if (e.type == type && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts stored lines only; dropped ones are not broken down by type.
size_t LogCapture::Count(LogType type) const {
    std::lock_guard<std::mutex> lock(mMutex);
    size_t n = 0;
    for (const auto& e : mEntries)
        if (e.type == type) ++n;
    return n;
}

size_t LogCapture::Dropped() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mDropped;
}

// Emptying the list also makes room again, so a capture that had reached its limit resumes storing
// lines.
void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.clear();
    mDropped = 0;
}

}  // namespace engine
