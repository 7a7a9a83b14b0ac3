/*
 * Scans the C++ sources of the game and app folders for preference calls whose key is written out
 * as a string, and compares key, type and default with the preference table. A regular expression
 * turns a file's text into a list of uses, and a second function judges a use and returns a
 * message or an empty string. The last test runs the same two functions on short snippets, so the
 * scan is itself tested.
 */
#include "game/data/preference_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One call of the store with a written-out key, as found in a source file.
struct KeyUse {
    // `op` is "get" or "set"; `passedDefault` is empty for a set and for a get without a default.
    std::string where, op, type, key, passedDefault;
};

std::vector<KeyUse> keyUses(const std::string& text, const std::string& file) {
    // The groups are operation, type, key and second argument. \s also matches line breaks, so
    // wrapped calls are found, while a call whose key is a variable is not matched.
    static const std::regex call(R"re(Prefs::(get|set)(Int|Float|String)\(\s*"([^"]+)"\s*(?:,\s*([^)]*))?\))re");
    std::vector<KeyUse> uses;
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        const auto& m = *it;
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + m.position(), '\n'));
        // The second argument of a set is the value being stored, not a default, so it is dropped.
        uses.push_back({file + ":" + std::to_string(line), m[1], m[2], m[3], m[1] == "get" ? m[4].str() : ""});
    }
    return uses;
}

// What is wrong with one use, or "".
std::string fault(const KeyUse& use) {
    const PreferenceKey* key = PreferenceKeys::find(use.key);
    if (!key) return "\"" + use.key + "\" is no key of the preference table";
    // Indexed by the key's type, so the order must follow that enum.
    const char* types[] = {"Int", "Float", "String"};
    if (use.type != types[static_cast<int>(key->type)])
        return "\"" + use.key + "\" is " + types[static_cast<int>(key->type)] + ", not " + use.type;
    // The empty check must come first because std::stof throws on an empty string. It stops at a
    // suffix, so "1.0f" and "1" both equal 1.
    if (!use.passedDefault.empty() && std::stof(use.passedDefault) != key->absent)
        return "\"" + use.key + "\" is read with default " + use.passedDefault + ", the table says " +
               std::to_string(key->absent);
    // Leaving the default out is fine while the table's value is 0.
    if (use.passedDefault.empty() && use.op == "get" && key->absent != 0)
        return "\"" + use.key + "\" must be read with its default";
    return "";
}

TEST(PreferenceKeysTest, EveryCallWithAWrittenOutKeyAgreesWithTheTable) {
    int uses = 0;
    std::string faults;
    // The tests folder is not scanned, so the wrong keys in the snippets below are not counted as
    // faults.
    for (const char* folder : {"game", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(ANTLER_SOURCE_DIR) / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string file = entry.path().lexically_relative(ANTLER_SOURCE_DIR).generic_string();
            for (const KeyUse& use : keyUses(text.str(), file)) {
                ++uses;
                // Faults are gathered, so one run lists them all.
                if (const std::string f = fault(use); !f.empty()) faults += "  " + use.where + ": " + f + "\n";
            }
        }
    }
    // Without this, a scan that matches nothing would pass.
    EXPECT_GT(uses, 20) << "the scan found the store's calls";
    EXPECT_TRUE(faults.empty()) << faults;
}

// The scan itself: each line a call, and what it must say of it.
TEST(PreferenceKeysTest, TheScanTellsWrongKeysTypesAndDefaults) {
    struct Case {
        const char* code;
        const char* fault;  ///< part of the fault, "" for none
    };
    const Case cases[] = {
        {R"(Prefs::getInt("PlayerCoins"))", ""},
        {R"(engine::Prefs::setFloat("MusicValue", 1.0f))", ""},
        {R"(Prefs::getInt("AutomaticFiringbool", 1))", ""},
        {R"(Prefs::setInt("Frag Grenade", 0))", ""},
        {R"(Prefs::getInt("PlayerCoin"))", "no key"},
        {R"(Prefs::getFloat("SelectLevel"))", "is Int, not Float"},
        {R"(Prefs::getInt("AutomaticFiringbool", 0))", "read with default 0"},
        {R"(Prefs::getInt("AutomaticFiringbool"))", "must be read with its default"},
    };
    for (const Case& c : cases) {
        const auto uses = keyUses(c.code, "case");
        // Fatal, because uses[0] is read next.
        ASSERT_EQ(uses.size(), 1u) << c.code;
        const std::string f = fault(uses[0]);
        if (std::string(c.fault).empty()) {
            EXPECT_EQ(f, "") << c.code;
        } else {
            EXPECT_NE(f.find(c.fault), std::string::npos) << c.code << " gave: " << f;
        }
    }
}

}  // namespace
