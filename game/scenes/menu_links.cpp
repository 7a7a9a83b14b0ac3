/*
 * Reads the main menu's addresses from JSON and lays those that pass the checks over the defaults
 * in the struct's initialisers. load fetches the text and hands it to parse, which walks the keys
 * the document has and looks each up in kFields, so an absent key needs no handling. A failure is
 * logged and the caller still gets a filled MenuLinks.
 */
#include "game/scenes/menu_links.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "game/data/json_document.h"

namespace {

// Three addresses; no store page or web address of ours comes near these.
constexpr std::size_t kMaxFileBytes = 16 << 10;
constexpr std::size_t kMaxAddressBytes = 2048;

// Ties a JSON key to the member it fills, so parse can store any of the addresses through one
// assignment; a new link needs a row in kFields and no change to the loop.
struct LinkField {
    std::string_view name;
    std::string MenuLinks::*address;
};

constexpr std::array<LinkField, 3> kFields = {{
    {"storePage", &MenuLinks::storePage},
    {"developerPage", &MenuLinks::developerPage},
    {"advertisement", &MenuLinks::advertisement},
}};

const LinkField* fieldNamed(std::string_view name) {
    for (const LinkField& f : kFields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

}  // namespace

MenuLinks MenuLinks::parse(std::string_view text, const std::string& fileName) {
    MenuLinks links;
    std::string error;
    const std::optional<nlohmann::json> doc = JsonDocument::parse(text, kMaxFileBytes, error);
    if (!doc || !doc->is_object()) {
        engine::Log::error("menu links " + fileName + ": " + (doc ? "not a JSON object" : error) +
                           "; the defaults are used");
        return links;
    }
    for (const auto& [key, value] : doc->items()) {
        const LinkField* field = fieldNamed(key);
        const std::string where = "menu links " + fileName + ": field '" + JsonDocument::shown(key) + "': ";
        // The order matters: get throws on a value that is not a string, so is_string has to come
        // first, and an overlong string is turned away before the platform is asked.
        const bool address = value.is_string() && value.get<std::string>().size() <= kMaxAddressBytes &&
                             engine::Platform::acceptsAddress(value.get<std::string>());
        if (!field) {
            engine::Log::warning(where + "unknown field, ignored");
        } else if (!address) {
            engine::Log::error(where + "expected an http, https, market or itms-apps address of at most " +
                               std::to_string(kMaxAddressBytes) + " bytes; the default is kept");
        } else {
            // The arrow binds tighter than the member-pointer operator, so field->address is read
            // first and then applied to links.
            links.*field->address = value.get<std::string>();
        }
    }
    return links;
}

MenuLinks MenuLinks::load(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = JsonDocument::read(file, kMaxFileBytes, error);
    if (!text) {
        engine::Log::error("menu links " + file.string() + ": " + error + "; the defaults are used");
        return {};
    }
    return parse(*text, file.string());
}
