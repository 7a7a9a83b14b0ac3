/*
 * Formats log lines, hands each to every registered LogCapture and then echoes it to stderr.
 * Captures register themselves on construction and leave on destruction, under one global mutex;
 * each also guards its own records with a second mutex. write takes the global one first, then
 * each capture's.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

namespace engine {
namespace {

std::mutex gCapturesMutex;
std::vector<LogCapture*> gCaptures;
std::atomic<bool> gEcho{true};

const char* levelName(LogLevel level) {
    // Indexed by the enum's value, so the order must match LogLevel.
    static constexpr const char* kNames[] = {"info", "warning", "error"};
    return kNames[static_cast<int>(level)];
}

}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    LogRecord record{level, std::string(text.substr(0, kMaxLineBytes))};
    // A 3000-byte text keeps its first 2048 bytes and gains " ... (3000 bytes)".
    if (text.size() > kMaxLineBytes) record.text += " ... (" + std::to_string(text.size()) + " bytes)";
    // From here the view refers to the shortened copy, so captures and stderr get the same line.
    text = record.text;
    {
        // Held for the whole loop, so no capture can finish unregistering while a record is being
        // added to it.
        std::lock_guard lock(gCapturesMutex);
        for (LogCapture* c : gCaptures) c->add(record);
    }
    if (gEcho.load(std::memory_order_relaxed)) {
        // A string_view need not end in a null, hence the explicit length.
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::setEcho(bool on) { gEcho.store(on); }

LogCapture::LogCapture() {
    std::lock_guard lock(gCapturesMutex);
    gCaptures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(gCapturesMutex);
    gCaptures.erase(std::remove(gCaptures.begin(), gCaptures.end(), this), gCaptures.end());
}

void LogCapture::add(const LogRecord& r) {
    std::lock_guard lock(mutex_);
    records_.push_back(r);
}

std::vector<LogRecord> LogCapture::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(records_.begin(), records_.end(),
                       [&](const LogRecord& r) { return r.level == level && r.text == text; });
}

bool LogCapture::containsFragment(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& r) {
        return r.level == level && r.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(records_.begin(), records_.end(), [&](const LogRecord& r) { return r.level == level; }));
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace engine
