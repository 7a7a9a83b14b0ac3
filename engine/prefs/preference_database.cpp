#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>

#include "engine/core/log.h"
#include "engine/prefs/preference_database_internal.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The layout below is version 1. Column `type` is the index of the value's alternative in
// PreferenceValue: 0 int, 1 float, 2 string.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr const char* kLoadSql = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsertSql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";

// A second copy of the game (or a tool) may hold the file briefly; wait for it rather than fail.
constexpr int kBusyTimeoutMs = 1000;
constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};
constexpr std::size_t kMaxReportLength = 200;

// The only results that blame the file itself (not a database, damaged, a layout that is not
// ours): such a file is set aside. Every other result - permission, read-only, full disk, I/O,
// busy, out of memory - is the machine's trouble, and the file is kept as it is.
constexpr int kFileFaultCodes[] = {SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_FORMAT, SQLITE_ERROR, SQLITE_SCHEMA,
                                   SQLITE_MISMATCH};

bool fileAtFault(int code) {
    return std::find(std::begin(kFileFaultCodes), std::end(kFileFaultCodes), code & 0xff) !=
           std::end(kFileFaultCodes);
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// Appends rather than `"\"" + text`: GCC 12 at -O3 reads that operator+ as an overlapping copy
// (-Wrestrict), a false alarm that breaks warning-free builds.
std::string quoted(const fs::path& path) {
    std::string text = "\"";
    text += path.string();
    text += '"';
    return text;
}

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

struct ErrnoKind {
    int error;
    SaveProblem kind;
};
constexpr ErrnoKind kErrnoKinds[] = {{EACCES, SaveProblem::NotWritable}, {EPERM, SaveProblem::NotWritable},
                                     {EROFS, SaveProblem::ReadOnly},     {ENOSPC, SaveProblem::DiskFull},
                                     {EDQUOT, SaveProblem::DiskFull},    {EFBIG, SaveProblem::DiskFull}};

SaveProblem kindOfErrno(int error) {
    for (const ErrnoKind& k : kErrnoKinds) {
        if (k.error == error) return k.kind;
    }
    return SaveProblem::Failed;
}

struct SqliteKind {
    int code;
    SaveProblem kind;
};
constexpr SqliteKind kSqliteKinds[] = {{SQLITE_READONLY, SaveProblem::ReadOnly}, {SQLITE_FULL, SaveProblem::DiskFull},
                                       {SQLITE_PERM, SaveProblem::NotWritable},  {SQLITE_CANTOPEN, SaveProblem::NotWritable},
                                       {SQLITE_AUTH, SaveProblem::NotWritable}};

SaveProblem kindOfSqlite(int code) {
    for (const SqliteKind& k : kSqliteKinds) {
        if (k.code == (code & 0xff)) return k.kind;
    }
    return SaveProblem::Failed;
}

// A new name in a folder reaches the disk only when the folder itself is synced: without it a
// power cut can leave a file whose commits were synced under no name at all.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// True only when the file is known not to be there (not when it cannot be looked at).
bool surelyAbsent(const fs::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) != 0 && errno == ENOENT;
}

bool pathExists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

struct FolderFailure {
    std::string reason;
    SaveProblem kind;
};

std::optional<FolderFailure> createFolder(const fs::path& folder) {
    std::error_code ignored;
    if (folder.empty() || fs::is_directory(folder, ignored)) return std::nullopt;
    if (auto failure = createFolder(folder.parent_path())) return failure;
    if (::mkdir(folder.c_str(), kFolderMode) != 0) {
        if (errno == EEXIST) return std::nullopt;
        const SaveProblem kind = kindOfErrno(errno);
        return FolderFailure{systemError("cannot create folder " + quoted(folder)), kind};
    }
    syncFolder(folder.parent_path());
    return std::nullopt;
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A name next to `file` that nothing uses yet, companions included.
fs::path asideName(const fs::path& file) {
    const fs::path base = withSuffix(file, ".corrupt-" + utcStamp());
    auto taken = [](const fs::path& p) {
        return pathExists(p) || std::any_of(std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes),
                                            [&](const char* s) { return pathExists(withSuffix(p, s)); });
    };
    fs::path candidate = base;
    for (int n = 2; taken(candidate); ++n) {
        std::string suffix = "-";
        suffix += std::to_string(n);
        candidate = withSuffix(base, suffix);
    }
    return candidate;
}

