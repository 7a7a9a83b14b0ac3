/*
 * Keeps a typed key-value map in memory and carries its changes to a database in batches. Setters
 * update values_ and pending_ under mutex_, and commitPending() later swaps pending_ out and saves
 * it with that lock dropped, so readers and writers do not wait for the disk. Commits come from
 * the writer thread, from pump() or from a caller, and commitMutex_ keeps them apart; it is locked
 * before mutex_. Write numbers tell a caller whether its writes were covered by a commit, and
 * flush tickets tell it whether a commit has answered its request. An empty file_ marks a store
 * that does not save.
 */
#include "engine/prefs/preference_store.h"

#include <unistd.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/preference_database_internal.h"

namespace engine {
namespace {

// Longest a written value stays in memory only, while the writer gathers more writes into the
// same transaction.
constexpr auto kCommitDelay = std::chrono::milliseconds(500);
// While the disk refuses, how often the writer tries again (a flush tries at once).
constexpr auto kRetryDelay = std::chrono::seconds(5);

// Searches with the view first, so a key string is built only for a new key. An existing entry may
// change type, since the whole variant is replaced.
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
    // The final attempt is reported even in the middle of a run of failures, because no retry
    // follows it.
    if (!saved && (!wasFailing || last)) {
        Log::error(store + "cannot save " + std::to_string(count) + " preferences (" + error + ")" +
                   (last ? "; they are lost" : "; will retry"));
    }
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore({}, nullptr, PreferenceMap{}, true, Writer::Caller, SaveProblem::None));
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file, Writer writer) {
    int lock = -1;
    if (PreferenceDatabase::lockFolder(file, lock) == PreferenceDatabase::Lock::HeldElsewhere) {
        Log::error("Preference store \"" + file.string() +
                   "\": another copy of the game uses its folder; this one reads it and saves nothing");
        return openSavingOff(file);
    }
    PreferenceDatabase::Opened opened = PreferenceDatabase::open(file, true);
    auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore(
        file, std::move(opened.database), std::move(opened.values), opened.readAll, writer, opened.kind));
    // The descriptor is -1 when the folder could not be locked; the store opens all the same and
    // the destructor then closes nothing. The writer thread may already be running here, but it
    // does not use folderLock_.
    store->folderLock_ = lock;
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::openSavingOff(const std::filesystem::path& file) {
    PreferenceMap values;
    std::error_code ignored;
    // A missing file is no error here: the store simply starts empty.
    if (std::filesystem::exists(file, ignored)) {
        if (auto unread = PreferenceDatabase::readOnly(file, values)) {
            Log::error("Preference store \"" + file.string() + "\": cannot be read (" + *unread + ")");
            // Drops whatever was read before the failure, so a partial set of values is not
            // served.
            values.clear();
        }
    }
    // No file name: this store never writes, not even once the other copy has gone.
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore({}, nullptr, std::move(values), true, Writer::Caller, SaveProblem::Locked));
}

PreferenceStore::PreferenceStore(std::filesystem::path file, std::unique_ptr<PreferenceDatabase> database,
                                 PreferenceMap values, bool readAll, Writer writer, SaveProblem problem)
    : file_(std::move(file)),
      database_(std::move(database)),
      readAll_(readAll),
      writerKind_(writer),
      problem_(problem),
      values_(std::move(values)) {
    lastAttempt_ = std::chrono::steady_clock::now();
    // A store opened without a database starts as failing. Its first retry then waits for
    // kRetryDelay, a further failure is not logged again after the one open() reported, and the
    // first success logs "saving again".
    failing_ = !database_;
    // Started last, when the fields the thread uses have their values.
    if (!file_.empty() && writer == Writer::Thread) writer_ = std::thread([this] { runWriter(); });
}

PreferenceStore::~PreferenceStore() {
    if (!file_.empty() && writerKind_ == Writer::Caller) {
        std::lock_guard commit(commitMutex_);
        std::unique_lock lock(mutex_);
        commitPending(lock, true);
    } else if (writer_.joinable()) {
        {
            // Set under the lock, so the writer cannot check its wait condition, miss the change
            // and then sleep through the notification.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        writerWake_.notify_one();
        // The writer makes one last commit after it sees stopping_, so the join waits for that
        // disk work.
        writer_.join();
    }
    // The last commit is done: another copy may take the folder now.
    if (folderLock_ >= 0) ::close(folderLock_);
}

template <typename T>
T PreferenceStore::get(std::string_view key, T def) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // The type must match exactly and nothing is converted: after setInt("a", 3), getFloat("a",
    // 1.0f) gives 1.0f.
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
        // Called before the value is moved into values_ below, so the listener sees it intact.
        if (writeListener_) writeListener_(writeCount_, key, value);
        // A key written again with the value it holds shows the player nothing new.
        if (std::find(urgentKeys_.begin(), urgentKeys_.end(), key) != urgentKeys_.end()) {
            const auto held = values_.find(key);
            if (held == values_.end() || held->second != value) urgentWrite_ = writeCount_;
        }
        if (!file_.empty()) {
            // An empty batch means the writer may be asleep without a deadline. Later writes join
            // the batch and leave pendingSince_ alone, so a steady stream of writes cannot push
            // the commit back.
            wakeWriter = pending_.empty();
            if (wakeWriter) pendingSince_ = std::chrono::steady_clock::now();
            assign(pending_, key, value);
        }
        assign(values_, key, std::move(value));
    }
    if (wakeWriter) writerWake_.notify_one();
}

