#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs_test_support.h"

extern char** environ;

namespace {

using engine::LogLevel;
using engine::PreferenceStore;

using ProcessTest = prefs_test::PrefsTest;

constexpr const char* kChildStoreVariable = "ANTLER_PREFS_CHILD_STORE";
constexpr const char* kChildTest = "PreferenceStoreChild.DISABLED_ReadsWhatTheParentStoredAndAddsToIt";

// Starts this test program again, running only the child half of the restart test.
int runChildProcess(const std::filesystem::path& store) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kChildStoreVariable) + "=" + store.string());
    std::vector<std::string> args = {"/proc/self/exe", std::string("--gtest_filter=") + kChildTest,
                                     "--gtest_also_run_disabled_tests"};
    auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> result;
        for (std::string& s : strings) result.push_back(s.data());
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(PreferenceStoreChild, DISABLED_ReadsWhatTheParentStoredAndAddsToIt) {
    const char* file = std::getenv(kChildStoreVariable);
    if (!file) GTEST_SKIP() << "runs only as the child of ValuesSurviveARestartInAnotherProcess";
    auto store = PreferenceStore::open(file);
    EXPECT_EQ(store->getInt("PlayerCoins"), 1234);
    EXPECT_EQ(store->getFloat("MusicValue"), 0.75f);
    EXPECT_EQ(store->getString("CurrentWeapon"), "AK47");
    if (!HasFailure()) store->setInt("Written by the child", 1);
}

TEST_F(ProcessTest, ValuesSurviveARestartInAnotherProcess) {
    {
        auto store = PreferenceStore::open(storePath());
        store->setInt("PlayerCoins", 1234);
        store->setFloat("MusicValue", 0.75f);
        store->setString("CurrentWeapon", "AK47");
    }
    const int status = runChildProcess(storePath());
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Also proves the child really ran its checks: a filter matching nothing exits 0 as well.
    EXPECT_EQ(PreferenceStore::open(storePath())->getInt("Written by the child"), 1);
}

constexpr int kFlushEvery = 500;
constexpr int kReportsBeforeKill = 6;
constexpr int kChildWriteLimit = 5'000'000;

std::string keyFor(int i) {
    return "key " + std::to_string(i);
}

// The child: writes key i -> i without end, flushing every kFlushEvery writes and reporting the
// index it flushed through `report`, until the parent kills it.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int report) {
    auto store = PreferenceStore::open(file);
    for (int i = 0; i < kChildWriteLimit; ++i) {
        store->setInt(keyFor(i), i);
        store->setInt("newest", i);
        if ((i + 1) % kFlushEvery != 0) continue;
        if (!store->flush()) _exit(3);
        if (write(report, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(2);
}

bool readIndex(int fd, int& index) {
    return read(fd, &index, sizeof index) == sizeof index;
}

TEST_F(ProcessTest, AKilledGameKeepsEverythingItFlushed) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        writeUntilKilled(storePath(), pipeFds[1]);
    }
    close(pipeFds[1]);
    int flushed = -1;
    int reports = 0;
    for (int index = 0; reports < kReportsBeforeKill && readIndex(pipeFds[0], index); ++reports)
        flushed = index;
    kill(child, SIGKILL);
    for (int index = 0; readIndex(pipeFds[0], index);) flushed = index;  // sent before it died
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child must die mid-stream; status " << status;
    ASSERT_EQ(reports, kReportsBeforeKill);

    engine::LogCapture log;
    auto store = PreferenceStore::open(storePath());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    int lost = 0;
    for (int i = 0; i <= flushed; ++i) lost += store->getInt(keyFor(i), -1) != i;
    EXPECT_EQ(lost, 0) << "of " << flushed + 1 << " flushed keys";
    EXPECT_GE(store->getInt("newest", -1), flushed);
    // Whatever was committed after the last report must be whole values, never torn ones.
    for (int i = flushed + 1; store->hasKey(keyFor(i)); ++i) ASSERT_EQ(store->getInt(keyFor(i)), i);
}

}  // namespace
