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
#include "engine/prefs/prefs.h"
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

struct Child {
    pid_t pid = -1;
    int reports = -1;  // the read end of the child's report pipe
};

// Forks a child that runs `body` with the write end of a report pipe; body never returns.
template <class Body>
Child forkChild(Body body) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        body(pipeFds[1]);
    }
    close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

TEST_F(ProcessTest, AKilledGameKeepsEverythingItFlushed) {
    const auto [child, reportFd] = forkChild([&](int report) { writeUntilKilled(storePath(), report); });
    ASSERT_GE(child, 0);
    int flushed = -1;
    int reports = 0;
    for (int index = 0; reports < kReportsBeforeKill && readIndex(reportFd, index); ++reports)
        flushed = index;
    kill(child, SIGKILL);
    for (int index = 0; readIndex(reportFd, index);) flushed = index;  // sent before it died
    close(reportFd);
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

constexpr int kPauseKillRuns = 200;
constexpr int kWritesBeforePause = 20;

std::string pauseKey(int run, int i) {
    return "run " + std::to_string(run) + " key " + std::to_string(i);
}

// The child: what the game does when it goes to the background; then it waits in the
// background, as a phone's game does, until the system (the parent) kills it right after the
// pause handler returned.
[[noreturn]] void pauseThenWait(const std::filesystem::path& file, int run, int report) {
    auto store = PreferenceStore::open(file);
    engine::Prefs::install(store.get());
    for (int i = 0; i < kWritesBeforePause; ++i) engine::Prefs::setInt(pauseKey(run, i), i);
    engine::Prefs::saveBeforeSuspend();
    const char paused = 'p';
    if (write(report, &paused, 1) != 1) _exit(4);
    for (;;) pause();
}

TEST_F(ProcessTest, AGameKilledRightAfterGoingToTheBackgroundKeepsEveryWrite) {
    int lostRuns = 0;
    for (int run = 0; run < kPauseKillRuns; ++run) {
        const auto [child, reportFd] = forkChild([&](int report) { pauseThenWait(storePath(), run, report); });
        ASSERT_GE(child, 0);
        char paused = 0;
        const bool reported = read(reportFd, &paused, 1) == 1;
        kill(child, SIGKILL);
        close(reportFd);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(reported && WIFSIGNALED(status)) << "run " << run << ": status " << status;

        auto store = PreferenceStore::open(storePath());
        int held = 0;
        for (int i = 0; i < kWritesBeforePause; ++i) held += store->getInt(pauseKey(run, i), -1) == i;
        lostRuns += held != kWritesBeforePause;
    }
    EXPECT_EQ(lostRuns, 0) << "of " << kPauseKillRuns << " runs lost writes made before the pause";
}

}  // namespace
