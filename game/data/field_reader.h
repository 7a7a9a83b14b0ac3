#pragma once
#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/data/field_error.h"

/// Reads the fields of a data file's JSON (from `JsonDocument`) with one set of rules for every
/// loader, so each file refuses the same faults with the same words:
/// - an object's keys are all among those its loader reads: a misspelt optional key is a fault
///   ("not a field of ..."), never a silent default;
/// - a name (`name`) is a non-empty string of at most `maxBytes`; a `text` may be empty;
/// - a number is finite and in the range asked for; a whole number is an integer in its range;
/// - a list holds at most the items asked for.
/// Every fault throws `FieldError` naming the field's path ("animals[2].walkPath[0]"); the
/// loader adds the file. Functions taking (object, parent, key) read `key` of the object at
/// path `parent` and name "parent.key" in their faults.
class FieldReader {
  public:
    /// `v` as an object whose keys are all in `known`; `what` names it in the fault
    /// ("the map", "an animal"). `field` is its path, "" for the top of the file.
    static const nlohmann::json& object(const nlohmann::json& v, const std::string& field,
                                        std::initializer_list<std::string_view> known, std::string_view what);
    /// The member `key`, which must be there ("missing").
    static const nlohmann::json& member(const nlohmann::json& o, const std::string& parent,
                                        std::string_view key);
    /// The member `key`, or null when the object has none.
    static const nlohmann::json* optional(const nlohmann::json& o, std::string_view key);

    /// A finite number in min..max.
    static float number(const nlohmann::json& v, const std::string& field, float min, float max);
    static float number(const nlohmann::json& o, const std::string& parent, std::string_view key, float min,
                        float max);
    /// A finite number of any size a float holds.
    static float anyNumber(const nlohmann::json& v, const std::string& field);
    /// An integer in min..max; 2^63 and more never wrap round to a small one.
    static long long whole(const nlohmann::json& v, const std::string& field, long long min, long long max);
    static long long whole(const nlohmann::json& o, const std::string& parent, std::string_view key,
                           long long min, long long max);
    /// A string, possibly empty.
    static std::string text(const nlohmann::json& v, const std::string& field);
    /// A non-empty string of at most maxBytes.
    static std::string name(const nlohmann::json& v, const std::string& field, std::size_t maxBytes);
    static std::string name(const nlohmann::json& o, const std::string& parent, std::string_view key,
                            std::size_t maxBytes);
    /// true or false.
    static bool flag(const nlohmann::json& v, const std::string& field);
    /// A list of at most maxItems.
    static const nlohmann::json& list(const nlohmann::json& v, const std::string& field,
                                      std::size_t maxItems);

    /// A string that is one of `names`.
    template <std::size_t N>
    static std::string oneOf(const nlohmann::json& v, const std::string& field,
                             const std::string_view (&names)[N]) {
        for (std::string_view n : names) {
            if (v.is_string() && v.get<std::string>() == n) return std::string(n);
        }
        std::string list;
        for (std::string_view n : names) list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
        throw FieldError(field, "must be one of " + list);
    }
};
