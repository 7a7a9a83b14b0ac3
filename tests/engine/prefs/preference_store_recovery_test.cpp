/*
 * Plants unusable files at a store's path and checks that opening still gives a working, empty
 * store, with the old file kept unchanged under a new name and one error logged. A table of cases
 * drives the main test: a case's function prepares the file, the test records its bytes, opens the
 * store and compares the renamed file with that record. Other tests cover repeated damage, a
 * folder in the store's place, and permission bits. Damage to a real store is done after that
 * store has closed, since closing is what commits its values.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PreferenceStore;
using prefs_test::readFile;
using prefs_test::writeFile;

// At up to 25 bytes of text a key this is close to 50 KB, so the table spans many pages and
// halving the file cuts through real content.
constexpr int kStoredKeys = 2000;
// Used as both offset and length when a page is overwritten: bytes 4096 to 8191 are page 2, as
// SQLite counts pages from 1. This holds only while the store uses pages of this size.
constexpr std::size_t kPageSize = 4096;

std::string keyFor(int i) {
    return "key " + std::to_string(i);
}

void makeRealStore(const fs::path& file) {
    auto store = PreferenceStore::open(file);
    for (int i = 0; i < kStoredKeys; ++i) store->setString(keyFor(i), "value of " + keyFor(i));
}

// SQLite creates the file if it is absent, which the cases without a real store rely on. A failed
// ASSERT leaves only this function, and the calling test carries on.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Replaces bytes in place, so the file keeps its length and the damage is to content alone. The
// range must lie inside the file.
void overwrite(const fs::path& file, std::size_t offset, const std::string& bytes) {
    std::string content = readFile(file);
    ASSERT_LE(offset + bytes.size(), content.size());
    content.replace(offset, bytes.size(), bytes);
    writeFile(file, content);
}

std::string garbage(std::size_t size) {
    std::string bytes;
    // Whole chunks are appended, so the result can run past `size` by part of a chunk.
    for (std::size_t i = 0; bytes.size() < size; ++i)
        bytes += "not a preference store \x01\xfe " + std::to_string(i);
    return bytes;
}

struct DamageCase {
    const char* what;
    std::function<void(const fs::path&)> damage;
    const char* reason;  // a fragment of the logged error
};

const DamageCase kDamageCases[] = {
    // Never taken for a new store: that would start the player's progress afresh without a word.
    {"empty file", [](const fs::path& f) { writeFile(f, ""); }, "empty (0 bytes)"},
    {"garbage bytes", [](const fs::path& f) { writeFile(f, garbage(10000)); }, "not a database"},
    {"garbage after a real header",
     [](const fs::path& f) { writeFile(f, std::string("SQLite format 3\0", 16) + garbage(8000)); },
     "not a database"},
    {"truncated store",
     [](const fs::path& f) {
         makeRealStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     "malformed"},
    {"overwritten table page",
     [](const fs::path& f) {
         makeRealStore(f);
         // Page 1 with the database header stays intact, so the file still opens and the integrity
         // check has to find the damage.
         overwrite(f, kPageSize, std::string(kPageSize, '\xa5'));
     },
     "integrity check failed: *** in database main *** Page 2"},
    {"another program's database",
     [](const fs::path& f) { runSql(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
     "layout version 0"},
    {"newer layout",
     [](const fs::path& f) {
         makeRealStore(f);
         runSql(f, "PRAGMA user_version = 99");
     },
     "layout version 99"},
    {"right version, no table", [](const fs::path& f) { runSql(f, "PRAGMA user_version = 1"); },
     "no such table"},
    {"value of an unknown type",
     [](const fs::path& f) {
         makeRealStore(f);
         // One bad row among 2000 good ones condemns the whole store: the test expects key 0 to be
         // gone as well.
         runSql(f, "INSERT INTO prefs VALUES('odd', 9, 1)");
     },
     "\"odd\" is malformed"},
    {"int value stored as text",
     [](const fs::path& f) {
         makeRealStore(f);
         runSql(f, "INSERT INTO prefs VALUES('odd', 0, 'seven')");
     },
     "\"odd\" is malformed"},
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.what;
}

class StoreFileTest : public prefs_test::PrefsTest {
  protected:
    // SQLite's companion files are skipped so that a damaged store counts once, and the list is
    // sorted because directory order is unspecified.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with("prefs.db.corrupt-") && !companion) found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

class RecoveryTest : public StoreFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(RecoveryTest, DamagedStoreIsSetAsideLoggedAndReplacedByAFreshOne) {
    GetParam().damage(storePath());
    // Read before the open, which moves the file away.
    const std::string damaged = readFile(storePath());

    engine::LogCapture log;
    auto store = PreferenceStore::open(storePath());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->hasKey(keyFor(0)));
    EXPECT_FALSE(store->hasKey("odd"));

    const std::vector<fs::path> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readFile(aside[0]) == damaged) << "the damaged file must be kept as it was";
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, storePath().string()));
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, aside[0].string()));
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, GetParam().reason)) << log.records().at(0).text;

    // The replacement must also be a lasting store: it is closed first, then reopened with a new
    // log capture to show that the fresh file raises no error.
    store->setInt("PlayerCoins", 200);
    ASSERT_TRUE(store->flush());
    store.reset();
    engine::LogCapture reopenLog;
    EXPECT_EQ(PreferenceStore::open(storePath())->getInt("PlayerCoins"), 200);
    EXPECT_EQ(reopenLog.count(LogLevel::Error), 0);
}

// Test names may hold only letters, digits and underscores, so "another program's database"
// becomes "another_program_s_database". Two cases must not map to the same name.
INSTANTIATE_TEST_SUITE_P(Damage, RecoveryTest, ::testing::ValuesIn(kDamageCases), [](const auto& info) {
    std::string name = info.param.what;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
});

TEST_F(StoreFileTest, EachDamagedStoreGetsANameOfItsOwn) {
    const std::string bytes[] = {garbage(5000), garbage(6000), garbage(7000)};
    for (const std::string& b : bytes) {
        writeFile(storePath(), b);
        // The returned store is a temporary that closes at the end of this statement, before the
        // next round writes to the same path.
        PreferenceStore::open(storePath());
    }
    const std::vector<fs::path> aside = asideFiles();
    ASSERT_EQ(aside.size(), std::size(bytes));
    std::vector<std::string> kept;
    for (const fs::path& p : aside) kept.push_back(readFile(p));
    for (const std::string& b : bytes) EXPECT_NE(std::find(kept.begin(), kept.end(), b), kept.end());
}

TEST_F(StoreFileTest, AFolderInThePlaceOfTheStoreIsSetAside) {
    fs::create_directory(storePath());
    engine::LogCapture log;
    auto store = PreferenceStore::open(storePath());
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    store->setInt("PlayerCoins", 200);
    // A store running in memory returns false here, so true shows that the replacement is on disk.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(asideFiles().size(), 1u);
}

mode_t permissions(const fs::path& p) {
    struct stat info {};
    EXPECT_EQ(stat(p.c_str(), &info), 0) << p;
    return info.st_mode & 07777;
}

TEST_F(StoreFileTest, StoreFilesAndNewFoldersArePrivateToTheirUser) {
    const mode_t previous = umask(0);  // the modes must not rely on a strict umask
    const fs::path file = folder_ / "data" / "antler" / "prefs.db";
    auto store = PreferenceStore::open(file);
    store->setInt("PlayerCoins", 200);
    ASSERT_TRUE(store->flush());
    umask(previous);
    // The companion files exist while the database is open in WAL mode, so `store` must still be
    // alive here.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(permissions(file.string() + suffix), 0600u) << suffix;
    }
    EXPECT_EQ(permissions(folder_ / "data"), 0700u);
    EXPECT_EQ(permissions(folder_ / "data" / "antler"), 0700u);
}

TEST_F(StoreFileTest, AStoreLeftReadableByOthersIsMadePrivate) {
    makeRealStore(storePath());
    fs::permissions(storePath(), fs::perms(0644));
    auto store = PreferenceStore::open(storePath());
    EXPECT_EQ(permissions(storePath()), 0600u);
    EXPECT_EQ(store->getString(keyFor(1)), "value of " + keyFor(1));
}

}  // namespace
