#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/music_score.h"
#include "engine/audio/sound_recipe.h"

/// Every sound of the game as a recipe (layers of noise bands and swept tones with envelopes,
/// filters and a reverb tail) or a score (the two music loops). `antler-sound-bake` renders
/// each into the build's assets at build time; the game loads the files. A new sound is a row
/// here and a name where it plays.
///
/// Names: each weapon of the inventory has "<weapon> Fire", "<weapon> Reload", "<weapon> Empty"
/// and "<weapon> Switch" (the grenade: "Frag Grenade Fire" is its pin and throw, no reload or
/// empty click); casings "Brass Shell", "Shotgun Shell", "Sniper Shell"; "Sniper Bolt";
/// "Explosion"; footsteps "Step Grass", "Step Sprint", "Step Water", "Land"; impacts
/// "Impact Ground", "Impact Wood", "Impact Flesh", "Impact Barrel"; deer "Deer Snort",
/// "Deer Hooves" (a loop), "Deer Grunt", "Deer Fall", "Deer Call"; the woods' loops "Wind",
/// "Birds", "Insects"; "Hit Marker", "Button Click", "Pain", "Death", "Bullet Time Enter",
/// "Bullet Time Exit"; the NPCs' "NPC Rifle", "Ranger Follow", "Ranger Stay", "Ranger Move",
/// "Ranger Joke", "Poacher Alert", "Poacher Taunt"; music "Menu Music" and "Level Music".
struct SoundCatalogue {
    /// One clip of the catalogue, whichever table it comes from.
    struct Clip {
        std::string_view name;
        int sampleRate;
        /// Changes whenever anything that shapes the clip's sound changes.
        uint64_t fingerprint;
        const engine::SoundRecipe* recipe;  ///< or
        const engine::MusicScore* score;
    };
    /// Every clip: the recipes, then the scores.
    static std::vector<Clip> clips();
    /// The clip's mono samples at its sample rate.
    static std::vector<float> render(const Clip& clip);

    static std::span<const engine::SoundRecipe> recipes();
    static std::span<const engine::MusicScore> scores();
    /// The recipe or score of that name; null for an unknown name.
    static const engine::SoundRecipe* recipe(std::string_view name);
    static const engine::MusicScore* score(std::string_view name);
    /// The file a clip is kept in: its name in lower case, spaces as underscores, ".wav".
    static std::string fileName(std::string_view clipName);
};
