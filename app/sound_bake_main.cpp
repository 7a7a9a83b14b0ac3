// antler-sound-bake: renders every clip of the sound catalogue into WAV files where the game
// loads them from. A clip whose recipe is unchanged since the last bake (its fingerprint in
// the folder's manifest) is kept, so editing one row re-makes one file.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/audio/wav_file.h"
#include "game/audio/sound_catalogue.h"
#include "game/audio/sound_library.h"

namespace {

// Goes through the catalogue once, comparing each clip's fingerprint with the one in the folder's
// old manifest, and renders only where they differ or the file is gone. Made and kept clips alike
// add a line to a new manifest held in memory, which replaces the old one after the last clip. The
// fingerprints are written there as hex text.
std::string hexOf(uint64_t v) {
    // Sixteen digits hold 64 bits, plus the terminator; zero padding keeps the width fixed, so 255
    // becomes 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    CLI::App cli{"antler-sound-bake: renders the game's sounds"};
    bool verbose = false;
    cli.add_option("--out", out, "The folder to write the clips and their manifest into")->required();
    cli.add_flag("--verbose", verbose, "Name each clip as it is made (otherwise one summary line)");
    CLI11_PARSE(cli, argc, argv);

    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const std::filesystem::path manifestFile = out / SoundLibrary::kManifest;
    const std::map<std::string, uint64_t> before = SoundLibrary::readManifest(out);
    std::ostringstream manifest;
    int made = 0, kept = 0;
    uintmax_t bytes = 0;
    const auto clips = SoundCatalogue::clips();
    for (const SoundCatalogue::Clip& c : clips) {
        const std::string file = SoundCatalogue::fileName(c.name);
        const std::string hex = hexOf(c.fingerprint);
        auto old = before.find(file);
        // The file itself is checked as well, so a clip deleted by hand comes back although its
        // manifest line still matches.
        if (old == before.end() || old->second != c.fingerprint || !std::filesystem::exists(out / file)) {
            std::string error;
            if (!engine::WavFile::write(out / file, c.sampleRate, 1, SoundCatalogue::render(c), error)) {
                std::fprintf(stderr, "antler-sound-bake: %s\n", error.c_str());
                // Leaves the old manifest in place, so changed clips already made in this run are
                // rendered again next time.
                return 1;
            }
            ++made;
            // The count went up just above, so made + kept is this clip's place from 1: two made
            // and three kept print 5.
            if (verbose) std::printf("antler-sound-bake: [%d/%zu] %s\n", made + kept, clips.size(), file.c_str());
        } else {
            ++kept;
        }
        bytes += std::filesystem::file_size(out / file, ec);
        manifest << hex << ' ' << file << '\n';
    }
    // Built afresh from the catalogue, so a clip removed there loses its line, though its WAV file
    // stays in the folder.
    std::ofstream(manifestFile, std::ios::trunc) << manifest.str();
    std::printf("antler-sound-bake: %zu clips in %s: %d made, %d unchanged; %.2f MB\n", clips.size(),
                out.string().c_str(), made, kept, static_cast<double>(bytes) / 1e6);
    return 0;
}
