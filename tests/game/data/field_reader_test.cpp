/*
 * Checks a JSON field reader from both sides: a table of reads that must be refused, and one
 * object whose fields keep the rules. A table row holds its own read as a function, so one
 * parameterised test can parse the row's text, run the read and compare the FieldError it throws
 * with the path and wording in the row. The wording is compared whole, so a message changed in the
 * reader has to be changed here as well.
 */
#include "game/data/field_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using nlohmann::json;
using R = FieldReader;

namespace {

// Each case reads one field of a small object the way a loader would, and must be refused with
// the field's path and the one wording every loader shares.
struct Case {
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores and
    // must differ from the other rows' names.
    const char* name;
    std::function<void(const json&)> read;
    const char* text;
    const char* field;
    const char* what;
};

const json& known(const json& v) {
    return R::object(v, "deer", {"name", "size", "legs", "alive", "parts"}, "a deer");
}

// Two rows test the number types more than the range: 1e39 fits a double but not a float, whose
// largest value is about 3.4e38, and 18446744073709551615 is 2^64-1, which a cast to a signed
// 64-bit number would turn into -1.
const Case kCases[] = {
    {"unknown_key_named_with_its_path", [](const json& v) { known(v); }, R"({"name": "a", "sise": 2})",
     "deer.sise", "not a field of a deer"},
    {"not_an_object", [](const json& v) { known(v); }, R"([1])", "deer", "expected an object"},
    {"missing", [](const json& v) { R::number(v, "deer", "size", 0, 10); }, R"({})", "deer.size", "missing"},
    {"empty_name", [](const json& v) { R::name(v, "deer", "name", 8); }, R"({"name": ""})", "deer.name",
     "must not be empty"},
    {"long_name", [](const json& v) { R::name(v, "deer", "name", 3); }, R"({"name": "Rudolf"})", "deer.name",
     "is 6 bytes long; at most 3"},
    {"name_of_another_type", [](const json& v) { R::name(v, "deer", "name", 8); }, R"({"name": 7})",
     "deer.name", "expected a string"},
    {"number_out_of_range", [](const json& v) { R::number(v, "deer", "size", 0.5f, 4); }, R"({"size": 5})",
     "deer.size", "must lie in 0.5..4"},
    {"number_beyond_a_float", [](const json& v) { R::number(v, "deer", "size", -1e38f, 1e38f); },
     R"({"size": 1e39})", "deer.size", "expected a finite number"},
    {"whole_given_a_fraction", [](const json& v) { R::whole(v, "deer", "legs", 0, 4); }, R"({"legs": 2.5})",
     "deer.legs", "expected a whole number in 0..4"},
    {"whole_past_two_to_the_63", [](const json& v) { R::whole(v, "deer", "legs", 0, 4); },
     R"({"legs": 18446744073709551615})", "deer.legs", "expected a whole number in 0..4"},
    {"flag_given_a_number", [](const json& v) { R::flag(R::member(v, "deer", "alive"), "deer.alive"); },
     R"({"alive": 1})", "deer.alive", "expected true or false"},
    {"list_too_long", [](const json& v) { R::list(R::member(v, "deer", "parts"), "deer.parts", 2); },
     R"({"parts": [1, 2, 3]})", "deer.parts", "has 3 items; at most 2"},
};

class FieldReaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(FieldReaderTest, RefusesTheFieldWithItsPathAndTheSharedWording) {
    const Case& c = GetParam();
    try {
        c.read(json::parse(c.text));
        // Reached when the read throws nothing; without it a reader that accepts bad input would
        // pass.
        FAIL() << "accepted " << c.text;
    } catch (const FieldError& e) {
        EXPECT_EQ(e.field, c.field);
        EXPECT_STREQ(e.what(), c.what);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldReaderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldReader, ReadsWhatKeepsTheRules) {
    const json v = json::parse(R"({"name": "Stag", "size": 1.5, "legs": 4, "alive": true, "parts": []})");
    EXPECT_NO_THROW(known(v));
    EXPECT_EQ(R::name(v, "deer", "name", 8), "Stag");
    EXPECT_EQ(R::number(v, "deer", "size", 0, 2), 1.5f);
    EXPECT_EQ(R::whole(v, "deer", "legs", 0, 4), 4);
    // An absent optional field gives null, where R::number on an absent field throws "missing".
    EXPECT_EQ(R::optional(v, "tail"), nullptr);
    EXPECT_EQ(R::text(json(""), "deer.note"), "");
}

}  // namespace
