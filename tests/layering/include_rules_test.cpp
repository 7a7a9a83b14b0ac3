/*
 * Runs checkIncludeRules on the real source tree, which must give no faults, and on a small
 * throwaway tree once per row of kCases. For each row the fixture first writes a tree that keeps
 * the rules, then the test body adds the row's one file and compares the faults found with the
 * row. A row with an empty fault text expects none; the others expect exactly one, so a second
 * complaint about the same file also fails the case.
 */
#include "layering/include_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using layering::checkIncludeRules;
using layering::IncludeFault;

namespace {

std::string describe(const std::vector<IncludeFault>& faults) {
    std::string text;
    for (const IncludeFault& f : faults) text += "  " + f.where + ": " + f.what + "\n";
    return text;
}

TEST(IncludeRulesTest, TheSourceTreeKeepsItsLayersAndEveryFolderReadme) {
    const auto faults = checkIncludeRules(ANTLER_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << faults.size() << " broken include rules:\n" << describe(faults);
}

// A tree of three folders that keep the rules; each case adds one file (or README) to it.
struct Case {
    // Serves as both the gtest case name and the end of the temp folder's name, so it must be
    // unique and hold only letters, digits and underscores.
    const char* name;
    const char* file;
    const char* text;
    // Matched as a part of the fault's text, while where must match in full.
    const char* fault;  ///< "" when the tree must stay clean
    const char* where;
};

const Case kCases[] = {
    {"engine_up_to_framework", "engine/core/a.cpp", "#include \"framework/player/p.h\"\n", "a layer above engine",
     "engine/core/a.cpp:1"},
    {"framework_up_to_game", "framework/player/b.cpp", "int x;\n#include \"game/level/l.h\"\n",
     "a layer above framework", "framework/player/b.cpp:2"},
    {"game_up_to_app", "game/level/c.cpp", "#include \"app/main.h\"\n", "a layer above game", "game/level/c.cpp:1"},
    {"folder_not_listed", "game/level/d.cpp", "#include \"engine/physics/b.h\"\n", "does not list engine/physics",
     "game/level/d.cpp:1"},
    {"internal_of_another_folder", "framework/player/e.cpp", "#include \"engine/core/x_internal.h\"\n",
     "internal header of engine/core", "framework/player/e.cpp:1"},
    {"readme_missing", "engine/audio/f.cpp", "#include \"engine/core/c.h\"\n", "has no README.md", "engine/audio"},
    {"readme_without_line", "engine/audio/README.md", "# engine/audio\n\nSound.\n", "has no \"May include:\" line",
     "engine/audio/README.md"},
    {"readme_lists_a_layer_above", "engine/audio/README.md", "- May include: `game/level`.\n", "a layer above engine/audio",
     "engine/audio/README.md:1"},
    {"readme_lists_no_folder", "engine/audio/README.md", "May include: `engine/cor`\n", "no folder or file of the tree",
     "engine/audio/README.md:1"},
    {"listed_file_allows_only_itself", "engine/physics/k.cpp", "#include \"engine/core/c.h\"\n#include \"engine/core/d.h\"\n",
     "does not list engine/core", "engine/physics/k.cpp:2"},
    {"listed_folder_covers_its_subfolders", "framework/player/g.cpp", "#include \"engine/core/math/v.h\"\n", "", ""},
    {"own_folder_and_own_internals", "engine/core/h.cpp", "#include \"engine/core/x_internal.h\"\n#include \"engine/core/c.h\"\n",
     "", ""},
    {"system_headers_and_comments_ignored", "engine/core/i.cpp", "#include <game/level/l.h>\n// see \"game/level/l.h\"\n", "",
     ""},
    {"app_is_not_checked", "app/j.cpp", "#include \"game/level/l.h\"\n", "", ""},
};

class IncludeRuleCaseTest : public ::testing::TestWithParam<Case> {
  protected:
    fs::path root_ = fs::path(::testing::TempDir()) / ("include_rules_" + std::string(GetParam().name));

    void write(const std::string& path, const std::string& text) {
        // An ofstream does not create missing folders, so they are made first. The temporary
        // stream closes at the end of its statement, which puts the text on disk before the
        // checker reads it.
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }

    void SetUp() override {
        // Clears what a run that ended before TearDown may have left, since a stray file could add
        // faults.
        fs::remove_all(root_);
        write("engine/core/README.md", "# engine/core\n- May include: nothing of ours.\n");
        write("engine/core/c.h", "#pragma once\n");
        write("engine/core/math/README.md", "May include: nothing.\n");
        write("engine/core/math/v.h", "#pragma once\n");
        // Mixes a library name with a single listed file, so the folder may use c.h but not the
        // rest of engine/core.
        write("engine/physics/README.md", "May include: `sqlite3.h` and `engine/core/c.h`\n");
        write("engine/physics/b.h", "#include \"engine/core/c.h\"\n");
        write("framework/player/README.md", "- May include: `engine/core`.\n- Not here: the camera.\n");
        write("framework/player/p.h", "#include \"engine/core/c.h\"\n");
        write("game/level/README.md", "- May include: `engine/core`, `framework/player` (the walker).\n");
        write("game/level/l.h", "#include \"framework/player/p.h\"\n");
    }
    void TearDown() override { fs::remove_all(root_); }
};

TEST_P(IncludeRuleCaseTest, FindsTheFaultWhereItIs) {
    const Case& c = GetParam();
    write(c.file, c.text);
    const auto faults = checkIncludeRules(root_);
    if (std::string(c.fault).empty()) {
        EXPECT_TRUE(faults.empty()) << describe(faults);
        return;
    }
    // Must be an ASSERT: with an empty list, going on would read faults[0] out of bounds.
    ASSERT_EQ(faults.size(), 1u) << describe(faults);
    EXPECT_EQ(faults[0].where, c.where);
    EXPECT_NE(faults[0].what.find(c.fault), std::string::npos) << faults[0].what;
}

INSTANTIATE_TEST_SUITE_P(Cases, IncludeRuleCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
