/*
 * Checks that the static Prefs calls reach whichever store is installed, and go back to the
 * in-memory one, its values untouched, after nullptr is installed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"

using namespace engine;

TEST(PrefsFacadeTest, CallsGoToTheInstalledStoreAndBackToMemoryWhenUninstalled) {
    Prefs::resetMemoryStore();
    Prefs::setInt("PlayerCoins", 5);
    auto dir = std::filesystem::temp_directory_path() / ("prefs-facade-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        auto disk = PreferenceStore::open(dir / "prefs.db");
        Prefs::install(disk.get());
        EXPECT_EQ(Prefs::getInt("PlayerCoins"), 0);  // the file store knows nothing of the memory one
        Prefs::setInt("PlayerCoins", 200);
        Prefs::setString("CurrentWeapon", "M1911");
        EXPECT_EQ(disk->getInt("PlayerCoins"), 200);
        // Uninstalled before the block ends, because Prefs was handed only a raw pointer and disk
        // goes out of scope there.
        Prefs::install(nullptr);
    }
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), 5);
    auto reopened = PreferenceStore::open(dir / "prefs.db");
    EXPECT_EQ(reopened->getString("CurrentWeapon"), "M1911");
    std::filesystem::remove_all(dir);
}
