#pragma once
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The SQLite file behind a PreferenceStore: opening, checking, recovering, loading and saving.
/// After open it is used by the store's writer thread alone.
class PreferenceDatabase {
  public:
    /// What opening gave: the database (null: the store runs in memory only for now), the values
    /// that could be read, whether that is every value of the file, and why it is null.
    struct Opened {
        std::unique_ptr<PreferenceDatabase> database;
        PreferenceMap values;
        bool readAll = false;
        std::string problem;
        SaveProblem kind = SaveProblem::None;  // why it is null
    };

    /// Opens `file` as PreferenceStore::open documents: creates the folder and the file, sets a
    /// file aside only when it is not a store of ours (malformed, empty, not a regular file), and
    /// on any other failure (permission, read-only, full disk, I/O) keeps the file and reads what
    /// it can. With `log`, every problem is logged; without, it is only returned (retries).
    static Opened open(const std::filesystem::path& file, bool log);

    /// Closes the connection; SQLite folds the write-ahead log back into the file.
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    /// What lockFolder() found.
    enum class Lock { Taken, HeldElsewhere, Unavailable };
    /// Takes an advisory lock (flock) on the folder of `file`, creating the folder when missing,
    /// for as long as `fd` stays open (set to -1 unless Taken). HeldElsewhere: another process
    /// holds it; Unavailable: no folder, or locks are not supported there (nothing is locked).
    static Lock lockFolder(const std::filesystem::path& file, int& fd);

    /// Reads every value of `file` without writing to it (a store another process owns). The
    /// reason when it cannot be read.
    static std::optional<std::string> readOnly(const std::filesystem::path& file, PreferenceMap& values);

    /// Writes every entry of `batch` in one transaction. False, with SQLite's message in `error`
    /// and its kind in `kind`, when the transaction was rolled back.
    bool save(const PreferenceMap& batch, std::string& error, SaveProblem& kind);

    /// Folds the write-ahead log into the file, syncing the log first and the file after: every
    /// commit so far survives a power cut. Waits for no reader. False when SQLite refused.
    bool checkpoint();

    /// True when the write-ahead log this connection writes to was deleted or replaced since the
    /// last commit: what it held is no longer safe on disk and must be written again.
    bool journalVanished() const;

    /// The store file.
    const std::filesystem::path& file() const { return file_; }

  private:
    struct Failure {
        std::string reason;
        bool fileAtFault;  // true: the file itself is bad and should be set aside
        SaveProblem kind = SaveProblem::Failed;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    using Step = std::optional<Failure> (PreferenceDatabase::*)();

    explicit PreferenceDatabase(std::filesystem::path file) : file_(std::move(file)) {}
    static std::unique_ptr<PreferenceDatabase> tryOpen(const std::filesystem::path& file,
                                                       PreferenceMap& values, Failure& failure);
    std::optional<std::string> readWith(const std::string& uri, PreferenceMap& values);
    void noteJournal();
    std::optional<Failure> examineFile();
    std::optional<Failure> connect();
    std::optional<Failure> checkIntegrity();
    std::optional<Failure> configure();
    std::optional<Failure> checkLayout();
    std::optional<Failure> createLayout();
    std::optional<Failure> prepareStatements();
    std::optional<Failure> load(PreferenceMap& values);
    std::optional<Failure> queryInt(const char* sql, int& out);
    Failure failure(int code) const;
    SaveProblem kindOf(int code) const;
    /// A fault of the machine (errno set by the call that failed): the file is kept.
    static Failure machineFault(const std::string& what);
    Statement prepare(const char* sql, int& code);
    bool exec(const char* sql, std::string& error);
    bool saveEntry(const std::string& key, const PreferenceValue& value);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    Statement load_;
    Statement upsert_;
    bool fresh_ = false;    // the file holds no tables yet: ours to lay out
    bool created_ = false;  // this open made the file: removed again if laying it out fails
    struct FileId {
        dev_t device;
        ino_t inode;
    };
    std::optional<FileId> journal_;  // the write-ahead log as the last commit left it
};

}  // namespace engine
