#pragma once
#include <array>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace engine {
class Entity;
class ParticlePool;
}  // namespace engine

/// What a bullet meets, for the puff and the mark it leaves.
enum class ShotSurface { Ground, Water, Wood, Stone, Metal, Flesh };

/// The look of shots, drawn with pooled particles (one draw call a kind, nothing allocated per
/// shot): soft sprites of smoke at the muzzle that rise, grow and thin away within 2 s, a spent case, a puff by the surface struck (dust, a splash,
/// bark, sparks, blood) with a bullet mark that stays a while and fades, and blood marks on the
/// ground; a blast's flash of fire, its smoke and thrown dirt, and the scorch it leaves. Marks
/// are capped in number: the oldest goes first. Only the window builds it; nothing in it
/// changes the game.
class ShotEffects : public engine::Behavior {
  public:
    /// The particle kinds, each one pool.
    enum Kind { Dust, Splash, Bark, Sparks, Blood, Smoke, Casing, Hole, BloodMark, Fire, BlastSmoke, Dirt, Scorch, kKinds };
    /// Height of the lake's surface: ground struck below it splashes (none: no lake).
    float waterLevel = -1e9f;
    /// Layer of the spent cases, which fly close to the eye: the weapon camera's.
    int viewModelLayer = 0;
    /// The share of each puff's and blast's particles thrown (0..1, the quality step's; at least
    /// one each). May change at any frame.
    float particleShare = 1;

    /// The surface of the struck object at `point`.
    ShotSurface surfaceOf(const engine::Entity& struck, engine::Vector3 point) const;
    /// A bullet's hit: the surface's puff along the normal and, on still things, a mark.
    void impact(const engine::Entity& struck, engine::Vector3 point, engine::Vector3 normal);
    /// A shot leaving the muzzle: a puff of smoke ahead and a case thrown to the right.
    void muzzle(engine::Vector3 at, engine::Vector3 forward, engine::Vector3 right);
    /// A drop of blood on the ground at `point`, `scale` times the size of a drop.
    void bloodMark(engine::Vector3 point, engine::Vector3 normal, float scale = 1);
    /// A blast of `radius` metres at `centre`: a flash of fire, a cloud of smoke rising, dirt
    /// thrown up, and a scorch on the ground beneath (none over water or high in the air).
    void blast(engine::Vector3 centre, float radius);

    const engine::ParticlePool& pool(Kind kind) const;
    /// The muzzle smoke's soft sprites turn to face this camera from now on.
    void lookFrom(engine::Entity& eye);
    /// Ends every particle and mark at once.
    void clear();

    void onWake() override;
    /// Clears everything the frame an end panel shows, so the panel stands on a clean screen.
    void onFrame() override;

  private:
    int shared(int count) const;
    bool endPanelShown();

    std::array<engine::Handle<engine::ParticlePool>, kKinds> pools_;
    std::array<engine::Handle<engine::Entity>, 2> endPanels_;
    bool panelWasShown_ = false;
};
