#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <random>
#include <thread>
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
constexpr int kMostKillDelayMicroseconds = 35'000;
constexpr int kWritesAfter = 50;

std::string pauseKey(int run, int i) {
    return "run " + std::to_string(run) + " key " + std::to_string(i);
}

// The child: the game thread writes without pause, as a game in the middle of a frame does, while
// the system's thread raises going to the background after `writesFirst` writes: it calls what
// the window's event watch calls there and then, and reports how many writes came before it. The
// system (the parent) may kill the game any time after that.
[[noreturn]] void writeThenGoToTheBackground(const std::filesystem::path& file, int run, int writesFirst,
                                             int report) {
    auto store = PreferenceStore::open(file);
    engine::Prefs::install(store.get());
    std::atomic<int> written{0};
    std::thread system([&] {
        while (written < writesFirst) std::this_thread::yield();
        const int before = written;
        if (!engine::Prefs::saveBeforeSuspend()) _exit(3);
        if (write(report, &before, sizeof before) != sizeof before) _exit(4);
    });
    // Then on, one key over and over: the store to read again stays small over 200 runs.
    for (int i = 0;; ++i) {
        engine::Prefs::setInt(i < writesFirst + kWritesAfter ? pauseKey(run, i) : "newest", i);
        written = i + 1;
    }
}

// Keeps cores busy while it lives, as other apps do on a phone that sends a game away: four
// processes that spin (a phone's big cores), or ANTLER_LOAD_PROCESSES of them (the figures in the
// README used one per core). Processes, not threads: the game's children are forked from a
// parent that must have one thread.
class CpuLoad {
  public:
    explicit CpuLoad(bool on) {
        const char* asked = std::getenv("ANTLER_LOAD_PROCESSES");
        const int n = !on ? 0 : asked ? std::atoi(asked) : 4;
        for (int i = 0; i < n; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned spin = 0;
                for (;;) spin = spin + 1;
            }
            if (pid > 0) spinners_.push_back(pid);
        }
    }
    ~CpuLoad() {
        for (const pid_t pid : spinners_) kill(pid, SIGKILL);
        for (const pid_t pid : spinners_) waitpid(pid, nullptr, 0);
    }
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;

  private:
    std::vector<pid_t> spinners_;
};

class PauseKillTest : public prefs_test::PrefsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PauseKillTest, AGameKilledUpTo35MsAfterGoingToTheBackgroundKeepsEveryWriteBeforeIt) {
    CpuLoad load(GetParam());
    std::mt19937 random(28);
    int lostRuns = 0;
    for (int run = 0; run < kPauseKillRuns; ++run) {
        const int writesFirst = std::uniform_int_distribution<int>(10, 100)(random);
        const int delay = std::uniform_int_distribution<int>(0, kMostKillDelayMicroseconds)(random);
        const auto [child, reportFd] =
            forkChild([&](int report) { writeThenGoToTheBackground(storePath(), run, writesFirst, report); });
        ASSERT_GE(child, 0);
        int before = -1;
        const bool reported = readIndex(reportFd, before);
        usleep(static_cast<useconds_t>(delay));
        kill(child, SIGKILL);
        close(reportFd);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(reported && WIFSIGNALED(status)) << "run " << run << ": status " << status;

        auto store = PreferenceStore::open(storePath());
        const int keys = std::min(before, writesFirst + kWritesAfter);
        int held = 0;
        for (int i = 0; i < keys; ++i) held += store->getInt(pauseKey(run, i), -1) == i;
        const bool newestHeld = before == keys || store->getInt("newest", -1) >= before - 1;
        lostRuns += held != keys || !newestHeld;
    }
    EXPECT_EQ(lostRuns, 0) << "of " << kPauseKillRuns << " runs lost writes made before going to the background";
}

INSTANTIATE_TEST_SUITE_P(ProcessTest, PauseKillTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnderCpuLoad" : "Idle"; });

}  // namespace