// Moves the file and its write-ahead log and index together: a log left behind would be replayed
// into the fresh store.
std::optional<std::string> moveAside(const fs::path& file, fs::path& aside) {
    aside = asideName(file);
    if (::rename(file.c_str(), aside.c_str()) != 0) return systemError("cannot rename it");
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path from = withSuffix(file, suffix);
        if (pathExists(from) && ::rename(from.c_str(), withSuffix(aside, suffix).c_str()) != 0) {
            return systemError("cannot rename " + quoted(from));
        }
    }
    return std::nullopt;
}

// Sets the mode of an open file to 0600 and closes it.
void makePrivate(int fd, const fs::path& file) {
    if (::fchmod(fd, kFileMode) != 0)
        Log::warning(systemError("Preference store " + quoted(file) + ": cannot make it private"));
    ::close(fd);
}

void logMemoryOnly(const fs::path& file, const std::string& reason) {
    Log::error("Preference store " + quoted(file) + ": " + reason +
               "; preferences are kept in memory only until they can be saved (retried every few seconds)");
}

// SQLite's URI form of a path: every byte outside the unreserved set percent-encoded, so that
// a '?' or '#' in a folder name stays part of the name.
std::string uriOf(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// Ways to read a store that cannot be opened for writing, best first: read-only with its
// write-ahead log, then the main file alone (a folder where not even the log's index can be made).
constexpr const char* kReadOnlyQueries[] = {"?mode=ro", "?immutable=1"};

using Decoder = std::optional<PreferenceValue> (*)(sqlite3_stmt*);

std::optional<PreferenceValue> decodeInt(sqlite3_stmt* row) {
    const sqlite3_int64 v = sqlite3_column_int64(row, 2);
    const bool fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER || !fits) return std::nullopt;
    return PreferenceValue(static_cast<int>(v));
}

std::optional<PreferenceValue> decodeFloat(sqlite3_stmt* row) {
    // SQLite stores a NaN as NULL.
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    const int type = sqlite3_column_type(row, 2);
    if (type == SQLITE_NULL) return PreferenceValue(kNan);
    if (type != SQLITE_FLOAT) return std::nullopt;
    return PreferenceValue(static_cast<float>(sqlite3_column_double(row, 2)));
}

std::optional<PreferenceValue> decodeString(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 2) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
    return PreferenceValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
}

// Indexed by the stored type, which is the PreferenceValue alternative.
constexpr Decoder kDecoders[] = {decodeInt, decodeFloat, decodeString};
static_assert(std::size(kDecoders) == std::variant_size_v<PreferenceValue>);

