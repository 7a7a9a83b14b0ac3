#pragma once
#include <array>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class Entity;
class Runtime;
}  // namespace engine

/// The sound of a bullet striking something: the surface it struck picks the clip, played at
/// the point struck (heard late from afar) at the "MusicValue" volume, read at each sound.
struct ImpactSounds {
    enum class Surface { Ground, Wood, Flesh, Barrel };
    static constexpr size_t kSurfaces = 4;

    /// One clip per surface, in Surface order; a missing clip plays nothing.
    std::array<std::shared_ptr<const engine::AudioClip>, kSurfaces> clips;

    /// What the struck object is made of: a barrel, an animal or NPC (anything that takes
    /// damage), a tree, else the ground.
    static Surface surfaceOf(const engine::Entity& struck);
    void play(engine::Runtime& runtime, const engine::RaycastHit& hit) const;
};
