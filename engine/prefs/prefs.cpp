/*
 * Forwards the static preference calls to one current store, looked up afresh each time: the
 * installed one if there is one, otherwise an in-memory store. Installing swaps only a pointer, so
 * values written to one store are not carried over to the other.
 */
#include "engine/prefs/prefs.h"

#include <atomic>
#include <memory>

#include "engine/prefs/preference_store.h"

namespace engine {
namespace {

// Built on first use rather than at program start.
std::unique_ptr<PreferenceStore>& memoryStore() {
    static std::unique_ptr<PreferenceStore> store = PreferenceStore::inMemory();
    return store;
}

std::atomic<PreferenceStore*> gInstalled{nullptr};

}  // namespace

void Prefs::install(PreferenceStore* store) { gInstalled.store(store); }

PreferenceStore& Prefs::store() {
    PreferenceStore* s = gInstalled.load();
    return s ? *s : *memoryStore();
}

int Prefs::getInt(std::string_view key, int def) { return store().getInt(key, def); }
float Prefs::getFloat(std::string_view key, float def) { return store().getFloat(key, def); }
std::string Prefs::getString(std::string_view key, std::string_view def) { return store().getString(key, def); }
void Prefs::setInt(std::string_view key, int value) { store().setInt(key, value); }
void Prefs::setFloat(std::string_view key, float value) { store().setFloat(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) { store().setString(key, value); }
bool Prefs::hasKey(std::string_view key) { return store().hasKey(key); }
void Prefs::requestFlush() { store().requestFlush(); }
bool Prefs::saveBeforeSuspend() { return store().commitDurably(); }
// Destroys the old in-memory store, ending references to it; an installed store stays in use,
// untouched.
void Prefs::resetMemoryStore() { memoryStore() = PreferenceStore::inMemory(); }

}  // namespace engine
