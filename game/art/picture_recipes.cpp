/*
 * Turns the JSON text of the pictures file into checked recipes and replays a recipe's steps on a
 * canvas to get an image. Reading goes from the file to a picture to a step, and the first fault
 * throws a FieldError carrying the field's path, which parse catches and turns into the caller's
 * error text. The painting code does no checks of its own: it relies on the number counts and
 * model names settled while reading.
 */
#include "game/art/picture_recipes.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/render/mesh_snapshot.h"
#include "engine/render/picture_canvas.h"
#include "game/art/weapon_models.h"
#include "game/data/field_error.h"
#include "game/data/field_reader.h"
#include "game/data/json_document.h"

using engine::Color;
using engine::PictureCanvas;
using engine::Vector2;
using nlohmann::json;

namespace {

constexpr int kMaxSide = 512;
// Wider than the largest picture and allowed in both signs, so a shape may start or end outside
// the canvas.
constexpr float kMaxCoordinate = 4096;
// Far above the recipes of the game, low enough that no file costs the build much.
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxPictures = 256;
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxTextBytes = 256;

using Step = PictureRecipes::Step;
using Shape = PictureRecipes::Shape;

// The key that names a step's shape, how many numbers it takes (-1: an even count, at least
// six, for a polygon's corners; 0: none) and the optional keys it may carry.
struct ShapeKey {
    const char* key;
    Shape shape;
    int numbers;
    std::vector<const char*> options;
};
// Drives both the choice of shape and the check of a step's keys. A new shape needs a row here, a
// case in paintStep and its name in the message of shapeKeyOf.
const ShapeKey kShapeKeys[] = {
    {"fill", Shape::Fill, 0, {}},
    {"gradient", Shape::Gradient, 0, {}},
    {"rect", Shape::Rect, 4, {"colour", "radius"}},
    {"disc", Shape::Disc, 3, {"colour"}},
    {"ring", Shape::Ring, 4, {"colour"}},
    {"line", Shape::Line, 4, {"colour", "width"}},
    {"polygon", Shape::Polygon, -1, {"colour"}},
    {"text", Shape::Text, 0, {"colour", "at", "size", "outline", "outlineColour"}},
    {"model", Shape::Model, 0, {"turn"}},
};

float number(const json& v, const std::string& field, float min, float max) {
    return FieldReader::number(v, field, min, max);
}

// Reads a list whose length is settled before any element is looked at. With count -1, six values
// make three corners, while seven are refused because one x would lack its y. Each element is
// reported under its own index.
std::vector<float> numbers(const json& v, const std::string& field, int count, float min, float max) {
    if (!v.is_array()) throw FieldError(field, "expected a list of numbers");
    const bool polygon = count < 0;
    if (polygon ? (v.size() < 6 || v.size() % 2 != 0) : v.size() != static_cast<size_t>(count))
        throw FieldError(field, polygon ? "expected x, y pairs of at least three corners"
                                        : "expected " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(number(v[i], FieldError::at(field, i), min, max));
    return out;
}

// The value 0 to 15 of a hex digit in either case, or -1 for any other character, which the caller
// must test before combining digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
Color colour(const json& v, const std::string& field) {
    const std::string s = v.is_string() ? v.get<std::string>() : "";
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        throw FieldError(field, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    // Alpha starts at 1 and keeps that value for the short form: "#ff8000" gives 1, 128 / 255
    // (about 0.5), 0 and alpha 1.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        // Both accepted lengths are odd, so after the '#' the digits come in whole pairs and s[i +
        // 1] stays inside the string.
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) throw FieldError(field, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// Finds the one table row whose key the step carries; a step with both "rect" and "disc" is
// refused rather than drawn as either. The reference points into the static table, so it outlives
// the JSON.
const ShapeKey& shapeKeyOf(const json& step, const std::string& field) {
    const ShapeKey* found = nullptr;
    for (const ShapeKey& k : kShapeKeys) {
        if (!step.contains(k.key)) continue;
        if (found) throw FieldError(field, std::string("has both \"") + found->key + "\" and \"" + k.key + "\"");
        found = &k;
    }
    if (!found) throw FieldError(field, "names no shape (fill, gradient, rect, disc, ring, line, polygon, text, model)");
    // Every other key must be an option of that shape, so a misspelt "color" is reported instead
    // of silently leaving the default colour.
    for (const auto& [key, value] : step.items()) {
        bool known = key == found->key;
        for (const char* option : found->options) known = known || key == option;
        if (!known) throw FieldError(FieldError::join(field, JsonDocument::shown(key)), std::string("not a field of a ") + found->key);
    }
    return *found;
}

// Reads the value under the shape's own key first, then the options. Options that are absent leave
// the defaults of Step in place.
Step readStep(const json& v, const std::string& field) {
    if (!v.is_object()) throw FieldError(field, "expected an object");
    const ShapeKey& k = shapeKeyOf(v, field);
    const json& main = v[k.key];
    const std::string mainField = FieldError::join(field, k.key);
    Step s;
    s.shape = k.shape;
    // Shapes with a count of 0 leave the list empty here; their value is a colour, a pair of
    // colours or a name, read below.
    if (k.numbers != 0) s.numbers = numbers(main, mainField, k.numbers, -kMaxCoordinate, kMaxCoordinate);
    if (k.shape == Shape::Fill) s.colour = colour(main, mainField);
    if (k.shape == Shape::Gradient) {
        if (!main.is_array() || main.size() != 2) throw FieldError(mainField, "expected two colours, top and bottom");
        s.colour = colour(main[0], FieldError::at(mainField, 0));
        s.second = colour(main[1], FieldError::at(mainField, 1));
    }
    if (k.shape == Shape::Text || k.shape == Shape::Model) {
        s.text = FieldReader::name(main, mainField, kMaxTextBytes);
        // Checked while reading because paintStep dereferences the result of the same lookup.
        if (k.shape == Shape::Model && !WeaponModels::find(s.text))
            throw FieldError(mainField, "no weapon model is named \"" + s.text + "\"");
    }
    // Gives a pointer into the step's JSON, or null when the key is absent. The lines below need
    // not ask which shape they serve, since shapeKeyOf has already refused options the shape does
    // not take.
    const auto option = [&](const char* key) -> const json* {
        const auto it = v.find(key);
        return it == v.end() ? nullptr : &*it;
    };
    if (const json* c = option("colour")) s.colour = colour(*c, FieldError::join(field, "colour"));
    if (const json* c = option("outlineColour")) s.second = colour(*c, FieldError::join(field, "outlineColour"));
    if (const json* r = option("radius")) s.radius = number(*r, FieldError::join(field, "radius"), 0, kMaxSide);
    if (const json* w = option("width")) s.width = number(*w, FieldError::join(field, "width"), 0.1f, kMaxSide);
    if (const json* z = option("size")) s.size = number(*z, FieldError::join(field, "size"), 4, kMaxSide);
    if (const json* o = option("outline")) s.outline = number(*o, FieldError::join(field, "outline"), 0, 16);
    // Only lettering may carry "at", and its number list is still empty at this point, so no
    // shape's own numbers are overwritten.
    if (const json* a = option("at")) s.numbers = numbers(*a, FieldError::join(field, "at"), 2, -kMaxCoordinate, kMaxCoordinate);
    // The position is the one option lettering cannot do without: paintStep reads n[0] and n[1]
    // for it.
    if (k.shape == Shape::Text && s.numbers.empty()) throw FieldError(FieldError::join(field, "at"), "missing");
    if (const json* t = option("turn")) {
        const auto deg = numbers(*t, FieldError::join(field, "turn"), 3, -360, 360);
        s.turn = {deg[0], deg[1], deg[2]};
    }
    return s;
}

PictureRecipes::Recipe readRecipe(const json& v, const std::string& field) {
    FieldReader::object(v, field, {"name", "size", "draw"}, "a picture");
    PictureRecipes::Recipe r;
    r.name = FieldReader::name(v, field, "name", kMaxNameBytes);
    const auto size = v.find("size");
    if (size == v.end()) throw FieldError(FieldError::join(field, "size"), "missing");
    const auto wh = numbers(*size, FieldError::join(field, "size"), 2, 1, kMaxSide);
    // A fraction is cut off, so 99.5 becomes 99; the lower bound of 1 keeps both sides at least
    // one pixel.
    r.width = static_cast<int>(wh[0]);
    r.height = static_cast<int>(wh[1]);
    const auto draw = v.find("draw");
    if (draw == v.end() || !draw->is_array() || draw->empty())
        throw FieldError(FieldError::join(field, "draw"), "expected a list of drawing steps");
    for (size_t i = 0; i < draw->size(); ++i) r.steps.push_back(readStep((*draw)[i], FieldError::at(FieldError::join(field, "draw"), i)));
    return r;
}

// Indexes the numbers without testing their count, which readStep has fixed for each shape: four
// for a rect, ring or line, three for a disc, two for lettering.
void paintStep(const Step& s, PictureCanvas& c, const engine::Font& font) {
    const auto& n = s.numbers;
    switch (s.shape) {
        case Shape::Fill: c.fill(s.colour); break;
        case Shape::Gradient: c.verticalGradient(s.colour, s.second); break;
        case Shape::Rect: c.roundedRect(n[0], n[1], n[2], n[3], s.radius, s.colour); break;
        case Shape::Disc: c.disc(n[0], n[1], n[2], s.colour); break;
        case Shape::Ring: c.ring(n[0], n[1], n[2], n[3], s.colour); break;
        case Shape::Line: c.line({n[0], n[1]}, {n[2], n[3]}, s.width, s.colour); break;
        case Shape::Polygon: {
            std::vector<Vector2> corners;
            // Pairs the flat list into corners: 0, 0, 10, 0, 5, 8 becomes (0, 0), (10, 0) and (5,
            // 8).
            for (size_t i = 0; i + 1 < n.size(); i += 2) corners.push_back({n[i], n[i + 1]});
            c.polygon(corners, s.colour);
            break;
        }
        case Shape::Text: c.text(font, s.text, n[0], n[1], s.size, s.colour, s.outline, s.second); break;
        case Shape::Model: {
            engine::SnapshotView view;
            view.turn = engine::Quaternion::euler(s.turn);
            engine::MeshSnapshot::draw(*WeaponModels::find(s.text)->mesh, c, view);
            break;
        }
    }
}

}  // namespace

// All or nothing: a fault in any picture discards those already read, so a returned value holds
// the whole list in file order.
std::optional<PictureRecipes> PictureRecipes::parse(const std::string& text, const std::string& source,
                                                    std::string& error) {
    const std::optional<json> doc = JsonDocument::parse(text, kMaxFileBytes, error);
    if (!doc) {
        // The parser's own reason is already in error and is kept behind the source name; "(file)"
        // stands where a field path would, as no field is at fault yet.
        error = source + ": (file): " + error;
        return std::nullopt;
    }
    try {
        FieldReader::object(*doc, "", {"pictures"}, "the pictures file");
        PictureRecipes out;
        const json& list = FieldReader::list(FieldReader::member(*doc, "", "pictures"), "pictures", kMaxPictures);
        for (size_t i = 0; i < list.size(); ++i) {
            Recipe r = readRecipe(list[i], FieldError::at("pictures", i));
            // Compares with each picture kept so far, so the later of two equal names is the one
            // reported. The list is capped at 256, which keeps this pairwise search small.
            for (const Recipe& earlier : out.recipes_) {
                if (earlier.name == r.name)
                    throw FieldError(FieldError::join(FieldError::at("pictures", i), "name"), "\"" + r.name + "\" is named twice");
            }
            out.recipes_.push_back(std::move(r));
        }
        return out;
    } catch (const FieldError& e) {
        error = source + ": " + e.field + ": " + e.what();
    } catch (const json::exception& e) {
        error = source + ": not valid JSON: " + e.what();
    }
    return std::nullopt;
}

std::optional<PictureRecipes> PictureRecipes::load(const std::filesystem::path& file, std::string& error) {
    // Opened as binary so that the bytes reach the parser without line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parse(text, file.string(), error);
}

std::vector<std::string> PictureRecipes::names() const {
    std::vector<std::string> out;
    for (const Recipe& r : recipes_) out.push_back(r.name);
    return out;
}

// The index is not checked and must be below size(). Steps are painted in list order on one
// canvas, so a background fill has to come before the shapes meant to stand on it.
engine::PixelImage PictureRecipes::paint(size_t index, const engine::Font& font) const {
    const Recipe& r = recipes_[index];
    PictureCanvas canvas(r.width, r.height);
    for (const Step& s : r.steps) paintStep(s, canvas, font);
    return canvas.image();
}

std::filesystem::path PictureRecipes::defaultFile() {
    return std::filesystem::path(ANTLER_ASSET_DIR) / "pictures" / "pictures.json";
}
