#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

/// The game's clips, loaded from the WAV files `antler-sound-bake` writes into the build's
/// assets, or the Ogg Vorbis files `antler-sound-pack` makes of them for the web build (beside
/// them, `sounds.manifest` names each file's recipe fingerprint). A file that is
/// missing, faulty or made from an older recipe is rendered in memory instead, with a warning
/// naming it, so a stale build still sounds right, only slower to load. Ogg Vorbis clips are
/// decoded at their first need (engine::AudioClip's deferred form).
class SoundLibrary {
  public:
    /// The manifest's file name in the sound folder.
    static constexpr const char* kManifest = "sounds.manifest";

    /// The folder's manifest: file name -> fingerprint of the recipe it was made from (empty
    /// when there is none).
    static std::map<std::string, uint64_t> readManifest(const std::filesystem::path& folder);
    /// Loads every clip of the SoundCatalogue from `folder`. Safe on any thread.
    static std::shared_ptr<const SoundLibrary> load(const std::filesystem::path& folder);
    /// The build's library, loaded on first use and kept for the process (both scenes share it).
    static std::shared_ptr<const SoundLibrary> shared();
    /// Where the build writes the clips (build/<preset>/assets/sounds); the ANTLER_SOUNDS
    /// environment variable points elsewhere (a phone's package).
    static std::filesystem::path builtFolder();

    /// The clip of that name; null, with an error logged, for a name the catalogue lacks.
    std::shared_ptr<const engine::AudioClip> clip(std::string_view name) const;
    /// The clips not decoded yet (for a program that decodes them a slice at a time).
    std::vector<std::shared_ptr<const engine::AudioClip>> undecoded() const;
    /// How many clips had to be rendered at load (0 on a good build).
    size_t renderedAtLoad() const { return renderedAtLoad_; }
    /// Bytes of the clips' files on disk.
    size_t bytesOnDisk() const { return bytesOnDisk_; }
    size_t size() const { return clips_.size(); }

  private:
    std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> clips_;
    size_t renderedAtLoad_ = 0;
    size_t bytesOnDisk_ = 0;
};
