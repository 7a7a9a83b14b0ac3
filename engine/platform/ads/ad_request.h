#pragma once
#include <string>
#include <vector>

namespace engine {

enum class AdGender { Unknown, Male, Female };

/// A calendar date for targeting (the player's birthday).
struct AdDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};

/// A built mobile-ads request: every targeting entry in the order the builder was given it,
/// as text ("keyword" = "game", "birthday" = "1985-01-01"), so a load can be checked exactly.
struct AdRequest {
    struct Entry {
        std::string what;
        std::string value;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;
};

}  // namespace engine
