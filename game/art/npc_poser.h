#pragma once
#include "engine/core/component.h"
#include "game/art/npc_pose.h"

/// Moves an NPC's parts (see NpcModel) to the pose of its clips, read from the clip player on
/// the nearest parent holding one: the playing "idle", "walk" and "run" clips blended by their
/// weights, each at its own time, and the rifle raised while "shoot" plays and for a moment after,
/// so it stays up between the shots of a volley. Once the hit points on the nearest parent's
/// CharacterDamage are gone the NPC falls and lies still. Runs in the late frame, after the brain
/// and the clips have moved; poses follow scaled time, so bullet time slows them too.
class NpcPoser : public engine::Component {
  public:
    /// Seconds the rifle stays raised after a shot's clip has ended.
    static constexpr float kAimHold = 1.2f;
    /// Seconds to raise or lower the rifle all the way.
    static constexpr float kAimTime = 0.2f;

    void onLateFrame() override;
    /// The pose applied last.
    const NpcPose& pose() const { return pose_; }
    bool dead() const { return deadSeconds_ >= 0; }

  private:
    NpcPose clipPose();
    float aimTowards(bool shooting, float dt);

    NpcPose pose_;
    float idleSeconds_ = 0;
    float aim_ = 0;
    float aimHeld_ = 0;
    float deadSeconds_ = -1;
};
