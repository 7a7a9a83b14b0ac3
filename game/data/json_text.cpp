#include "game/data/json_text.h"

#include "engine/core/log.h"

std::string JsonText::dump(const nlohmann::json& document, std::string_view what, int indent) {
    try {
        return document.dump(indent);
    } catch (const nlohmann::json::type_error& e) {
        // Only text that is not UTF-8 stops a dump; the rest of the document is still worth writing.
        engine::Log::error(std::string(what) + ": text that is not UTF-8 written with U+FFFD in its place (" +
                           e.what() + ")");
        return document.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}
