/*
 * Checks the preference store's promises in normal use: typed reads with defaults, literal keys
 * and values, when commits happen, and what other connections and threads can see. Most tests
 * write through one store and then look again through a reopened store, a second one on the same
 * path or a plain SQLite connection, because the first store answers from memory even when nothing
 * is saved. Stores opened with Writer::Caller commit when told to, which lets tests pin down the
 * exact moment; the others commit by themselves as well. The order of closing matters throughout,
 * since closing a store commits what is pending and frees the folder for the next one.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs_test_support.h"

namespace {

using engine::LogLevel;
using engine::PreferenceStore;
using engine::PreferenceValue;
using prefs_test::PrefsTest;

using StoreTest = PrefsTest;

// What every typed read returns for one key after `write` ran (an empty `write`: never written).
struct TypedCase {
    const char* key;
    // Must write under the same text as `key`, since the reads and hasKey() look there. Left
    // empty, it also makes hasKey() expected to be false.
    std::function<void(PreferenceStore&)> write;
    int asInt;
    // The result of getInt(key, 7). The 7 appears only when no int is stored: a stored zero gives
    // 0, a stored float gives 7.
    int asIntOr7;
    float asFloat;
    float asFloatOrHalf;
    std::string asString;
    std::string asStringOrNone;
};

// Values are not converted between types. The int 200 read as a float gives the default, 0 or 0.5,
// and the float -23255 read as an int gives 0 or 7.
const TypedCase kTypedCases[] = {
    {"never written", {}, 0, 7, 0.0f, 0.5f, "", "none"},
    {"int", [](PreferenceStore& s) { s.setInt("int", 200); }, 200, 200, 0.0f, 0.5f, "", "none"},
    {"stored zero", [](PreferenceStore& s) { s.setInt("stored zero", 0); }, 0, 0, 0.0f, 0.5f, "", "none"},
    {"int min", [](PreferenceStore& s) { s.setInt("int min", INT_MIN); }, INT_MIN, INT_MIN, 0.0f, 0.5f, "",
     "none"},
    {"int max", [](PreferenceStore& s) { s.setInt("int max", INT_MAX); }, INT_MAX, INT_MAX, 0.0f, 0.5f, "",
     "none"},
    {"float", [](PreferenceStore& s) { s.setFloat("float", -23255.0f); }, 0, 7, -23255.0f, -23255.0f, "",
     "none"},
    {"float zero", [](PreferenceStore& s) { s.setFloat("float zero", 0.0f); }, 0, 7, 0.0f, 0.0f, "", "none"},
    {"float fraction", [](PreferenceStore& s) { s.setFloat("float fraction", 0.1f); }, 0, 7, 0.1f, 0.1f, "",
     "none"},
    {"string", [](PreferenceStore& s) { s.setString("string", "M1911"); }, 0, 7, 0.0f, 0.5f, "M1911",
     "M1911"},
    {"empty string", [](PreferenceStore& s) { s.setString("empty string", ""); }, 0, 7, 0.0f, 0.5f, "", ""},
    {"string retyped to int",
     [](PreferenceStore& s) {
         // The second write replaces both value and type, so afterwards the string read falls back
         // to its default although "x" was stored first.
         s.setString("string retyped to int", "x");
         s.setInt("string retyped to int", 5);
     },
     5, 5, 0.0f, 0.5f, "", "none"},
    {"int retyped to float",
     [](PreferenceStore& s) {
         s.setInt("int retyped to float", 3);
         s.setFloat("int retyped to float", 0.25f);
     },
     0, 7, 0.25f, 0.25f, "", "none"},
    {"last write wins",
     [](PreferenceStore& s) {
         for (int i = 0; i <= 1000; ++i) s.setInt("last write wins", i);
     },
     1000, 1000, 0.0f, 0.5f, "", "none"},
};

void expectTypedReads(const PreferenceStore& store) {
    for (const TypedCase& c : kTypedCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.getInt(c.key), c.asInt);
        EXPECT_EQ(store.getInt(c.key, 7), c.asIntOr7);
        // Compared exactly and without a tolerance: 0.1f has to come back as the same float, from
        // memory and from the file.
        EXPECT_EQ(store.getFloat(c.key), c.asFloat);
        EXPECT_EQ(store.getFloat(c.key, 0.5f), c.asFloatOrHalf);
        EXPECT_EQ(store.getString(c.key), c.asString);
        EXPECT_EQ(store.getString(c.key, "none"), c.asStringOrNone);
        EXPECT_EQ(store.hasKey(c.key), static_cast<bool>(c.write));
    }
}

TEST_F(StoreTest, TypedReadsHonourDefaultsAndTypesBeforeAndAfterAReopen) {
    {
        auto store = PreferenceStore::open(storePath());
        for (const TypedCase& c : kTypedCases) {
            if (c.write) c.write(*store);
        }
        expectTypedReads(*store);
    }  // no flush: closing the store must commit by itself
    engine::LogCapture log;
    auto reopened = PreferenceStore::open(storePath());
    expectTypedReads(*reopened);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(StoreTest, KeysAreCaseSensitiveAndKeepTheirSpaces) {
    // Each key stores its own index, 0 to 7. If two keys were folded into one, the later write
    // would win: "Frag Grenade" would read 2 and not 0 if case were ignored. The empty string
    // counts as a key like the others.
    const std::vector<std::string> keys = {"Frag Grenade",  "frag grenade",  "FRAG GRENADE",  "FragGrenade",
                                           "Frag  Grenade", " Frag Grenade", "Frag Grenade ", ""};
    auto expectAll = [&](const PreferenceStore& store) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The default of -1 is no valid index, so a missing key cannot pass for the first one,
            // which holds 0.
            EXPECT_EQ(store.getInt(keys[i], -1), static_cast<int>(i)) << '"' << keys[i] << '"';
        }
    };
    {
        auto store = PreferenceStore::open(storePath());
        for (std::size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i));
        expectAll(*store);
    }
    expectAll(*PreferenceStore::open(storePath()));
}

TEST_F(StoreTest, SqlTextAndOddBytesInKeysAndValuesAreStoredLiterally) {
    // The nul text is built with its length, 10, because a plain literal would end at the nul and
    // test just three characters.
    const std::vector<std::string> texts = {
        "'); DROP TABLE prefs; --",
        "\"double\" and 'single' quotes",
        "x' OR '1'='1",
        "?1 :name @p $q %s",
        std::string("nul\0inside", 10),
        "Hirsch \xC3\xA4\xC3\xB6\xC3\xBC \xF0\x9F\xA6\x8C",
        std::string(100000, 'w'),
    };
    {
        auto store = PreferenceStore::open(storePath());
        // An ordinary value stored beside the odd ones. It must still be there after the reopen,
        // which shows that no text was run as SQL against the table.
        store->setInt("PlayerCoins", 200);
        // Each text serves as key and value at once, so both paths are tested.
        for (const std::string& t : texts) store->setString(t, t);
    }
    engine::LogCapture log;
    auto store = PreferenceStore::open(storePath());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(store->getInt("PlayerCoins"), 200);
    for (const std::string& t : texts) EXPECT_EQ(store->getString(t), t) << t.substr(0, 40);
}

// SQLite turns a NaN bound as a number into NULL, so a NaN needs care on its way to the file and
// back.
TEST_F(StoreTest, NonFiniteFloatsSurviveAReopen) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    {
        auto store = PreferenceStore::open(storePath());
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->setFloat("inf", kInf);
        store->setFloat("-inf", -kInf);
    }
    engine::LogCapture log;
    auto store = PreferenceStore::open(storePath());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    // NaN is unequal even to itself, hence isnan. The default of 1.0 makes a lost key fail the
    // check.
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 1.0f)));
    EXPECT_EQ(store->getFloat("inf"), kInf);
    EXPECT_EQ(store->getFloat("-inf"), -kInf);
}

TEST_F(StoreTest, WriterCommitsWithoutBeingAsked) {
    auto store = PreferenceStore::open(storePath());
    store->setFloat("DelayTime", 12.5f);
    // A second connection sees only what is committed to the file. Generous bound: this checks
    // that a commit happens, not how fast.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Opens a fresh store on each round and closes it at the end of the statement. Until the
        // commit arrives it reads the default 0, and the loop goes on, for 20 seconds at most.
        seen = PreferenceStore::open(storePath())->getFloat("DelayTime") == 12.5f;
    }
    EXPECT_TRUE(seen);
}

// Where no thread can be had the caller commits: nothing reaches the file until pump() finds a
// flush asked for (or the batch due), flush() commits before it returns, the listener hears of
// each commit that saved values, and closing the store commits the rest.
TEST_F(StoreTest, ACallerCommittedStoreCommitsInPumpFlushAndClose) {
    auto store = PreferenceStore::open(storePath(), PreferenceStore::Writer::Caller);
    int commits = 0;
    std::uint64_t covered = 0;
    store->setCommitListener([&](std::uint64_t last) {
        ++commits;
        covered = last;
    });
    // Looks through a new store each time, so the answer comes from the file and not from the
    // memory of the store under test. Being second on the folder, the new store saves nothing
    // itself.
    const auto committed = [&](const char* key) { return PreferenceStore::open(storePath())->hasKey(key); };

    store->setInt("PlayerCoins", 300);
    store->pump();
    EXPECT_FALSE(committed("PlayerCoins")) << "not yet due, nothing asked";
    store->requestFlush();
    EXPECT_FALSE(committed("PlayerCoins")) << "a request waits for the next pump";
    store->pump();
    EXPECT_TRUE(committed("PlayerCoins"));
    EXPECT_EQ(commits, 1);
    store->pump();
    EXPECT_EQ(commits, 1) << "nothing new, no commit";

    store->setString("Level", "5");
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(committed("Level"));
    EXPECT_EQ(commits, 2);
    // Writes are numbered from 1 across all keys: PlayerCoins was 1 and Level is 2.
    EXPECT_EQ(covered, 2U) << "the second write is the last one the commit covers";

    store->setInt("Last", 1);
    // Closed by hand, not at the end of the scope: closing commits and calls the listener, which
    // changes `commits` and `covered`. Both are declared after the store and would be destroyed
    // before it.
    store.reset();
    EXPECT_TRUE(committed("Last"));
    EXPECT_EQ(commits, 3);
}

// A journal kept beside the store, as a page keeps one where the file reaches storage only when
// synced by hand: each write comes numbered in order, and each commit says how far it reached, so
// the journal drops exactly what the file now holds.
TEST_F(StoreTest, WriteAndCommitListenersLetAJournalDropWhatTheFileHolds) {
    std::map<std::string, std::pair<std::uint64_t, PreferenceValue>, std::less<>> journal;  // outlives the store
    auto store = PreferenceStore::open(storePath(), PreferenceStore::Writer::Caller);
    store->setWriteListener([&](std::uint64_t write, std::string_view key, const PreferenceValue& value) {
        // Keeps one entry for each key, with the number of its newest write. Setting PlayerCoins
        // twice leaves the second value under number 2.
        journal.insert_or_assign(std::string(key), std::pair{write, value});
    });
    store->setCommitListener([&](std::uint64_t covered) {
        // A key written again after the commit carries a number above `covered` and stays. With
        // covered at 2, an entry numbered 3 is kept.
        std::erase_if(journal, [&](const auto& entry) { return entry.second.first <= covered; });
    });

    store->setInt("PlayerCoins", 200);
    store->setInt("PlayerCoins", 190);
    store->setString("CurrentWeapon", "Shotgun");
    ASSERT_EQ(journal.size(), 2U);
    EXPECT_EQ(journal.at("PlayerCoins").first, 2U);
    EXPECT_EQ(std::get<int>(journal.at("PlayerCoins").second), 190);
    EXPECT_EQ(journal.at("CurrentWeapon").first, 3U);

    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(journal.empty());
    store->setFloat("Sensitivity", 0.5f);
    ASSERT_EQ(journal.size(), 1U);
    // Numbering runs on across commits: three writes came before the flush, so this one is the
    // fourth. Starting again at 1 would let an old commit number cover a new write.
    EXPECT_EQ(journal.at("Sensitivity").first, 4U);
}

TEST_F(StoreTest, FlushMakesEveryEarlierWriteVisibleToAnotherConnection) {
    auto store = PreferenceStore::open(storePath());
    for (int i = 0; i < 300; ++i) store->setInt("key " + std::to_string(i), i);
    // The flush has to return before the other store opens, since that store is expected to find
    // all 300 keys already in the file.
    ASSERT_TRUE(store->flush());
    auto other = PreferenceStore::open(storePath());
    for (int i = 0; i < 300; ++i) EXPECT_EQ(other->getInt("key " + std::to_string(i), -1), i);
}

TEST_F(StoreTest, FlushReportsARefusedCommitAndTheValuesAreSavedLater) {
    auto store = PreferenceStore::open(storePath());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock at once and holds it until COMMIT, without changing a thing. The
    // store can still be read meanwhile, but its own commit has to wait or fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    engine::LogCapture log;
    store->setInt("PlayerCoins", 300);
    EXPECT_FALSE(store->flush()) << "another connection holds the write lock";
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "will retry"));
    // A refused commit must not drop the value from memory; the later flush saves it from there.
    EXPECT_EQ(store->getInt("PlayerCoins"), 300);

    // Ends the empty transaction, which releases the lock and lets the next flush through.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(PreferenceStore::open(storePath())->getInt("PlayerCoins"), 300);
}

// The pause handler's flush: it must come back within its limit even while the disk is held.
TEST_F(StoreTest, FlushWithinGivesUpAtItsLimitAndTheValuesAreSavedLater) {
    auto store = PreferenceStore::open(storePath());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->setInt("PlayerCoins", 300);
    EXPECT_FALSE(store->flushWithin(std::chrono::milliseconds(100))) << "the write lock is held for longer";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The limit is an upper bound and not a wait. Ten seconds leave a slow machine enough time now
    // that the lock is free.
    EXPECT_TRUE(store->flushWithin(std::chrono::seconds(10)));
    EXPECT_EQ(PreferenceStore::open(storePath())->getInt("PlayerCoins"), 300);
}

TEST_F(StoreTest, WritesFromManyThreadsAllLand) {
    constexpr int kThreads = 4;
    constexpr int kWrites = 1000;
    auto key = [](int t, int i) { return "thread " + std::to_string(t) + " key " + std::to_string(i); };
    {
        auto store = PreferenceStore::open(storePath());
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // `t` is captured by value because the loop changes it while the threads run; the
            // store and the key function outlive the threads and are shared by reference.
            threads.emplace_back([&, t] {
                for (int i = 0; i < kWrites; ++i) {
                    store->setInt(key(t, i), i);
                    // Mixes requests and waiting flushes from all threads. Each thread asks at 0,
                    // 100 and so on up to 900, and waits at 0, 250, 500 and 750, so commits
                    // overlap with other threads' writes.
                    if (i % 100 == 0) store->requestFlush();
                    if (i % 250 == 0) {
                        EXPECT_TRUE(store->flush());
                    }
                    // A thread must see its own write at once, whatever commit is running.
                    EXPECT_EQ(store->getInt(key(t, i), -1), i);
                }
            });
        }
        // Joined inside the block, so no thread can touch the store once it closes and commits the
        // remainder.
        for (auto& thread : threads) thread.join();
    }
    auto store = PreferenceStore::open(storePath());
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kWrites; ++i) {
            ASSERT_EQ(store->getInt(key(t, i), -1), i) << key(t, i);
        }
    }
}

TEST_F(StoreTest, RunsInMemoryWhenItsFolderCannotBeMade) {
    // A regular file stands where the parent folder should be, so creating the folder fails
    // whatever permissions the user has.
    prefs_test::writeFile(folder_ / "blocker", "a file where the folder should be");
    const auto file = folder_ / "blocker" / "prefs.db";
    engine::LogCapture log;
    auto store = PreferenceStore::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, file.string()));
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "memory only"));
    store->setInt("PlayerCoins", 200);
    EXPECT_EQ(store->getInt("PlayerCoins"), 200);
    EXPECT_FALSE(store->flush()) << "nothing reached a disk, so flush must not claim it did";
}

}  // namespace

TEST_F(StoreTest, SnapshotHoldsEveryKeyWithItsValueAndType) {
    auto store = PreferenceStore::open(storePath());
    EXPECT_TRUE(store->snapshot().empty());
    store->setInt("PlayerCoins", 310);
    store->setFloat("MusicValue", 0.5f);
    store->setString("CurrentWeapon", "M1911");
    store->setInt("PlayerCoins", 320);
    const engine::PreferenceMap copy = store->snapshot();
    store->setInt("LevelCompletes", 1);
    // Three keys and not four: the second PlayerCoins write replaced the first, and LevelCompletes
    // came after the copy.
    ASSERT_EQ(copy.size(), 3u) << "a copy: later writes are not in it";
    // std::get throws if another type is held, so these lines check the stored type along with the
    // value.
    EXPECT_EQ(std::get<int>(copy.at("PlayerCoins")), 320);
    EXPECT_EQ(std::get<float>(copy.at("MusicValue")), 0.5f);
    EXPECT_EQ(std::get<std::string>(copy.at("CurrentWeapon")), "M1911");
}

namespace {

// What another process reading the file sees of `key` now (nothing: absent or not an int).
std::optional<int> committedInt(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> value;
    // Goes through SQLite directly and read-only, so it neither competes for the store's folder
    // nor sees values that are only in a store's memory.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        // If the table does not exist, `row` stays null, the calls below report errors without
        // crashing, and the result stays empty.
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &row, nullptr);
        sqlite3_bind_text(row, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(row) == SQLITE_ROW) value = sqlite3_column_int(row, 0);
        sqlite3_finalize(row);
    }
    // Also reached when opening failed, because SQLite can hand out a handle even then; closing a
    // null one does nothing.
    sqlite3_close(db);
    return value;
}

// Each case writes into a store that commits only when asked, then asks commitUrgent() once.
struct UrgentCase {
    const char* what;
    std::function<void(PreferenceStore&)> write;
    // What the file must hold right after commitUrgent(). An empty value means that the key is not
    // there yet.
    std::optional<int> coinsOnDisk, musicOnDisk;
};

// Each case starts with PlayerCoins at 500 on disk and no Music. What counts is a changed value
// under an urgent key: writing 500 again leaves Music waiting, while writing 800 commits both, so
// the file never shows the coins without the setting written before them.
const UrgentCase kUrgentCases[] = {
    {"a purchase's coins", [](PreferenceStore& s) { s.setInt("PlayerCoins", 240); }, 240, std::nullopt},
    {"a setting alone waits for its batch", [](PreferenceStore& s) { s.setInt("Music", 3); }, 500, std::nullopt},
    {"coins written again unchanged show nothing new",
     [](PreferenceStore& s) {
         s.setInt("Music", 3);
         s.setInt("PlayerCoins", 500);
     },
     500, std::nullopt},
    {"urgent coins take the setting written before them along",
     [](PreferenceStore& s) {
         s.setInt("Music", 3);
         s.setInt("PlayerCoins", 800);
     },
     800, 3},
};

}  // namespace

TEST_F(StoreTest, CommitUrgentSavesShownProgressAtOnceAndLeavesTheRestToTheBatch) {
    for (const UrgentCase& c : kUrgentCases) {
        SCOPED_TRACE(c.what);
        // Gives each case an empty start, so Music from one case cannot be found by the next. The
        // stores of the previous round are closed by now.
        std::filesystem::remove_all(folder_);
        {
            auto store = PreferenceStore::open(storePath());
            store->setInt("PlayerCoins", 500);
        }
        // Without a writer thread nothing commits on its own, so Music can reach the file here
        // only through commitUrgent().
        auto store = PreferenceStore::open(storePath(), PreferenceStore::Writer::Caller);
        store->setUrgentKeys({"PlayerCoins", "LevelCompletes"});
        c.write(*store);
        // Also true when nothing urgent was waiting, as in the case that writes just Music.
        EXPECT_TRUE(store->commitUrgent());
        // Read while the store is still open, because closing it would commit the waiting setting
        // too.
        EXPECT_EQ(committedInt(storePath(), "PlayerCoins"), c.coinsOnDisk);
        EXPECT_EQ(committedInt(storePath(), "Music"), c.musicOnDisk);
    }
}

TEST_F(StoreTest, ASecondStoreOnTheFolderReadsItSavesNothingAndSaysWhy) {
    auto first = PreferenceStore::open(storePath());
    first->setInt("PlayerCoins", 540);
    ASSERT_TRUE(first->flush());
    EXPECT_EQ(first->saveProblem(), engine::SaveProblem::None);

    engine::LogCapture log;
    auto second = PreferenceStore::open(storePath());
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "another copy of the game"));
    EXPECT_EQ(second->saveProblem(), engine::SaveProblem::Locked);
    // Being locked out stops saving, not reading: the value the first store flushed is available.
    EXPECT_EQ(second->getInt("PlayerCoins"), 540) << "it plays the same progress";
    second->setUrgentKeys({"PlayerCoins"});
    second->setInt("PlayerCoins", 999);
    EXPECT_FALSE(second->commitUrgent());
    EXPECT_FALSE(second->flush());

    // The first store goes first, so the folder is already free when the second one closes with
    // 999 in memory. The third store then shows that closing did not save it.
    first.reset();
    second.reset();
    auto third = PreferenceStore::open(storePath());
    EXPECT_EQ(third->saveProblem(), engine::SaveProblem::None) << "the folder is free again";
    EXPECT_EQ(third->getInt("PlayerCoins"), 540) << "the second copy wrote nothing";
}

TEST_F(StoreTest, CommitNowFromAnotherThreadSavesEverythingWrittenBeforeIt) {
    auto store = PreferenceStore::open(storePath());
    std::atomic<int> written{0};
    std::atomic<bool> stop{false};
    std::thread game([&] {
        for (int i = 0; !stop; ++i) {
            store->setInt("key " + std::to_string(i), i);
            // Set after setInt() has returned, so a count of n means that keys 0 to n - 1 are in
            // the store.
            written = i + 1;
        }
    });
    while (written < 1000) std::this_thread::yield();
    // Taken before commitNow(), while the other thread keeps writing. Keys below this count must
    // be in the file; later ones may or may not be.
    const int before = written;
    EXPECT_TRUE(store->commitNow());
    stop = true;
    game.join();
    // Samples every 97th key, as each look opens a connection of its own: with 1000 writes that is
    // 0, 97 and so on up to 970. The last key before the call, 999, is checked separately below,
    // as the one most easily missed.
    for (int i = 0; i < before; i += 97) EXPECT_EQ(committedInt(storePath(), "key " + std::to_string(i)), i);
    EXPECT_EQ(committedInt(storePath(), "key " + std::to_string(before - 1)), before - 1);
}