std::optional<PreferenceValue> decode(sqlite3_stmt* row) {
    const sqlite3_int64 type = sqlite3_column_int64(row, 1);
    const bool known = sqlite3_column_type(row, 1) == SQLITE_INTEGER && type >= 0 &&
                       type < static_cast<sqlite3_int64>(std::size(kDecoders));
    if (!known) return std::nullopt;
    return kDecoders[type](row);
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers without deduction for aggregates (the web build's).
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

int bindValue(sqlite3_stmt* statement, const PreferenceValue& value) {
    return std::visit(Overloaded{
                          [&](int v) { return sqlite3_bind_int(statement, 3, v); },
                          [&](float v) { return sqlite3_bind_double(statement, 3, v); },
                          [&](const std::string& v) {
                              return sqlite3_bind_text64(statement, 3, v.data(), v.size(), SQLITE_STATIC,
                                                         SQLITE_UTF8);
                          },
                      },
                      value);
}

}  // namespace

void PreferenceDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PreferenceDatabase::Opened PreferenceDatabase::open(const fs::path& file, bool log) {
    Opened opened;
    auto memoryOnly = [&](std::string problem, SaveProblem kind) {
        if (log) logMemoryOnly(file, problem);
        opened.problem = std::move(problem);
        opened.kind = kind;
        return std::move(opened);
    };
    if (auto failure = createFolder(file.parent_path())) {
        opened.readAll = true;  // no folder, so no file to read
        return memoryOnly(failure->reason, failure->kind);
    }
    Failure failure;
    if ((opened.database = tryOpen(file, opened.values, failure))) {
        opened.readAll = true;
        return opened;
    }
    if (!failure.fileAtFault) {
        // Kept where it is: the game reads what the file holds and saves into it once it can.
        opened.readAll = true;
        if (surelyAbsent(file)) return memoryOnly(failure.reason, failure.kind);
        const std::optional<std::string> unread = readOnly(file, opened.values);
        opened.readAll = !unread;
        const std::string read = unread ? "; its preferences could not be read either (" + *unread + ")"
                                        : " and read its " + std::to_string(opened.values.size()) + " preferences";
        // Progress that cannot be read is unknown, not absent: the player is told, and the file's
        // values win over this run's once it opens.
        return memoryOnly(failure.reason + "; kept the file as it is" + read,
                          unread ? SaveProblem::Unreadable : failure.kind);
    }
    opened.readAll = true;  // nothing of a file that is not ours is read
    fs::path aside;
    if (auto moveFailure = moveAside(file, aside)) {
        return memoryOnly(failure.reason + ", and it could not be set aside (" + *moveFailure + ")",
                          kindOfErrno(errno));
    }
    Log::error("Preference store " + quoted(file) + " is unusable (" + failure.reason + "); moved it to " +
               quoted(aside) + " and started a fresh store");
    if ((opened.database = tryOpen(file, opened.values, failure))) return opened;
    return memoryOnly("cannot create a fresh store (" + failure.reason + ")", failure.kind);
}

PreferenceDatabase::Lock PreferenceDatabase::lockFolder(const fs::path& file, int& fd) {
    fd = -1;
    if (createFolder(file.parent_path())) return Lock::Unavailable;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) return Lock::Unavailable;
    if (::flock(opened, LOCK_EX | LOCK_NB) == 0) {
        fd = opened;
        return Lock::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(opened);
    return held ? Lock::HeldElsewhere : Lock::Unavailable;
}

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::tryOpen(const fs::path& file, PreferenceMap& values,
                                                                Failure& failure) {
    static constexpr Step kSteps[] = {&PreferenceDatabase::examineFile,    &PreferenceDatabase::connect,
                                      &PreferenceDatabase::checkIntegrity, &PreferenceDatabase::checkLayout,
                                      &PreferenceDatabase::configure,      &PreferenceDatabase::createLayout};
    std::unique_ptr<PreferenceDatabase> database(new PreferenceDatabase(file));
    std::optional<Failure> stepFailure;
    for (Step step : kSteps) {
        if ((stepFailure = (database.get()->*step)())) break;
    }
    if (!stepFailure) stepFailure = database->load(values);
    if (!stepFailure) return database;
    values.clear();
    failure = std::move(*stepFailure);
    if (database->created_) {
        // A fresh file that could not be laid out (a full disk) would read as empty next time.
        database.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) ::unlink(withSuffix(file, suffix).c_str());
    }
    return nullptr;
}

std::optional<std::string> PreferenceDatabase::readOnly(const fs::path& file, PreferenceMap& values) {
    std::optional<std::string> problem;
    for (const char* query : kReadOnlyQueries) {
        PreferenceDatabase reader(file);
        if (!(problem = reader.readWith(uriOf(file) + query, values))) return std::nullopt;
        values.clear();
    }
    return problem;
}

std::optional<std::string> PreferenceDatabase::readWith(const std::string& uri, PreferenceMap& values) {
    constexpr int kFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW;
    const int code = sqlite3_open_v2(uri.c_str(), &db_, kFlags, nullptr);
    std::optional<Failure> failed;
    if (code != SQLITE_OK) failed = failure(code);
    if (!failed) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (!failed) failed = checkLayout();
    if (!failed && !fresh_) failed = load(values);
    if (failed) return failed->reason;
    return std::nullopt;
}

PreferenceDatabase::~PreferenceDatabase() {
    load_.reset();
    upsert_.reset();
    sqlite3_close_v2(db_);
}

