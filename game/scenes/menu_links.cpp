#include "game/scenes/menu_links.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace {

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
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::error("menu links " + fileName + ": not a JSON object; the defaults are used");
        return links;
    }
    for (const auto& [key, value] : doc.items()) {
        const LinkField* field = fieldNamed(key);
        const std::string where = "menu links " + fileName + ": field '" + key + "': ";
        if (!field) {
            engine::Log::warning(where + "unknown field, ignored");
        } else if (!value.is_string() || !engine::Platform::acceptsAddress(value.get<std::string>())) {
            engine::Log::error(where +
                               "expected an http, https, market or itms-apps address; the default is kept");
        } else {
            links.*field->address = value.get<std::string>();
        }
    }
    return links;
}

MenuLinks MenuLinks::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        engine::Log::error("menu links " + file.string() + ": cannot be read; the defaults are used");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}
