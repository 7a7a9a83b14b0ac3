#pragma once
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
    /// Opens `file` as PreferenceStore::open documents (folder and file creation, setting a bad file
    /// aside, logging) and fills `values` with its contents. Null when the store has to run in
    /// memory only; the reason has been logged.
    static std::unique_ptr<PreferenceDatabase> openOrRecover(const std::filesystem::path& file,
                                                             PreferenceMap& values);

    /// Closes the connection; SQLite folds the write-ahead log back into the file.
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    /// Writes every entry of `batch` in one transaction. False, with SQLite's message in `error`,
    /// when the transaction was rolled back.
    bool save(const PreferenceMap& batch, std::string& error);

    /// The store file.
    const std::filesystem::path& file() const { return file_; }

  private:
    struct Failure {
        std::string reason;
        bool fileAtFault;  // true: the file itself is bad and should be set aside
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    using Step = std::optional<Failure> (PreferenceDatabase::*)();

    explicit PreferenceDatabase(std::filesystem::path file) : file_(std::move(file)) {}
    static std::unique_ptr<PreferenceDatabase> tryOpen(const std::filesystem::path& file,
                                                       PreferenceMap& values, Failure& failure);
    std::optional<Failure> createFile();
    std::optional<Failure> connect();
    std::optional<Failure> checkIntegrity();
    std::optional<Failure> configure();
    std::optional<Failure> checkLayout();
    std::optional<Failure> createLayout();
    std::optional<Failure> prepareStatements();
    std::optional<Failure> load(PreferenceMap& values);
    std::optional<Failure> queryInt(const char* sql, int& out);
    Failure failure(int code) const;
    Statement prepare(const char* sql, int& code);
    bool exec(const char* sql, std::string& error);
    bool saveEntry(const std::string& key, const PreferenceValue& value);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    Statement load_;
    Statement upsert_;
    bool fresh_ = false;  // the file holds no tables yet: ours to lay out
};

}  // namespace engine
