#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>

namespace engine {

class PreferenceDatabase;

/// One stored preference: each key holds exactly one of these.
using PreferenceValue = std::variant<int, float, std::string>;

/// Hash that lets the preference maps be searched with a string_view (no temporary string per read).
struct PreferenceKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

/// Key -> value map, searchable by string_view.
using PreferenceMap = std::unordered_map<std::string, PreferenceValue, PreferenceKeyHash, std::equal_to<>>;

/// The persistent key -> int / float / string map the game keeps between runs.
///
/// Every value lives in memory: reads never touch the disk and a write is seen by every later read
/// at once. A background writer commits the keys written since its last commit in one SQLite
/// transaction, at the latest 0.5 s after the first of them, and at once on flush() or
/// requestFlush(). Keys are case-sensitive byte strings (spaces allowed). All methods may be called
/// from any thread.
///
/// Where no thread can be started (a browser page that is not cross-origin isolated) the store
/// commits on its caller's thread instead: pump() once a frame does what the writer would, at the
/// same moments, and flush() commits before it returns.
class PreferenceStore {
  public:
    /// Who commits the written values.
    enum class Writer { Thread, Caller };

    /// Opens the store kept in `file`, creating it and its folder (mode 0700, file mode 0600) when
    /// missing, and loads every value. Never fails: a file that is unreadable, not a database,
    /// damaged or of another layout is renamed to `<name>.corrupt-<UTC time>` and a fresh store is
    /// created in its place; if that fails too, the store keeps its values in memory only for this
    /// run. Both cases are logged as errors. Blocks on disk I/O; call once at start-up.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file, Writer writer = Writer::Thread);
    /// A store that keeps its values in memory only, for tests and tools; flush() returns false.
    static std::unique_ptr<PreferenceStore> inMemory();

    /// Commits every value written so far, then stops the writer.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The int stored under `key`; `def` when the key is absent or holds another type.
    int getInt(std::string_view key, int def = 0) const;
    /// The float stored under `key`; `def` when the key is absent or holds another type.
    float getFloat(std::string_view key, float def = 0.0f) const;
    /// The string stored under `key`; `def` when the key is absent or holds another type.
    std::string getString(std::string_view key, std::string_view def = "") const;

    /// Stores `value` under `key`, replacing whatever the key held (of any type). Visible to every
    /// later read at once; never waits for the disk.
    void setInt(std::string_view key, int value);
    /// As setInt, for a float.
    void setFloat(std::string_view key, float value);
    /// As setInt, for a string.
    void setString(std::string_view key, std::string_view value);

    /// True when `key` holds a value of any type. For tools and tests; the game reads with defaults.
    bool hasKey(std::string_view key) const;
    /// Every key with its value now, as one consistent copy (state dumps and replay checks).
    PreferenceMap snapshot() const;

    /// Blocks until every value written before the call is committed. Returns false when that
    /// could not be done: the store runs in memory only, or the disk refused the commit (logged;
    /// the writer retries those values later).
    bool flush();

    /// Asks the writer to commit now without waiting for it (scene change, pause, quit). A
    /// caller-committed store commits at its next pump().
    void requestFlush();

    /// A caller-committed store commits here what is due: a requested flush, or writes whose first
    /// is 0.5 s old. Call once a frame, on one thread. A store with its own writer does nothing.
    void pump();
    /// `listener` runs after each commit that saved values (on the committing thread: the writer's,
    /// or the caller's), e.g. to copy the file to storage that only syncs by hand. Set it before
    /// the first write.
    void setCommitListener(std::function<void()> listener);

  private:
    PreferenceStore(std::unique_ptr<PreferenceDatabase> database, PreferenceMap values, Writer writer);
    void set(std::string_view key, PreferenceValue value);
    template <typename T>
    T get(std::string_view key, T def) const;
    void runWriter();
    /// Commits the pending batch with the lock held on entry and on return (dropped for the disk).
    void commitPending(std::unique_lock<std::mutex>& lock, bool last);
    bool flushWanted() const { return flushTicket_ > servedTicket_; }

    std::unique_ptr<PreferenceDatabase> database_;  // null: memory only
    mutable std::mutex mutex_;
    std::condition_variable writerWake_;
    std::condition_variable flushDone_;
    PreferenceMap values_;
    PreferenceMap pending_;  // written since the writer last took a batch
    std::chrono::steady_clock::time_point pendingSince_;
    std::uint64_t writeCount_ = 0;
    std::uint64_t committedCount_ = 0;  // writes covered by the last successful commit
    std::uint64_t flushTicket_ = 0;
    std::uint64_t servedTicket_ = 0;
    bool stopping_ = false;
    bool failing_ = false;  // the last commit failed (touched by the committing thread only)
    Writer writerKind_;
    std::function<void()> commitListener_;
    std::thread writer_;
};

}  // namespace engine
