#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/render/pixel_image.h"

namespace engine {
class Font;
}

/// The game's pictures as recipes (assets/pictures/pictures.json): each a size and a list of
/// drawing steps (shapes, lettering, or a weapon model seen from the side). The build's
/// generator paints them into PNG files; the game reads the same file for the names of the
/// pictures to load.
class PictureRecipes {
public:
    /// Reads and checks the recipe file. Nothing, with `error` naming the file and the field
    /// ("pictures.json: pictures[2].draw[0].radius: must lie in 0..512"), when it is faulty.
    static std::optional<PictureRecipes> load(const std::filesystem::path& file, std::string& error);
    /// The same from the file's text; `source` names it in errors.
    static std::optional<PictureRecipes> parse(const std::string& text, const std::string& source,
                                               std::string& error);

    /// Every picture's name, in the file's order.
    std::vector<std::string> names() const;
    size_t size() const { return recipes_.size(); }
    /// Paints picture `index` (lettering in `font`).
    engine::PixelImage paint(size_t index, const engine::Font& font) const;
    const std::string& name(size_t index) const { return recipes_[index].name; }

    /// The recipe file shipped with the game.
    static std::filesystem::path defaultFile();

    enum class Shape { Fill, Gradient, Rect, Disc, Ring, Line, Polygon, Text, Model };
    /// One drawing step: its shape, the shape's numbers (pixels) and its options.
    struct Step {
        Shape shape = Shape::Fill;
        std::vector<float> numbers;
        engine::Color colour = engine::Color::white(), second = engine::Color::black();
        float radius = 0, width = 1, size = 24, outline = 0;
        /// The lettering, or the weapon model's name.
        std::string text;
        /// Degrees the model is turned by before it is seen from the front.
        engine::Vector3 turn;
    };
    struct Recipe {
        std::string name;
        int width = 0, height = 0;
        std::vector<Step> steps;
    };

private:
    std::vector<Recipe> recipes_;
};
