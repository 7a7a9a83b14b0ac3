#pragma once
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

/// The process-wide preference store the game reads and writes by key, from either scene.
/// The application installs the store it opened; until then (tests, tools) an in-memory store
/// serves. Game thread; see PreferenceStore for the meaning of each call.
class Prefs {
public:
    /// Makes `store` the one every call goes to (nullptr: back to the in-memory store). The
    /// caller keeps ownership and uninstalls it before destroying it.
    static void install(PreferenceStore* store);
    static PreferenceStore& store();

    static int getInt(std::string_view key, int def = 0);
    static float getFloat(std::string_view key, float def = 0.0f);
    static std::string getString(std::string_view key, std::string_view def = "");
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    /// Asks for a commit now without waiting (scene change).
    static void requestFlush();
    /// Commits every write made so far on the calling thread before it returns (no hand-over to
    /// the writer that a busy machine could delay), durably (PreferenceStore::commitDurably): for
    /// going to the background, terminating and quitting, after which the process may be killed
    /// or the phone lose power without warning. Any thread. True when everything is on disk;
    /// otherwise the store's saveProblem() says why.
    static bool saveBeforeSuspend();
    /// Replaces the in-memory store by an empty one: each test starts from a fresh install.
    static void resetMemoryStore();
};

}  // namespace engine
