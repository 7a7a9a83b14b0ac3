#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_options.h"

namespace engine {
class PreferenceStore;
}  // namespace engine

/// The run's preference store, opened in one place for both runners: in the data folder the
/// options name, committed by its own thread or by the game's (--no-threads), with the progress
/// keys the player is shown marked urgent, and installed as the store every Prefs call goes to
/// for exactly as long as the owner lives. Game thread.
class StoreOwner {
  public:
    /// What start-up does when another copy of the game owns the data folder.
    enum class Start { Play, AlreadyRunning };

    /// What a second copy of the game on the player's own folder says before it exits 1.
    static constexpr const char* kAlreadyRunning = "Antler Ridge is already running";
    /// The data folder: --data-dir, else the system's per-user folder, else dataFolder()'s.
    static std::filesystem::path folderFor(const AppOptions& options);

    /// Opens the store in `folder`. `opened` runs before it is installed (a page replays the
    /// writes its own journal kept).
    StoreOwner(const AppOptions& options, const std::filesystem::path& folder,
               const std::function<void(engine::PreferenceStore&)>& opened = {});
    /// Commits what is left, then uninstalls and closes the store.
    ~StoreOwner();
    StoreOwner(const StoreOwner&) = delete;
    StoreOwner& operator=(const StoreOwner&) = delete;

    engine::PreferenceStore& store() { return *store_; }

    /// AlreadyRunning when another copy owns the folder and the player's own folder was asked
    /// for (no --data-dir): the desktop says so and exits 1. With --data-dir (tools, tests) the
    /// run plays with saving off and the notice shown.
    Start start() const;

    /// Right before a frame is presented (or a headless frame counted): commits the progress the
    /// frame may show (a purchase, a reward, coins, a completion, a reset) when any was written.
    void beforeShown();
    /// Right after the frame was presented.
    void shown();
    /// The final save, before the outcome line: true when every value is on disk.
    bool saveAll();

  private:
    void appendLog(const char* what);

    std::unique_ptr<engine::PreferenceStore> store_;
    bool ownFolder_;
    // --saved-log: the urgent values as committed before each frame that shows a change of them.
    int logFd_ = -1;
    std::string lastLogged_;
    bool pendingShown_ = false;
};
