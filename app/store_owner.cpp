/*
 * Ties one preference store to the process: the constructor opens it and hands it to Prefs and to
 * the exit-signal saver, and the destructor withdraws it from both. Around each frame
 * beforeShown() must come first and shown() after, since they share pendingShown_. With a saved
 * log, a change of the urgent values gives a "pending" line before the commit and a "shown" line
 * after the frame; without one, only the commit happens.
 */
#include "app/store_owner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "app/data_folder.h"
#include "app/exit_signals.h"
#include "engine/platform/window.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/data/preference_keys.h"
#include "game/data/weapon_catalogue.h"

namespace {

// Each weapon's name is itself a preference key, so a weapon added to the catalogue becomes urgent
// with no change here.
std::vector<std::string> urgentKeys() {
    std::vector<std::string> keys(std::begin(PreferenceKeys::kShownProgress), std::end(PreferenceKeys::kShownProgress));
    for (const WeaponEntry& w : WeaponCatalogue::kWeapons) keys.emplace_back(w.name);
    return keys;
}

// The urgent keys' values in one line, in the keys' order: what the saved log compares.
std::string urgentLine(const engine::PreferenceStore& store, const std::vector<std::string>& keys) {
    const engine::PreferenceMap all = store.snapshot();
    std::string line;
    for (const std::string& key : keys) {
        const auto it = all.find(key);
        // A key not stored yet is left out, so its first write changes the line even when the
        // value is 0.
        if (it == all.end()) continue;
        line += ' ' + key + '=';
        std::visit(
            [&](const auto& v) {
                // An int 5 under key k adds " k=5"; the leading space lets the line follow the
                // word "pending" directly.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) line += v;
                else line += std::to_string(v);
            },
            it->second);
    }
    return line;
}

}  // namespace

std::filesystem::path StoreOwner::folderFor(const AppOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    const std::string system = engine::Window::userDataFolder("", "antler-ridge");
    return system.empty() ? dataFolder({}) : std::filesystem::path(system);
}

StoreOwner::StoreOwner(const AppOptions& options, const std::filesystem::path& folder,
                       const std::function<void(engine::PreferenceStore&)>& opened)
    : ownFolder_(options.dataDir.empty()) {
    store_ = engine::PreferenceStore::open(folder / "prefs.db", options.noThreads
                                                                    ? engine::PreferenceStore::Writer::Caller
                                                                    : engine::PreferenceStore::Writer::Thread);
    store_->setUrgentKeys(urgentKeys());
    if (opened) opened(*store_);
    engine::Prefs::install(store_.get());
    // A SIGTERM may come from a system shutting down: the commit must outlive the power.
    ExitSignals::setSaver([store = store_.get()] { store->commitDurably(); });
    if (!options.savedLog.empty()) {
        // Appending keeps the lines of earlier runs. A failed open leaves logFd_ negative, which
        // turns the logging off and lets the game go on.
        logFd_ = ::open(options.savedLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (logFd_ < 0) std::fprintf(stderr, "--saved-log: %s cannot be written\n", options.savedLog.c_str());
    }
}

StoreOwner::~StoreOwner() {
    // The saver holds a raw pointer to the store, so it goes before the store does; store_ itself
    // is destroyed after this body.
    ExitSignals::setSaver({});
    store_->flush();
    engine::Prefs::install(nullptr);
    if (logFd_ >= 0) ::close(logFd_);
}

StoreOwner::Start StoreOwner::start() const {
    const bool taken = store_->saveProblem() == engine::SaveProblem::Locked;
    return taken && ownFolder_ ? Start::AlreadyRunning : Start::Play;
}

void StoreOwner::appendLog(const char* what) {
    const std::string line = std::string(what) + "\n";
    // Text and newline go out in one call, and a short write counts as a failure. Callers make
    // sure logFd_ is open.
    if (::write(logFd_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        std::fprintf(stderr, "--saved-log: a line could not be written\n");
}

void StoreOwner::beforeShown() {
    if (logFd_ >= 0) {
        static const std::vector<std::string> keys = urgentKeys();
        std::string line = urgentLine(*store_, keys);
        // lastLogged_ starts empty, so the first frame logs whatever urgent values the store
        // already holds, and a rewrite of the same value logs nothing.
        if (line != lastLogged_) {
            lastLogged_ = line;
            appendLog(("pending" + line).c_str());
            pendingShown_ = true;
        }
    }
    // Outside the log's branch, so it runs on every call, and after the "pending" line is written.
    store_->commitUrgent();
}

void StoreOwner::shown() {
    if (!pendingShown_) return;
    // Cleared here so that one "pending" line gets at most one "shown".
    pendingShown_ = false;
    appendLog("shown");
}

bool StoreOwner::saveAll() {
    return store_->commitDurably();
}