template <typename Wait>
bool PreferenceStore::flushAndWait(Wait wait) {
    std::unique_lock lock(mutex_);
    if (file_.empty()) return false;
    const std::uint64_t target = writeCount_;
    // Taken under the same lock as target, so a commit that serves this ticket also takes in the
    // writes up to target.
    const std::uint64_t ticket = ++flushTicket_;
    if (writerKind_ == Writer::Caller) {
        // commitNow() locks commitMutex_ and then mutex_, so keeping mutex_ here would deadlock.
        lock.unlock();
        return commitNow();
    }
    writerWake_.notify_one();
    if (!wait(lock, [&] { return servedTicket_ >= ticket; })) return false;
    // A served ticket means that a commit was tried, not that it succeeded. With target 7 and a
    // refused commit that leaves committedCount_ at 4, the result is false.
    return committedCount_ >= target;
}

bool PreferenceStore::flush() {
    return flushAndWait([this](auto& lock, auto served) {
        flushDone_.wait(lock, served);
        return true;
    });
}

bool PreferenceStore::flushWithin(std::chrono::milliseconds limit) {
    return flushAndWait([this, limit](auto& lock, auto served) { return flushDone_.wait_for(lock, limit, served); });
}

void PreferenceStore::requestFlush() {
    {
        std::lock_guard lock(mutex_);
        if (file_.empty()) return;
        // Raising the ticket is the whole request: the writer's wait and pump() both compare it
        // with servedTicket_.
        ++flushTicket_;
    }
    writerWake_.notify_one();
}

bool PreferenceStore::commitNow() {
    return commitOnCaller(false);
}

bool PreferenceStore::commitDurably() {
    return commitOnCaller(true);
}

bool PreferenceStore::commitOnCaller(bool durable) {
    std::lock_guard commit(commitMutex_);
    std::unique_lock lock(mutex_);
    if (file_.empty()) return false;
    const std::uint64_t target = writeCount_;
    commitPending(lock, false);
    const bool saved = committedCount_ >= target;
    // Lets reads and writes go on during the checkpoint, while commitMutex_ still keeps other
    // commits off the database.
    lock.unlock();
    // The database is the commit lock's holder's alone, so it can be used here unlocked.
    if (saved && durable && database_ && !database_->checkpoint()) {
        Log::warning("Preference store \"" + file_.string() + "\": the checkpoint was refused; the log keeps the commits");
    }
    return saved;
}

void PreferenceStore::setUrgentKeys(std::vector<std::string> keys) {
    std::lock_guard lock(mutex_);
    urgentKeys_ = std::move(keys);
}

bool PreferenceStore::commitUrgent() {
    {
        std::lock_guard lock(mutex_);
        // With nothing urgent outstanding, a frame costs one short lock and no disk access.
        if (urgentWrite_ <= committedCount_) return true;
    }
    const bool saved = commitNow();
    std::lock_guard lock(mutex_);
    // A failed commit may concern other writes. If the writer saved urgent write 5 just before
    // commitNow(), and plain write 6 was then refused, the urgent one is still on disk and the
    // result is true.
    return saved || urgentWrite_ <= committedCount_;
}

void PreferenceStore::waitForWork(std::unique_lock<std::mutex>& lock, bool failing) {
    writerWake_.wait(lock, [&] { return stopping_ || flushWanted() || !pending_.empty(); });
    // A first write at 10.0 s is due at 10.5 s. If the store is failing and last tried at 9.0 s,
    // it is due at 14.0 s instead. A flush or a stop ends either wait early.
    auto due = pendingSince_ + kCommitDelay;
    if (failing) due = std::max(due, lastAttempt_ + kRetryDelay);
    writerWake_.wait_until(lock, due, [&] { return stopping_ || flushWanted(); });
}

// Takes in what a file that opens only now holds. Keys the game never wrote are taken as they
// are; for keys it did write, the game's values win only when the file's were read at the start
// (they were written knowing them); otherwise the file's values are older progress that the
// game never saw, and they win.
void PreferenceStore::adopt(PreferenceMap loaded, bool readAll) {
    std::lock_guard lock(mutex_);
    for (auto& [key, value] : loaded) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            values_.emplace(key, std::move(value));
        } else if (!readAll_) {
            it->second = std::move(value);
            // Without this the game's older value would still go out with the next batch. If the
            // file holds 900 and the game wrote 5 without having read it, 900 is kept and the
            // pending 5 is dropped.
            pending_.erase(key);
        }
    }
    readAll_ = readAll_ || readAll;
}

