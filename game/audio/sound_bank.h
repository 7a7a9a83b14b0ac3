#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

/// Every sound of the game, synthesised at start-up (no sound files ship): a shot for each
/// weapon (named after it; the grenade's is its blast), "Reload", "Weapon Switch",
/// "Button Click", "Menu Music" and "Level Music" (loops), "Footstep", "Deer Call", "Pain",
/// "Death", "Bullet Time Enter", "Bullet Time Exit", "Hit Marker", and for the NPCs "NPC Rifle",
/// the ranger's "Ranger Follow", "Ranger Stay", "Ranger Move", "Ranger Joke" and the poachers'
/// "Poacher Alert" and "Poacher Taunt".
class SoundBank {
public:
    static constexpr int kSampleRate = 44100;
    /// Builds every clip (a fraction of a second of work); call once.
    SoundBank();
    /// The clip of that name; null for an unknown name.
    std::shared_ptr<const engine::AudioClip> clip(std::string_view name) const;
    const std::vector<std::shared_ptr<const engine::AudioClip>>& clips() const { return clips_; }

private:
    std::vector<std::shared_ptr<const engine::AudioClip>> clips_;
};