// Made here rather than by SQLite so that a new file is private to its user from the first byte
// (SQLite gives the write-ahead log and index the mode of the main file), and so that only a
// regular file of ours is opened: a symbolic link is never followed, an empty file is not taken
// for a new store.
std::optional<PreferenceDatabase::Failure> PreferenceDatabase::examineFile() {
    struct stat info {};
    if (::lstat(file_.c_str(), &info) != 0) {
        if (errno != ENOENT) return machineFault("cannot look at the file");
        const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
        if (fd < 0) return machineFault("cannot create the file");
        created_ = true;
        makePrivate(fd, file_);
        syncFolder(file_.parent_path());
        return std::nullopt;
    }
    if (S_ISLNK(info.st_mode)) return Failure{"it is a symbolic link, which is never followed", true};
    if (!S_ISREG(info.st_mode)) return Failure{"it is not a regular file", true};
    if (info.st_size == 0) return Failure{"it is empty (0 bytes)", true};
    const int fd = ::open(file_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return machineFault("cannot open it for writing");
    makePrivate(fd, file_);
    // A read-only reading of the file may have left its log and index with the file's read-only
    // mode; now that the file is writable they must be too.
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file_, suffix);
        struct stat companionInfo {};
        if (::lstat(companion.c_str(), &companionInfo) == 0 && S_ISREG(companionInfo.st_mode))
            ::chmod(companion.c_str(), kFileMode);
    }
    return std::nullopt;
}

std::optional<PreferenceDatabase::Failure> PreferenceDatabase::connect() {
    const int code = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) return failure(code);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return std::nullopt;
}

std::optional<PreferenceDatabase::Failure> PreferenceDatabase::checkIntegrity() {
    int code = SQLITE_OK;
    Statement check = prepare("PRAGMA integrity_check", code);
    if (check) code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) return failure(code);
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict == "ok") return std::nullopt;
    // The report lists every damaged page; its first lines are enough for the log.
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    return Failure{"integrity check failed: " + verdict.substr(0, kMaxReportLength), true};
}

// synchronous=NORMAL: with a write-ahead log a commit is handed to the OS at once, so a crash or a
// kill of the game loses nothing committed and never damages the file; only a power cut can drop
// the commits since the last checkpoint, and the store checkpoints when the game goes to the
// background or ends (PreferenceStore::commitDurably). Measured on a desktop's shared disk
// (bench_prefs): the commit a frame makes of the progress it shows costs the game thread 0.02 ms
// at the median and 0.03 ms at the 99th percentile at NORMAL, 0.2 ms and 3-4 ms at FULL; the
// checkpoint, off the frames, 0.6 ms.
std::optional<PreferenceDatabase::Failure> PreferenceDatabase::configure() {
    int code = SQLITE_OK;
    Statement journal = prepare("PRAGMA journal_mode = WAL", code);
    if (journal) code = sqlite3_step(journal.get());
    if (code != SQLITE_ROW) return failure(code);
    const std::string mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
    if (mode != "wal") Log::warning("Preference store " + quoted(file_) + ": journal mode is " + mode);
    std::string error;
    if (!exec("PRAGMA synchronous = NORMAL", error)) return failure(sqlite3_errcode(db_));
    return std::nullopt;
}

// Reads only: a file that turns out not to be ours must be set aside exactly as it was found.
std::optional<PreferenceDatabase::Failure> PreferenceDatabase::checkLayout() {
    int version = 0;
    int objects = 0;
    if (auto f = queryInt("PRAGMA user_version", version)) return f;
    if (auto f = queryInt("SELECT count(*) FROM sqlite_schema", objects)) return f;
    fresh_ = version == 0 && objects == 0;
    if (fresh_) return std::nullopt;
    if (version == kSchemaVersion) return prepareStatements();
    return Failure{"not a preference store of this game (layout version " + std::to_string(version) + ")",
                   true};
}

std::optional<PreferenceDatabase::Failure> PreferenceDatabase::createLayout() {
    if (!fresh_) return std::nullopt;
    std::string error;
    if (exec(kCreateSchema, error)) return prepareStatements();
    const int code = sqlite3_errcode(db_);
    exec("ROLLBACK", error);
    return failure(code);
}

