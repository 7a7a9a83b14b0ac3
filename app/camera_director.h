#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

/// Takes the camera out of the game's hands for screenshots and the render benchmark: every late
/// frame, after the game has placed the camera, `place` puts it where the picture wants it.
/// Created after the scene has loaded, so its late frame runs after every one of the scene's.
class CameraDirector : public engine::Behavior {
  public:
    /// The camera's object and the frame count since the director started.
    using Place = std::function<void(engine::Transform& camera, int frame)>;

    engine::Handle<engine::Entity> camera;
    Place place;

    void onLateFrame() override;

  private:
    int frame_ = 0;
};