bool PreferenceStore::reconnect(std::string& error, SaveProblem& kind) {
    // Runs with commitMutex_ held but not mutex_, which adopt() locks itself. Logging is off
    // because commitPending() reports the outcome once per run of failures.
    PreferenceDatabase::Opened opened = PreferenceDatabase::open(file_, false);
    if (!opened.database) {
        error = opened.problem;
        kind = opened.kind;
        return false;
    }
    database_ = std::move(opened.database);
    adopt(std::move(opened.values), opened.readAll);
    return true;
}

void PreferenceStore::pump() {
    if (file_.empty() || writerKind_ != Writer::Caller) return;
    std::lock_guard commit(commitMutex_);
    std::unique_lock lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    // The same two delays as in waitForWork(), tested once per call instead of slept through; a
    // wanted flush bypasses both.
    const bool due = !pending_.empty() && now >= pendingSince_ + kCommitDelay &&
                     (!failing_ || now >= lastAttempt_ + kRetryDelay);
    if (due || flushWanted()) commitPending(lock, false);
}

void PreferenceStore::setWriteListener(WriteListener listener) {
    std::lock_guard lock(mutex_);
    writeListener_ = std::move(listener);
}

void PreferenceStore::setCommitListener(CommitListener listener) {
    std::lock_guard lock(mutex_);
    commitListener_ = std::move(listener);
}

void PreferenceStore::runWriter() {
    std::unique_lock lock(mutex_);
    for (;;) {
        waitForWork(lock, failing_);
        // Read before the lock is dropped. If stopping_ is set after this, the loop comes round
        // once more, the wait returns at once and that pass makes the final commit.
        const bool last = stopping_;
        // The commit lock is taken before the store's, as commitNow() takes them.
        lock.unlock();
        std::lock_guard commit(commitMutex_);
        lock.lock();
        commitPending(lock, last);
        if (last) return;
    }
}

// The caller must hold commitMutex_ as well as the lock passed in, since database_ is used here
// while mutex_ is free.
void PreferenceStore::commitPending(std::unique_lock<std::mutex>& lock, bool last) {
    // Noted before the disk work, so a flush that arrives meanwhile stays wanted. If this commit
    // starts at ticket 3 and another flush takes 4, servedTicket_ becomes 3 and the writer goes
    // round again.
    const std::uint64_t ticket = flushTicket_;
    lastAttempt_ = std::chrono::steady_clock::now();
    // Copied under the lock because it is called without it.
    const CommitListener listener = commitListener_;
    lock.unlock();

    std::string error;
    SaveProblem kind = SaveProblem::None;
    bool rewrite = database_ && database_->journalVanished();
    if (rewrite) {
        Log::warning("Preference store \"" + file_.string() +
                     "\": its write-ahead log vanished; reopened the store and wrote every value again");
        database_.reset();
    }
    const bool ready = database_ || reconnect(error, kind);

    lock.lock();
    // Read in the same locked stretch that takes the batch, so the number matches what the batch
    // holds, including writes made during a reconnect.
    const std::uint64_t covered = writeCount_;
    PreferenceMap batch;
    if (ready && rewrite) {
        // values_ already includes what is pending, so the pending entries can be cleared.
        batch = values_;
        pending_.clear();
    } else {
        batch.swap(pending_);
    }
    lock.unlock();

    const bool saved = ready && (batch.empty() || database_->save(batch, error, kind));
    // Must come before failing_ is updated, since it compares this outcome with the previous one.
    logSaveOutcome(file_, saved, failing_, last, batch.size(), error);
    failing_ = !saved;
    problem_ = saved ? SaveProblem::None : (kind == SaveProblem::None ? SaveProblem::Failed : kind);
    // Runs before flush waiters are woken, so the listener has finished when flush() returns.
    // commitMutex_ is still held, so the listener must not call commitNow().
    if (saved && !batch.empty() && listener) listener(covered);

    lock.lock();
    if (saved) {
        committedCount_ = covered;
    } else {
        // Keep newer values written meanwhile; retry the rest with the next batch.
        if (pending_.empty()) pendingSince_ = std::chrono::steady_clock::now();
        // try_emplace leaves a key alone if it was written again during the disk work, so the
        // older value cannot replace the newer one.
        for (auto& [key, value] : batch) pending_.try_emplace(key, std::move(value));
    }
    // Set after a failure too; otherwise flush() would block for as long as the disk refuses.
    servedTicket_ = ticket;
    flushDone_.notify_all();
}

}  // namespace engine