std::optional<PreferenceDatabase::Failure> PreferenceDatabase::prepareStatements() {
    int code = SQLITE_OK;
    load_ = prepare(kLoadSql, code);
    if (load_) upsert_ = prepare(kUpsertSql, code);
    if (!upsert_) return Failure{std::string("unexpected layout: ") + sqlite3_errmsg(db_), fileAtFault(code)};
    return std::nullopt;
}

std::optional<PreferenceDatabase::Failure> PreferenceDatabase::load(PreferenceMap& values) {
    sqlite3_stmt* row = load_.get();
    int code = SQLITE_OK;
    while ((code = sqlite3_step(row)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        std::optional<PreferenceValue> value = decode(row);
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT || !value) {
            return Failure{"preference \"" + key + "\" is malformed", true};
        }
        values.insert_or_assign(std::move(key), std::move(*value));
    }
    if (code != SQLITE_DONE) return failure(code);
    sqlite3_reset(row);
    return std::nullopt;
}

std::optional<PreferenceDatabase::Failure> PreferenceDatabase::queryInt(const char* sql, int& out) {
    int code = SQLITE_OK;
    Statement query = prepare(sql, code);
    if (query) code = sqlite3_step(query.get());
    if (code != SQLITE_ROW) return failure(code);
    out = sqlite3_column_int(query.get(), 0);
    return std::nullopt;
}

PreferenceDatabase::Failure PreferenceDatabase::failure(int code) const {
    return Failure{db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code), fileAtFault(code), kindOf(code)};
}

// SQLite calls a full disk an I/O error where the write itself failed; the system's error says more.
SaveProblem PreferenceDatabase::kindOf(int code) const {
    const SaveProblem kind = kindOfSqlite(code);
    if (kind != SaveProblem::Failed || !db_) return kind;
    return kindOfErrno(sqlite3_system_errno(db_));
}

PreferenceDatabase::Failure PreferenceDatabase::machineFault(const std::string& what) {
    const SaveProblem kind = kindOfErrno(errno);
    return Failure{systemError(what), false, kind};
}

PreferenceDatabase::Statement PreferenceDatabase::prepare(const char* sql, int& code) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    return Statement(statement);
}

bool PreferenceDatabase::exec(const char* sql, std::string& error) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db_);
    return false;
}

bool PreferenceDatabase::save(const PreferenceMap& batch, std::string& error, SaveProblem& kind) {
    kind = SaveProblem::None;
    if (!exec("BEGIN IMMEDIATE", error)) {
        kind = kindOf(sqlite3_extended_errcode(db_));
        return false;
    }
    const bool written = std::all_of(batch.begin(), batch.end(),
                                     [&](const auto& entry) { return saveEntry(entry.first, entry.second); });
    if (written && exec("COMMIT", error)) {
        noteJournal();
        return true;
    }
    if (!written) error = sqlite3_errmsg(db_);
    kind = kindOf(sqlite3_extended_errcode(db_));
    std::string ignored;
    exec("ROLLBACK", ignored);
    return false;
}

bool PreferenceDatabase::saveEntry(const std::string& key, const PreferenceValue& value) {
    sqlite3_stmt* statement = upsert_.get();
    sqlite3_reset(statement);
    const bool bound =
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK &&
        sqlite3_bind_int(statement, 2, static_cast<int>(value.index())) == SQLITE_OK &&
        bindValue(statement, value) == SQLITE_OK;
    return bound && sqlite3_step(statement) == SQLITE_DONE;
}

bool PreferenceDatabase::checkpoint() {
    return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
}

// A write-ahead log deleted under a running store keeps taking commits into a file that no
// longer has a name: they vanish with the process. Its identity after each commit tells.
bool PreferenceDatabase::journalVanished() const {
    if (!journal_) return false;
    struct stat info {};
    const bool present = ::stat(withSuffix(file_, "-wal").c_str(), &info) == 0;
    return !present || info.st_dev != journal_->device || info.st_ino != journal_->inode;
}

void PreferenceDatabase::noteJournal() {
    struct stat info {};
    if (::stat(withSuffix(file_, "-wal").c_str(), &info) == 0) {
        journal_ = FileId{info.st_dev, info.st_ino};
    } else {
        journal_.reset();
    }
}

}  // namespace engine
