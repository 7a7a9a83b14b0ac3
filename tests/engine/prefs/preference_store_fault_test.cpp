/*
 * Puts preference stores on disk, breaks their surroundings with permission bits, a file size
 * limit of zero, a symbolic link or a deleted write-ahead log, and checks what the store logs,
 * reads and saves. The table of environment faults drives one parameterised test: build a store,
 * apply the fault, open, see the flush refused, mend, flush again and reopen. Two separate tests
 * cover the link and the vanished log. The permission changes act on the test's own folder and
 * file, but the size limit belongs to the whole process, so it has to be lifted before other tests
 * run.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PreferenceStore;
using engine::SaveProblem;

constexpr int kStoredKeys = 50;

std::string keyFor(int i) {
    return "key " + std::to_string(i);
}

std::string valueFor(int i) {
    return "value " + std::to_string(i);
}

void makeStore(const fs::path& file) {
    auto store = PreferenceStore::open(file);
    for (int i = 0; i < kStoredKeys; ++i) store->setString(keyFor(i), valueFor(i));
}

// Counts matches by adding each comparison as 0 or 1. A missing key reads as the empty default,
// which equals no "value i", so it counts as not held.
int keysHeld(const PreferenceStore& store) {
    int held = 0;
    for (int i = 0; i < kStoredKeys; ++i) held += store.getString(keyFor(i)) == valueFor(i);
    return held;
}

bool anySetAside(const fs::path& folder) {
    return std::any_of(fs::directory_iterator(folder), fs::directory_iterator(), [](const auto& entry) {
        return entry.path().filename().string().find(".corrupt-") != std::string::npos;
    });
}

// A disk with no room left: every write to a regular file fails (the process's file size
// limit at 0; the signal it raises is ignored, so the write just fails as on a full disk).
void fillDisk(const fs::path&, const fs::path&) {
    // By default this signal ends the process, which would take the whole test program down with
    // the first refused write. The setting stays in force after emptyDisk(), which restores the
    // limit alone.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops. The hard limit stays as it was, because an unprivileged process
    // could not raise it again afterwards.
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Raises the soft limit back to the hard one. Calling it twice, or with no limit lowered, does no
// harm, and the test relies on that.
void emptyDisk(const fs::path&, const fs::path&) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

using Change = std::function<void(const fs::path& folder, const fs::path& file)>;

Change modeOfFile(mode_t mode) {
    return [mode](const fs::path&, const fs::path& file) { chmod(file.c_str(), mode); };
}

Change modeOfFolder(mode_t mode) {
    return [mode](const fs::path& folder, const fs::path&) { chmod(folder.c_str(), mode); };
}

// Faults of the machine, not of the file: the file must stay where it is, its values must be
// read where they can be, and the store must save once the fault is gone.
struct EnvironmentFault {
    const char* what;
    bool storeExists;
    Change apply;
    // Runs once in the test body and again in TearDown, so it must be repeatable.
    Change mend;
    // Consulted only when storeExists is set; with no store there are no values to count.
    bool valuesReadable;
    const char* reason;  // a fragment of the logged error
    SaveProblem problem;  // what the store tells the player until the fault is gone
};

// Permissions on the folder and on the file fail differently. Mode 0 on the folder blocks the
// lookup of a file that is itself readable, while 0500 still lets the file be opened but allows no
// new file beside it.
const EnvironmentFault kEnvironmentFaults[] = {
    {"unreadable file", true, modeOfFile(0), modeOfFile(0600), false, "Permission denied", SaveProblem::Unreadable},
    {"unreadable folder", true, modeOfFolder(0), modeOfFolder(0700), false, "Permission denied",
     SaveProblem::Unreadable},
    {"read-only file", true, modeOfFile(0400), modeOfFile(0600), true, "Permission denied", SaveProblem::NotWritable},
    {"read-only folder", true, modeOfFolder(0500), modeOfFolder(0700), true, "kept the file as it is",
     SaveProblem::ReadOnly},
    {"full disk", true, fillDisk, emptyDisk, true, "kept the file as it is", SaveProblem::DiskFull},
    {"full disk, no store yet", false, fillDisk, emptyDisk, true, "memory only", SaveProblem::DiskFull},
};

// GoogleTest finds this by argument-dependent lookup and prints the fault's name in place of the
// raw bytes of the struct.
void PrintTo(const EnvironmentFault& f, std::ostream* out) {
    *out << f.what;
}

class EnvironmentFaultTest : public prefs_test::PrefsTest, public ::testing::WithParamInterface<EnvironmentFault> {
  protected:
    void TearDown() override {
        // A failed ASSERT leaves the test body before its own mend. Without this call a size limit
        // of 0 would carry over into the tests that follow.
        GetParam().mend(folder_, storePath());
        PrefsTest::TearDown();
    }
};

TEST_P(EnvironmentFaultTest, StoreIsKeptReadAsFarAsItCanBeAndSavedOnceTheFaultIsGone) {
    const EnvironmentFault& fault = GetParam();
    if (fault.storeExists) makeStore(storePath());
    prefs_test::PermissionsEnforced enforced;
    fault.apply(folder_, storePath());

    // Capture starts after makeStore(), so the one error counted below comes from opening the
    // faulty store.
    engine::LogCapture log;
    auto store = PreferenceStore::open(storePath());
    // This has to be an ASSERT, since the failure message two lines down reads record 0.
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, storePath().string()));
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, fault.reason)) << log.records().at(0).text;
    if (fault.storeExists) {
        EXPECT_EQ(keysHeld(*store), fault.valuesReadable ? kStoredKeys : 0);
    }
    EXPECT_EQ(store->saveProblem(), fault.problem);
    store->setInt("PlayerCoins", 321);
    EXPECT_FALSE(store->flush()) << "nothing can have reached the disk";
    EXPECT_EQ(store->saveProblem(), fault.problem) << "after a commit refused";

    fault.mend(folder_, storePath());
    EXPECT_TRUE(store->flush()) << "the store must save once it can";
    EXPECT_EQ(store->saveProblem(), SaveProblem::None);
    EXPECT_EQ(store->getInt("PlayerCoins"), 321);
    if (fault.storeExists) {
        // After an unreadable fault this count goes from 0 to 50: the flush has to bring in the
        // old values and still keep the 321 written meanwhile.
        EXPECT_EQ(keysHeld(*store), kStoredKeys) << "the file's values, read late";
    }
    // Closes the store before the reopen; a second store on a folder still in use would log an
    // error of its own.
    store.reset();

    EXPECT_FALSE(anySetAside(folder_));
    engine::LogCapture reopenLog;
    auto reopened = PreferenceStore::open(storePath());
    EXPECT_EQ(reopenLog.count(LogLevel::Error), 0);
    EXPECT_EQ(reopened->getInt("PlayerCoins"), 321);
    if (fault.storeExists) {
        EXPECT_EQ(keysHeld(*reopened), kStoredKeys);
    }
}

INSTANTIATE_TEST_SUITE_P(Fault, EnvironmentFaultTest, ::testing::ValuesIn(kEnvironmentFaults), [](const auto& info) {
    // Test names may hold only letters, digits and underscores, so "full disk, no store yet"
    // becomes "full_disk__no_store_yet".
    std::string name = info.param.what;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
});

using StoreFaultTest = prefs_test::PrefsTest;

mode_t modeOf(const fs::path& p) {
    struct stat info {};
    // lstat looks at a link itself and not at its target. EXPECT is used because ASSERT cannot
    // return from a function with a result; on failure the zeroed struct gives mode 0.
    EXPECT_EQ(lstat(p.c_str(), &info), 0) << p;
    return info.st_mode & 07777;
}

TEST_F(StoreFaultTest, ASymbolicLinkInThePlaceOfTheStoreIsNeverFollowed) {
    const fs::path target = folder_ / "elsewhere.db";
    makeStore(target);
    chmod(target.c_str(), 0644);
    const std::string targetBytes = prefs_test::readFile(target);
    fs::create_symlink(target, storePath());

    engine::LogCapture log;
    auto store = PreferenceStore::open(storePath());
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "symbolic link"));
    EXPECT_EQ(keysHeld(*store), 0) << "the link's target was read";
    store->setInt("PlayerCoins", 200);
    ASSERT_TRUE(store->flush());
    store.reset();

    EXPECT_EQ(modeOf(target), 0644u) << "the link's target was changed";
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole databases.
    EXPECT_TRUE(prefs_test::readFile(target) == targetBytes);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(storePath())));
    EXPECT_TRUE(anySetAside(folder_));
    EXPECT_EQ(PreferenceStore::open(storePath())->getInt("PlayerCoins"), 200);
}

// What a kill of the game leaves on disk: the store and its write-ahead log as they are now.
fs::path copyAsAKillLeavesIt(const fs::path& file, const fs::path& into) {
    fs::create_directory(into);
    // The empty suffix stands for the store itself. The "-shm" index can stay behind, because
    // SQLite rebuilds it from the log.
    for (const char* suffix : {"", "-wal"}) {
        const fs::path from = file.string() + suffix;
        if (fs::exists(from)) fs::copy_file(from, into / (file.filename().string() + suffix));
    }
    return into / file.filename();
}

TEST_F(StoreFaultTest, AVanishedWriteAheadLogIsNoticedAndEveryValueWrittenAgain) {
    auto store = PreferenceStore::open(storePath());
    for (int i = 0; i < kStoredKeys; ++i) store->setString(keyFor(i), valueFor(i));
    ASSERT_TRUE(store->flush());
    // The flushed values may still be in the log alone. Unlinking leaves the store's open
    // descriptor working, so later writes would succeed into a file that no longer has a name.
    ASSERT_TRUE(fs::remove(storePath().string() + "-wal"));

    engine::LogCapture log;
    store->setInt("PlayerCoins", 200);
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(log.containsFragment(LogLevel::Warning, "write-ahead log vanished"));

    // The first store is still open here, so nothing done on closing can help; only what the flush
    // put on disk is copied.
    auto killed = PreferenceStore::open(copyAsAKillLeavesIt(storePath(), folder_ / "after-kill"));
    EXPECT_EQ(keysHeld(*killed), kStoredKeys);
    EXPECT_EQ(killed->getInt("PlayerCoins"), 200);
}

}  // namespace
