// antler-sound-pack: packs the sounds antler-sound-bake rendered into Ogg Vorbis files for the
// web build, with a manifest of the same recipe fingerprints, so the game loads them as it loads
// the WAV files. The build runs it whenever the baked sounds' manifest changes.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/audio/vorbis_encoder.h"
#include "engine/audio/wav_file.h"
#include "game/audio/sound_library.h"

// The manifest is gathered in memory and written after the loop, so a run that fails on a clip
// returns 1 with the earlier Ogg files in place and the folder's old manifest, if any, untouched.
int main(int argc, char** argv) {
    std::filesystem::path from, out;
    float quality = 0.5f;
    CLI::App cli{"antler-sound-pack: packs the game's sounds as Ogg Vorbis"};
    cli.add_option("--from", from, "The folder of WAV files and their manifest (antler-sound-bake's)")->required();
    cli.add_option("--out", out, "The folder to write the Ogg Vorbis files and their manifest into")->required();
    cli.add_option("--quality", quality, "Vorbis' quality, -0.1 .. 1")->check(CLI::Range(-0.1f, 1.0f));
    CLI11_PARSE(cli, argc, argv);

    const std::map<std::string, uint64_t> baked = SoundLibrary::readManifest(from);
    if (baked.empty()) {
        std::fprintf(stderr, "antler-sound-pack: %s has no sounds: run antler-sound-bake first\n",
                     (from / SoundLibrary::kManifest).string().c_str());
        return 1;
    }
    std::error_code ec;
    // The error_code overloads report failure without throwing; the sizes read with it below only
    // feed the printed totals.
    std::filesystem::create_directories(out, ec);
    std::ostringstream manifest;
    uintmax_t wavBytes = 0, oggBytes = 0;
    // A std::map iterates in key order, so the same baked sounds give the manifest's lines in the
    // same order on each run.
    for (const auto& [wav, fingerprint] : baked) {
        std::string error;
        const auto clip = engine::WavFile::read(from / wav, wav, error);
        // Only the last extension changes: "a/b.wav" becomes "a/b.ogg".
        const std::string ogg = std::filesystem::path(wav).replace_extension(".ogg").string();
        // The clip is tested first, so the encoder's arguments are not evaluated, and the clip not
        // dereferenced, when the read failed.
        if (!clip || !engine::VorbisEncoder::write(out / ogg, clip->sampleRate(), clip->channels(), clip->samples(),
                                                   quality, error)) {
            std::fprintf(stderr, "antler-sound-pack: %s\n", error.c_str());
            return 1;
        }
        wavBytes += std::filesystem::file_size(from / wav, ec);
        oggBytes += std::filesystem::file_size(out / ogg, ec);
        // Sixteen hex digits and the terminator: a fingerprint of 255 is written as
        // 00000000000000ff, zero-padded to a fixed width.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
        manifest << hex << ' ' << ogg << '\n';
    }
    std::ofstream(out / SoundLibrary::kManifest, std::ios::trunc) << manifest.str();
    std::printf("antler-sound-pack: %zu clips into %s at quality %.2f: %.2f MB of WAV in %.2f MB\n", baked.size(),
                out.string().c_str(), static_cast<double>(quality), static_cast<double>(wavBytes) / 1e6,
                static_cast<double>(oggBytes) / 1e6);
    return 0;
}
