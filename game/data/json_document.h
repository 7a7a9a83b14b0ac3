#pragma once
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

/// Reads the JSON of a data file from outside the program (levels, the map, replays, settings)
/// within limits that keep any file from costing more than a little memory and time: its size
/// and its nesting are bounded, and every fault of the parser (syntax, a number too large for a
/// double) comes back as one message with the byte where it was found. Never throws.
class JsonDocument {
public:
    /// Deeper than any file of ours nests (they nest 5 levels), shallow enough for any stack.
    static constexpr int kMaxDepth = 32;

    /// The bytes of `file`; nullopt with `error` "cannot be read" or "is larger than N bytes".
    static std::optional<std::string> read(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error);
    /// The document `text` holds; nullopt with `error` "is larger than N bytes", "not valid
    /// JSON at byte B", "number out of range at byte B" or "nested deeper than 32 levels".
    static std::optional<nlohmann::json> parse(std::string_view text, std::size_t maxBytes, std::string& error);

    /// `text` as a message may quote it: at most 64 bytes, the rest marked as cut.
    static std::string shown(std::string_view text);
};
