#pragma once
#include <atomic>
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
#include <vector>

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

/// Why a store cannot save what is written to it now. None: it saves (or is in memory by design).
enum class SaveProblem {
    None,
    Unreadable,   ///< the folder or file cannot be read: what it holds is unknown, so nothing is saved over it
    NotWritable,  ///< permission denied on the folder or the file
    ReadOnly,     ///< a read-only file or file system
    DiskFull,     ///< no room left (or the process's file size limit)
    Locked,       ///< another copy of the game owns the data folder: saving is off for this run
    Failed,       ///< any other refusal of the disk (I/O error, busy)
};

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
    /// missing, and loads every value. Never fails, and says what happened in one logged error:
    /// - a file that is not a store of ours (not a database, damaged, another layout, empty, a
    ///   symbolic link - never followed - or not a regular file) is renamed to
    ///   `<name>.corrupt-<UTC time>` and a fresh store is created in its place;
    /// - a file that cannot be opened for writing (permission, read-only file or folder, full disk,
    ///   I/O error) is kept as it is and read as far as it can be; the store then keeps its values
    ///   in memory and retries saving every few seconds while it has unsaved values;
    /// - where neither works, the store keeps its values in memory only and retries the same way.
    /// A write-ahead log deleted while the store runs is noticed at the next commit, logged, and
    /// every value is written again. The store takes an advisory lock on its folder for as long as
    /// it lives; where another process holds it, what openSavingOff() gives is returned instead
    /// (saveProblem() Locked, one error logged). Blocks on disk I/O; call once at start-up.
    /// `writer`: the store's own writer thread, or the caller through pump().
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file, Writer writer = Writer::Thread);
    /// A store that keeps its values in memory only, for tests and tools; flush() returns false.
    static std::unique_ptr<PreferenceStore> inMemory();
    /// A store that reads `file` as it is (without its write-ahead log's index where it cannot be
    /// made) and never writes to it: for a second copy of the game while the first owns the
    /// folder. saveProblem() is Locked; flush() and commitUrgent() return false.
    static std::unique_ptr<PreferenceStore> openSavingOff(const std::filesystem::path& file);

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

    /// As flush(), waiting at most `limit`: true when every value written before the call is
    /// committed within it. For the pause and quit handlers, which must not hang the game.
    bool flushWithin(std::chrono::milliseconds limit);

    /// Asks the writer to commit now without waiting for it (scene change).
    void requestFlush();

    /// Commits every value written so far on the calling thread, at once, without waiting for the
    /// writer (any thread: the background event's, a signal's). True when all of them are on
    /// disk; false, the reason in saveProblem(), when the disk refused (retried later).
    bool commitNow();
    /// As commitNow(), then the write-ahead log folded into the file and both synced, so that the
    /// commits survive a power cut too (about 0.6 ms on a desktop's disk): for going to the
    /// background, the system ending the app, and quitting.
    bool commitDurably();
    /// Keys whose writes the player is shown (coins, purchases, completions): commitUrgent()
    /// commits them before the frame that shows them. Set once at start-up.
    void setUrgentKeys(std::vector<std::string> keys);
    /// Commits now, on the calling thread, when an urgent key was written since the last commit;
    /// otherwise does nothing and leaves other writes to the writer's batches. Call right before
    /// a frame is presented. True when no urgent write is left unsaved.
    bool commitUrgent();
    /// Why the store cannot save now (None while it saves). Any thread; changes at each commit.
    SaveProblem saveProblem() const { return problem_.load(); }

    /// A caller-committed store commits here what is due: a requested flush, or writes whose first
    /// is 0.5 s old (failed commits are retried as the writer would). Call once a frame, on one
    /// thread. A store with its own writer does nothing.
    void pump();
    /// Runs after each write with its number (1, 2, ... in the order the writes took effect since
    /// the store opened), its key and its value.
    using WriteListener = std::function<void(std::uint64_t write, std::string_view key, const PreferenceValue& value)>;
    /// Runs after each commit that saved values with the number of the last write it covers.
    using CommitListener = std::function<void(std::uint64_t covered)>;

    /// `listener` hears every write as it takes effect, on the writing thread and inside the
    /// store's lock (so in the writes' own order; it must not call the store), e.g. to keep a
    /// journal in storage that saves at once, cleared as far as the commits' `covered` reach.
    void setWriteListener(WriteListener listener);
    /// `listener` runs after each commit that saved values (on the committing thread: the writer's,
    /// or the caller's), e.g. to copy the file to storage that only syncs by hand. Set it before
    /// the first write.
    void setCommitListener(CommitListener listener);

  private:
    PreferenceStore(std::filesystem::path file, std::unique_ptr<PreferenceDatabase> database, PreferenceMap values,
                    bool readAll, Writer writer, SaveProblem problem);
    void set(std::string_view key, PreferenceValue value);
    template <typename T>
    T get(std::string_view key, T def) const;
    template <typename Wait>
    bool flushAndWait(Wait wait);
    void runWriter();
    /// One commit of the pending batch: the lock held on entry and on return, dropped for the disk.
    void commitPending(std::unique_lock<std::mutex>& lock, bool last);
    void waitForWork(std::unique_lock<std::mutex>& lock, bool failing);
    bool reconnect(std::string& error, SaveProblem& kind);
    void adopt(PreferenceMap loaded, bool readAll);
    bool flushWanted() const { return flushTicket_ > servedTicket_; }
    bool commitOnCaller(bool durable);

    const std::filesystem::path file_;  // empty: a store in memory by design, never saved
    std::unique_ptr<PreferenceDatabase> database_;  // the writer's alone; null while it cannot save
    bool readAll_;  // every value of the file was read; false: the file's values win when it opens
    Writer writerKind_;
    std::atomic<SaveProblem> problem_{SaveProblem::None};
    // Held for each commit: the writer's and a caller's (commitNow) never use the database at once.
    std::mutex commitMutex_;
    std::vector<std::string> urgentKeys_;
    std::uint64_t urgentWrite_ = 0;  // the number of the last write of an urgent key
    std::atomic<bool> failing_{false};  // the last commit failed
    WriteListener writeListener_;
    CommitListener commitListener_;
    std::chrono::steady_clock::time_point lastAttempt_;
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
    std::thread writer_;
    int folderLock_ = -1;  // the folder's advisory lock, held while the store lives
};

}  // namespace engine
