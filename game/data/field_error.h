#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

/// The first fault in a data file: which field, as a path ("animals[2].walkPath[0]"), and what
/// is wrong with it. The loaders throw it while they read and turn it into their error text.
struct FieldError : std::runtime_error {
    FieldError(std::string f, const std::string& what) : std::runtime_error(what), field(std::move(f)) {}
    std::string field;

    /// The path of `key` inside `parent`: "parent.key", or "key" at the top of the file.
    static std::string join(const std::string& parent, const std::string& key) {
        return parent.empty() ? key : parent + "." + key;
    }
    /// The path of item `i` of the list at `parent`: "parent[i]".
    static std::string at(const std::string& parent, size_t i) {
        return parent + "[" + std::to_string(i) + "]";
    }
    /// A range as the messages write it: "0.5..500".
    static std::string range(float min, float max);
};
