#include "game/data/json_document.h"

#include <fstream>

namespace {

using nlohmann::json;
using DomParser = nlohmann::detail::json_sax_dom_parser<json>;

constexpr std::size_t kShownBytes = 64;
// The parser's code for a number that does not fit a double (1e400).
constexpr int kNumberOverflow = 406;

std::string tooLarge(std::size_t maxBytes) {
    return "is larger than " + std::to_string(maxBytes) + " bytes";
}

// Builds the document as the library's own parser does, but stops at the first fault, and at a
// nesting deeper than kMaxDepth, remembering where and why.
class BoundedParser : public DomParser {
public:
    explicit BoundedParser(json& root) : DomParser(root, false) {}

    bool start_object(std::size_t size) { return enter() && DomParser::start_object(size); }
    bool end_object() { return leave() && DomParser::end_object(); }
    bool start_array(std::size_t size) { return enter() && DomParser::start_array(size); }
    bool end_array() { return leave() && DomParser::end_array(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        fault_ = (e.id == kNumberOverflow ? "number out of range at byte " : "not valid JSON at byte ") +
                 std::to_string(position);
        return false;
    }

    const std::string& fault() const { return fault_; }

private:
    bool enter() {
        if (++depth_ <= JsonDocument::kMaxDepth) return true;
        fault_ = "nested deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels";
        return false;
    }
    bool leave() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    std::string fault_;
};

}  // namespace

std::optional<std::string> JsonDocument::read(const std::filesystem::path& file, std::size_t maxBytes,
                                              std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    // One byte more than allowed tells a file of exactly the limit from a larger one.
    std::string bytes(maxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxBytes) {
        error = tooLarge(maxBytes);
        return std::nullopt;
    }
    return bytes;
}

std::optional<json> JsonDocument::parse(std::string_view text, std::size_t maxBytes, std::string& error) {
    if (text.size() > maxBytes) {
        error = tooLarge(maxBytes);
        return std::nullopt;
    }
    json root;
    BoundedParser parser(root);
    try {
        if (json::sax_parse(text.begin(), text.end(), &parser)) return root;
        error = parser.fault().empty() ? "not valid JSON" : parser.fault();
    } catch (const std::exception& e) {
        // Out of memory, or a fault the parser raises past its handler.
        error = std::string("cannot be parsed (") + e.what() + ")";
    }
    return std::nullopt;
}

std::string JsonDocument::shown(std::string_view text) {
    if (text.size() <= kShownBytes) return std::string(text);
    return std::string(text.substr(0, kShownBytes)) + "... (" + std::to_string(text.size()) + " bytes)";
}
