#pragma once
#include <memory>
#include <string>

#include "engine/render/font.h"
#include "engine/render/picture_atlas.h"

/// Where the window's run finds its files, and the font and pictures it reads from there: next
/// to the installed program, or where the source tree and the build keep them.
class GameAssets {
  public:
    /// The assets folder: beside the program when installed there, else the source tree's.
    static std::string root();
    /// The font as the build baked it; without that file (its fault logged by name) rasterised
    /// from the font itself. Null when neither can be read.
    static std::unique_ptr<engine::Font> font();
    /// The pictures the recipes name, from the files the build painted; a picture that cannot
    /// be read is reported by name and its images draw their plain colour. Null without recipes.
    static std::unique_ptr<engine::PictureAtlas> pictures();
};
