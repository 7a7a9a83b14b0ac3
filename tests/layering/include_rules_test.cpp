/*
 * Runs checkIncludeRules over the real source tree and over small throwaway trees built in the
 * test temp directory. Two parameterised fixtures each write a rule-keeping base tree, then the
 * test body adds the case's file or files, runs the checker and compares the result. A case
 * expects either no fault or exactly one, with an exact position and a fragment of the message.
 * The base trees must therefore stay free of faults, since a stray one would break the clean cases
 * and the count in the others.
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

// ANTLER_SOURCE_DIR has to be defined by the build as the root of the tree to check. All faults
// are printed at once, so one run shows everything to mend.
TEST(IncludeRulesTest, TheSourceTreeKeepsItsLayersAndEveryFolderReadme) {
    const auto faults = checkIncludeRules(ANTLER_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << faults.size() << " broken include rules:\n" << describe(faults);
}

// A tree of three folders that keep the rules; each case adds one file (or README) to it.
struct Case {
    // Becomes both the test name and part of the temp directory name, so it must be unique in the
    // table and hold only letters, digits and underscores.
    const char* name;
    // Path relative to the temporary root; its missing parent folders are created.
    const char* file;
    const char* text;
    // Otherwise a fragment that must occur in the fault's text, so the rest of the wording may
    // change freely.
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
    // The case name keeps the directories of different cases apart, so they do not overwrite each
    // other if run in parallel.
    fs::path root_ = fs::path(::testing::TempDir()) / ("include_rules_" + std::string(GetParam().name));

    void write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the checker reads it. An existing file is replaced, not appended to.
        std::ofstream(root_ / path) << text;
    }

    void SetUp() override {
        // Clears what an interrupted earlier run may have left; a leftover file could add a second
        // fault. A missing directory is no error.
        fs::remove_all(root_);
        write("engine/core/README.md", "# engine/core\n- May include: nothing of ours.\n");
        write("engine/core/c.h", "#pragma once\n");
        write("engine/core/math/README.md", "May include: nothing.\n");
        write("engine/core/math/v.h", "#pragma once\n");
        // Mixes a library name, which must be ignored, with a single listed file, which the
        // listed_file_allows_only_itself case depends on.
        write("engine/physics/README.md", "May include: `sqlite3.h` and `engine/core/c.h`\n");
        write("engine/physics/b.h", "#include \"engine/core/c.h\"\n");
        write("framework/player/README.md", "- May include: `engine/core`.\n- Not here: the camera.\n");
        write("framework/player/p.h", "#include \"engine/core/c.h\"\n");
        // Leaves out engine/physics on purpose: the layer order permits that include, so
        // folder_not_listed can fail only on the README list.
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
    // Must be an ASSERT: it leaves the test on a wrong count, so faults[0] is never read from an
    // empty vector.
    ASSERT_EQ(faults.size(), 1u) << describe(faults);
    EXPECT_EQ(faults[0].where, c.where);
    EXPECT_NE(faults[0].what.find(c.fault), std::string::npos) << faults[0].what;
}

INSTANTIATE_TEST_SUITE_P(Cases, IncludeRuleCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An ordered game/ of three steps (npc and wildlife share the middle one) whose READMEs list
// each other, so only the order and the cycle rules can object; each case adds up to two files.
struct OrderCase {
    const char* name;
    const char* file;
    const char* text;
    const char* secondFile;  ///< "" when the case adds one file
    const char* secondText;
    const char* fault;  ///< "" when the tree must stay clean
    const char* where;
};

// The base tree supplies part of some cases. For the circle of three, physics already includes
// audio through b.h; the case adds core to physics and audio to core, which closes it. Both
// circles are expected once, at the include leaving the folder that sorts first: audio before core
// and physics, npc before wildlife. In back_include_from_a_subfolder the new README lists
// game/npc, so only the order objects, with game/data/deep taking the place of game/data.
const OrderCase kOrderCases[] = {
    {"down_the_order", "game/player/q.cpp", "#include \"game/wildlife/w.h\"\n#include \"game/data/d.h\"\n", "", "", "",
     ""},
    {"back_include", "game/wildlife/x.cpp", "int x;\n#include \"game/player/p.h\"\n", "", "",
     "game/player stands above game/wildlife", "game/wildlife/x.cpp:2"},
    {"back_include_from_a_subfolder", "game/data/deep/y.cpp", "#include \"game/npc/n.h\"\n", "game/data/deep/README.md",
     "May include: `game/npc`\n", "game/npc stands above game/data", "game/data/deep/y.cpp:1"},
    {"one_step_may_share_without_a_circle", "game/npc/z.cpp", "#include \"game/wildlife/w.h\"\n", "", "", "", ""},
    {"cycle_within_one_step", "game/npc/z.cpp", "#include \"game/wildlife/w.h\"\n", "game/wildlife/v.cpp",
     "#include \"game/npc/n.h\"\n", "folder cycle (2 folders)", "game/npc/z.cpp:1"},
    {"cycle_of_three_in_an_unordered_layer", "engine/core/c.cpp", "#include \"engine/physics/b.h\"\n", "engine/audio/a.cpp",
     "#include \"engine/core/c.h\"\n", "folder cycle (3 folders)", "engine/audio/a.cpp:1"},
    {"subfolder_without_a_place", "game/ads/README.md", "May include: nothing.\n", "", "",
     "has no place for game/ads", "game/README.md"},
    {"order_names_no_subfolder", "game/README.md", "Folder order: `game/data` \u2192 `game/npc`, `game/npx`, `game/wildlife` -> `game/player`\n", "", "",
     "`game/npx`, which is no subfolder of game", "game/README.md:1"},
};

class FolderOrderCaseTest : public ::testing::TestWithParam<OrderCase> {
  protected:
    fs::path root_ = fs::path(::testing::TempDir()) / ("folder_order_" + std::string(GetParam().name));

    void write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }

    void SetUp() override {
        fs::remove_all(root_);
        // The engine READMEs allow the includes that form the circle of three, so the list rule
        // stays silent and only the cycle is reported.
        write("engine/core/README.md", "May include: `engine/physics`, `engine/audio`.\n");
        write("engine/core/c.h", "#pragma once\n");
        write("engine/physics/README.md", "May include: `engine/core`, `engine/audio`.\n");
        write("engine/physics/b.h", "#include \"engine/audio/a.h\"\n");
        write("engine/audio/README.md", "May include: `engine/core`.\n");
        write("engine/audio/a.h", "#pragma once\n");
        // Uses both arrow spellings, the Unicode one and "->", so the base tree exercises each as
        // a step separator. The comma puts npc and wildlife on one step.
        write("game/README.md", "# game\n\nFolder order (lowest first): `game/data` \u2192 `game/npc`, `game/wildlife` -> "
                                "`game/player`\n");
        write("game/data/README.md", "May include: `engine/core`.\n");
        write("game/data/d.h", "#include \"engine/core/c.h\"\n");
        // These lists even allow includes up the order, such as wildlife to player, leaving that
        // fault to the order rule alone.
        for (const char* folder : {"npc", "wildlife", "player"}) {
            write(std::string("game/") + folder + "/README.md",
                  "May include: `game/data`, `game/npc`, `game/wildlife`, `game/player`.\n");
        }
        // The three headers include only game/data, the lowest step, so the base tree has no
        // include between npc, wildlife and player. A case can then add one direction without
        // closing a circle.
        write("game/npc/n.h", "#include \"game/data/d.h\"\n");
        write("game/wildlife/w.h", "#include \"game/data/d.h\"\n");
        write("game/player/p.h", "#include \"game/data/d.h\"\n");
    }
    void TearDown() override { fs::remove_all(root_); }
};

TEST_P(FolderOrderCaseTest, FindsTheFaultWhereItIs) {
    const OrderCase& c = GetParam();
    write(c.file, c.text);
    // Tests the first character, so an empty string means there is no second file to write.
    if (*c.secondFile) write(c.secondFile, c.secondText);
    const auto faults = checkIncludeRules(root_);
    if (!*c.fault) {
        EXPECT_TRUE(faults.empty()) << describe(faults);
        return;
    }
    // Exactly one fault also proves that a back include is not reported a second time under
    // another rule.
    ASSERT_EQ(faults.size(), 1u) << describe(faults);
    EXPECT_EQ(faults[0].where, c.where);
    EXPECT_NE(faults[0].what.find(c.fault), std::string::npos) << faults[0].what;
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderOrderCaseTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
