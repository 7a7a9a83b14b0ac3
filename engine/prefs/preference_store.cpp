#include "engine/prefs/preference_store.h"

#include "engine/core/log.h"
#include "engine/prefs/preference_database_internal.h"

namespace engine {
namespace {

// Longest a written value stays in memory only, while the writer gathers more writes into the
// same transaction.
constexpr auto kCommitDelay = std::chrono::milliseconds(500);

void assign(PreferenceMap& map, std::string_view key, PreferenceValue value) {
    auto it = map.find(key);
    if (it != map.end()) {
        it->second = std::move(value);
    } else {
        map.emplace(std::string(key), std::move(value));
    }
}

// Logs once per run of failures rather than every half second while the disk refuses.
void logSaveOutcome(const std::filesystem::path& file, bool saved, bool wasFailing, bool last,
                    std::size_t count, const std::string& error) {
    const std::string store = "Preference store \"" + file.string() + "\": ";
    if (saved && wasFailing) Log::info(store + "saving again");
    if (!saved && (!wasFailing || last)) {
        Log::error(store + "cannot save " + std::to_string(count) + " preferences (" + error + ")" +
                   (last ? "; they are lost" : "; will retry"));
    }
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(nullptr, PreferenceMap{}, Writer::Caller));
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file, Writer writer) {
    PreferenceMap values;
    auto database = PreferenceDatabase::openOrRecover(file, values);
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(database), std::move(values), writer));
}

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceDatabase> database, PreferenceMap values, Writer writer)
    : database_(std::move(database)), values_(std::move(values)), writerKind_(writer) {
    if (database_ && writer == Writer::Thread) writer_ = std::thread([this] { runWriter(); });
}

PreferenceStore::~PreferenceStore() {
    if (database_ && writerKind_ == Writer::Caller) {
        std::unique_lock lock(mutex_);
        commitPending(lock, true);
        return;
    }
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    writerWake_.notify_one();
    writer_.join();
}

template <typename T>
T PreferenceStore::get(std::string_view key, T def) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : def;
}

int PreferenceStore::getInt(std::string_view key, int def) const {
    return get<int>(key, def);
}

float PreferenceStore::getFloat(std::string_view key, float def) const {
    return get<float>(key, def);
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
    return get<std::string>(key, std::string(def));
}

bool PreferenceStore::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

PreferenceMap PreferenceStore::snapshot() const {
    std::lock_guard lock(mutex_);
    return values_;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    set(key, value);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    set(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

// The game thread's whole cost: two map updates under a lock that the writer only ever holds for a
// swap, and a wake-up only for the first write of a batch.
void PreferenceStore::set(std::string_view key, PreferenceValue value) {
    bool wakeWriter = false;
    {
        std::lock_guard lock(mutex_);
        ++writeCount_;
        if (database_) {
            wakeWriter = pending_.empty();
            if (wakeWriter) pendingSince_ = std::chrono::steady_clock::now();
            assign(pending_, key, value);
        }
        assign(values_, key, std::move(value));
    }
    if (wakeWriter) writerWake_.notify_one();
}

bool PreferenceStore::flush() {
    std::unique_lock lock(mutex_);
    if (!database_) return false;
    const std::uint64_t target = writeCount_;
    const std::uint64_t ticket = ++flushTicket_;
    if (writerKind_ == Writer::Caller) {
        commitPending(lock, false);
        return committedCount_ >= target;
    }
    writerWake_.notify_one();
    flushDone_.wait(lock, [&] { return servedTicket_ >= ticket; });
    return committedCount_ >= target;
}

void PreferenceStore::requestFlush() {
    {
        std::lock_guard lock(mutex_);
        if (!database_) return;
        ++flushTicket_;
    }
    writerWake_.notify_one();
}

void PreferenceStore::pump() {
    if (!database_ || writerKind_ != Writer::Caller) return;
    std::unique_lock lock(mutex_);
    const bool due = !pending_.empty() && std::chrono::steady_clock::now() >= pendingSince_ + kCommitDelay;
    if (due || flushWanted()) commitPending(lock, false);
}

void PreferenceStore::setCommitListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    commitListener_ = std::move(listener);
}

void PreferenceStore::runWriter() {
    std::unique_lock lock(mutex_);
    for (;;) {
        writerWake_.wait(lock, [&] { return stopping_ || flushWanted() || !pending_.empty(); });
        writerWake_.wait_until(lock, pendingSince_ + kCommitDelay,
                               [&] { return stopping_ || flushWanted(); });
        const bool last = stopping_;
        commitPending(lock, last);
        if (last) return;
    }
}

void PreferenceStore::commitPending(std::unique_lock<std::mutex>& lock, bool last) {
    const std::uint64_t ticket = flushTicket_;
    const std::uint64_t covered = writeCount_;
    PreferenceMap batch;
    batch.swap(pending_);
    const std::function<void()> listener = batch.empty() ? nullptr : commitListener_;
    lock.unlock();

    std::string error;
    const bool saved = batch.empty() || database_->save(batch, error);
    logSaveOutcome(database_->file(), saved, failing_, last, batch.size(), error);
    failing_ = !saved;
    if (saved && listener) listener();

    lock.lock();
    if (saved) {
        committedCount_ = covered;
    } else {
        // Keep newer values written meanwhile; retry the rest with the next batch.
        if (pending_.empty()) pendingSince_ = std::chrono::steady_clock::now();
        for (auto& [key, value] : batch) pending_.try_emplace(key, std::move(value));
    }
    servedTicket_ = ticket;
    flushDone_.notify_all();
}

}  // namespace engine
