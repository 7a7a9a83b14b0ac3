// antler-pack: packs a file the build baked (the navmesh, the font's atlas) into the web build's
// copy of it, deflated (engine::PackedFile); the game reads either form.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "engine/core/packed_file.h"
#include "engine/core/packed_file_writer.h"

int main(int argc, char** argv) {
    std::filesystem::path in, out;
    CLI::App cli{"antler-pack: packs a baked file for the web build"};
    cli.add_option("--in", in, "The file as the desktop build baked it")->required();
    cli.add_option("--out", out, "Where to write the packed copy")->required();
    CLI11_PARSE(cli, argc, argv);

    std::string error;
    const auto raw = engine::PackedFile::read(in, error);
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    if (!raw || !engine::PackedFileWriter::write(out, *raw, error)) {
        std::fprintf(stderr, "antler-pack: %s\n", error.c_str());
        return 1;
    }
    std::printf("antler-pack: %s: %zu bytes in %ju\n", out.string().c_str(), raw->size(),
                static_cast<uintmax_t>(std::filesystem::file_size(out, ec)));
    return 0;
}
