/*
 * Checks that PackedFile gives back what PackedFileWriter packed, in memory and through a file on
 * disk, and that damaged input is refused with a message saying why. Two generators with fixed
 * start values make the larger inputs, so each run packs the same bytes: one mostly zeros that
 * must shrink, one noise that need not. A failure is a result that tests false plus text in the
 * caller's error string; the tests match pieces of that text, so rewording the messages breaks
 * them.
 */
#include "engine/core/packed_file.h"
#include "engine/core/packed_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;

namespace {

// The folder is made but the file is not, and both stay between runs, so a test that needs a name
// to be absent has to remove it first.
std::filesystem::path scratch(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "antler-packed-file-test";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Bytes shaped like what the game packs: long runs (an atlas' empty texels, a navmesh's zero
// fields) with noise between them.
std::vector<uint8_t> mostlyRuns(size_t n) {
    // Bytes 0, 7, 14 and so on get the top byte of a generator that wraps modulo 2^32; the six
    // between stay zero.
    std::vector<uint8_t> b(n, 0);
    uint32_t x = 12345;
    for (size_t i = 0; i < n; i += 7) {
        x = x * 1664525u + 1013904223u;
        b[i] = static_cast<uint8_t>(x >> 24);
    }
    return b;
}

std::vector<uint8_t> noise(size_t n) {
    std::vector<uint8_t> b(n);
    uint32_t x = 99;
    for (uint8_t& v : b) v = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);
    return b;
}

TEST(PackedFile, BytesUnpackToWhatWasPacked) {
    struct Case {
        const char* what;
        std::vector<uint8_t> raw;
    };
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"one byte", {42}},
        {"a megabyte of runs", mostlyRuns(1 << 20)},
        {"noise that does not shrink", noise(70000)},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> packed = PackedFileWriter::pack(c.raw);
        EXPECT_TRUE(PackedFile::isPacked(packed)) << c.what;
        std::string error;
        const auto back = PackedFile::unpack(packed, error);
        // Stops the test here on failure, as the next line dereferences the result.
        ASSERT_TRUE(back) << c.what << ": " << error;
        EXPECT_EQ(*back, c.raw) << c.what;
    }
    EXPECT_LT(PackedFileWriter::pack(mostlyRuns(1 << 20)).size(), (1u << 20) / 2) << "runs shrink";
}

TEST(PackedFile, BytesWithoutTheHeaderReadAsTheyAre) {
    const std::vector<uint8_t> plain = {'A', 'R', 'G', 'L', 'Y', 'P', 'H', '1', 0, 1, 2};
    EXPECT_FALSE(PackedFile::isPacked(plain));
    std::string error;
    const auto back = PackedFile::unpack(plain, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, plain);
}

TEST(PackedFile, DamagedBytesAreRefusedSayingWhatIsWrong) {
    const std::vector<uint8_t> good = PackedFileWriter::pack(mostlyRuns(50000));
    // Each call harms a fresh copy, so the faults don't add up.
    const auto damaged = [&](const std::function<void(std::vector<uint8_t>&)>& harm) {
        std::vector<uint8_t> b = good;
        harm(b);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // The low byte of the size sits at offset 8: 50000 is 0xC350, and flipping its lowest bit
    // makes 0xC351, the 50001 in the expected message. The last byte belongs to the checksum.
    const std::vector<Case> cases = {
        {"cut inside the header", damaged([](auto& b) { b.resize(12); }), "inside its header"},
        {"cut inside the stream", damaged([](auto& b) { b.resize(b.size() / 2); }), "packed, but"},
        {"a flipped byte in the stream", damaged([](auto& b) { b[b.size() / 2] ^= 0x08; }), "packed, but"},
        {"the checksum changed", damaged([](auto& b) { b.back() ^= 0x01; }), "checksum does not match"},
        {"another size in the header", damaged([](auto& b) { b[8] ^= 0x01; }), "not the 50001"},
        {"a huge size in the header", damaged([](auto& b) { b[14] = 0x7f; }), "out of range"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PackedFile::unpack(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(PackedFile, AFileWrittenReadsBackAndAFaultNamesTheFile) {
    const auto file = scratch("round.packed");
    const std::vector<uint8_t> raw = mostlyRuns(30000);
    std::string error;
    ASSERT_TRUE(PackedFileWriter::write(file, raw, error)) << error;
    EXPECT_LT(std::filesystem::file_size(file), raw.size() / 2);
    const auto back = PackedFile::read(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, raw);

    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 100);
    EXPECT_FALSE(PackedFile::read(file, error));
    EXPECT_NE(error.find(file.string() + ": packed, but"), std::string::npos) << error;
    std::filesystem::remove(scratch("missing.packed"));
    // The string still holds the text about round.packed, so finding the missing file's path in it
    // shows that this read reported its own fault.
    EXPECT_FALSE(PackedFile::read(scratch("missing.packed"), error));
    EXPECT_NE(error.find(scratch("missing.packed").string()), std::string::npos) << error;
}

}  // namespace
