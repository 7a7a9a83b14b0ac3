/*
 * Turns the sound catalogue into a ready set of clips, taking each from a sound folder when the
 * manifest vouches for it and synthesising it otherwise. Loading reads the manifest first, then
 * walks the catalogue, matching each clip's file name and fingerprint before its file is opened. A
 * process-wide instance is built on first request under a lock, and lookups afterwards only read
 * the finished map.
 */
#include "game/audio/sound_library.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/audio/vorbis_file.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "game/audio/sound_catalogue.h"

namespace {

struct ClipFormat {
    const char* extension;
    std::shared_ptr<const engine::AudioClip> (*read)(const std::filesystem::path&, const std::string&, std::string&);
};

// What a sound folder may hold, by the extension its manifest names: WAV as the desktop build
// bakes them, Ogg Vorbis as antler-sound-pack packs them for the web build. Vorbis clips are
// decoded at their first need (or by decodeAll), not all at load: decoding them is most of a
// phone's start-up.
constexpr ClipFormat kFormats[] = {{".wav", &engine::WavFile::read}, {".ogg", &engine::VorbisFile::readDeferred}};

}  // namespace

std::map<std::string, uint64_t> SoundLibrary::readManifest(const std::filesystem::path& folder) {
    std::map<std::string, uint64_t> entries;
    std::ifstream in(folder / SoundLibrary::kManifest);
    std::string line;
    while (std::getline(in, line)) {
        // A line is a hex fingerprint, then a file name without spaces: "ff brass_shell.wav"
        // stores 255 under "brass_shell.wav". Lines with fewer than two fields are skipped, and a
        // repeated file name keeps its last fingerprint.
        std::istringstream fields(line);
        std::string hex, file;
        if (fields >> hex >> file) entries[file] = std::strtoull(hex.c_str(), nullptr, 16);
    }
    return entries;
}

std::filesystem::path SoundLibrary::builtFolder() {
    // An empty variable counts as unset.
    if (const char* folder = std::getenv("ANTLER_SOUNDS"); folder && *folder) return folder;
#ifdef ANTLER_SOUND_DIR
    return ANTLER_SOUND_DIR;
#else
    return "assets/sounds";
#endif
}

std::shared_ptr<const SoundLibrary> SoundLibrary::load(const std::filesystem::path& folder) {
    auto library = std::make_shared<SoundLibrary>();
    const std::map<std::string, uint64_t> manifest = readManifest(folder);
    for (const SoundCatalogue::Clip& c : SoundCatalogue::clips()) {
        std::string file = SoundCatalogue::fileName(c.name);
        const std::string name(c.name);
        std::string why;
        std::shared_ptr<const engine::AudioClip> clip;
        auto entry = manifest.end();
        const ClipFormat* format = nullptr;
        // "Brass Shell" is looked up as "brass_shell.wav", then "brass_shell.ogg". The first
        // format listed wins, so when the manifest names both, the WAV is used.
        for (const ClipFormat& f : kFormats) {
            const std::string named = std::filesystem::path(file).replace_extension(f.extension).string();
            if (auto found = manifest.find(named); found != manifest.end() && !format) {
                entry = found;
                format = &f;
                file = named;
            }
        }
        if (!format) {
            // The fingerprint is compared before reading, so a file from a changed recipe is never
            // opened. Each failed step leaves its reason in `why` for the warning below.
            why = "not in " + (folder / kManifest).string();
        } else if (entry->second != c.fingerprint) {
            why = "made from an older recipe";
        } else if ((clip = format->read(folder / file, name, why))) {
            std::error_code ec;
            library->bytesOnDisk_ += static_cast<size_t>(std::filesystem::file_size(folder / file, ec));
        }
        if (!clip) {
            engine::Log::warning("sound '" + name + "': " + (folder / file).string() + ": " + why +
                                 "; rendered now (run the build to bake it)");
            // One channel, because the catalogue renders mono samples.
            clip = std::make_shared<const engine::AudioClip>(name, c.sampleRate, 1, SoundCatalogue::render(c));
            ++library->renderedAtLoad_;
        }
        library->clips_.emplace(name, std::move(clip));
    }
    return library;
}

std::shared_ptr<const SoundLibrary> SoundLibrary::shared() {
    static std::mutex mutex;
    static std::shared_ptr<const SoundLibrary> library;
    std::lock_guard lock(mutex);
    // Loading happens with the lock held, so threads that arrive meanwhile wait for the same
    // library. The folder is chosen at this first load only.
    if (!library) library = load(builtFolder());
    return library;
}

std::vector<std::shared_ptr<const engine::AudioClip>> SoundLibrary::undecoded() const {
    std::vector<std::shared_ptr<const engine::AudioClip>> waiting;
    // The returned pointers share the library's own clips, in name order.
    for (const auto& [name, clip] : clips_) {
        if (!clip->decoded()) waiting.push_back(clip);
    }
    return waiting;
}

std::shared_ptr<const engine::AudioClip> SoundLibrary::clip(std::string_view name) const {
    // The map's transparent comparator finds a string_view without building a string.
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    engine::Log::error("sound '" + std::string(name) + "' is not in the sound catalogue (game/audio/sound_catalogue.cpp)");
    return nullptr;
}
