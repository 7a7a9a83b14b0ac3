#pragma once
#include "engine/core/component.h"

/// The world's own sounds (the woods, the deer) play through the AudioSystem's world bus;
/// this keeps that bus at the saved "SoundValue", read every frame, so the settings slider
/// moves them at once and a fresh install (which reads 0) stays silent.
class WorldSoundVolume : public engine::Behavior {
  public:
    /// The bus the world's sources are on.
    static constexpr int kWorldBus = 1;

    void onStart() override;
    void onFrame() override;
};
