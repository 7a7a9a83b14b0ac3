#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

/// Writes JSON the game makes from text it stores or is given (store keys and values, names
/// from files, pressed buttons), which may hold bytes that are not UTF-8. Never throws: a
/// document with such bytes is written with U+FFFD in place of each bad sequence, and one error
/// line names what was written (`what`).
class JsonText {
public:
    /// The document as text: compact with `indent` -1, else indented by that many spaces.
    static std::string dump(const nlohmann::json& document, std::string_view what, int indent = -1);
};
