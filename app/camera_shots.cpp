#include "app/camera_shots.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/camera_director.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace {

/// Metres from a framed object to the camera.
constexpr float kFramingDistance = 7;

// The benchmark's camera: one slow lap round the level's clearing at eye height, 22 m out from
// where the player starts, looking out across the clearing's edge into the woods. It moves on
// with `shownFrames`, the frames the view has been on screen: it waits under an ad.
CameraDirector::Place benchLap(engine::Vector3 centre, const int* shownFrames, int lapFrames) {
    return [centre, shownFrames, lapFrames](engine::Transform& camera, int) {
        const float a = static_cast<float>(*shownFrames) / static_cast<float>(lapFrames) * 6.2831853f;
        const engine::Vector3 out{std::cos(a), 0, std::sin(a)};
        const engine::Vector3 eye = centre + out * 22.0f;
        camera.setPosition(eye);
        camera.lookAt(eye + out * 10.0f + engine::Vector3{-out.z, 0, out.x} * 14.0f +
                      engine::Vector3{0, -1.2f, 0});
    };
}

// A screenshot's camera: stands a few metres from the target on the side the camera was on, at
// eye height, and looks at the target's middle.
CameraDirector::Place framing(engine::Handle<engine::Entity> target) {
    return [target](engine::Transform& camera, int) {
        if (!target) return;
        const engine::Vector3 at = target->transform().position() + engine::Vector3{0, 1.0f, 0};
        engine::Vector3 away = camera.position() - at;
        away.y = 0;
        away = away.sqrMagnitude() > 1e-4f ? away.normalized() : engine::Vector3{0, 0, -1};
        camera.setPosition(at + away * kFramingDistance + engine::Vector3{0, 0.7f, 0});
        camera.lookAt(at);
    };
}

// A screenshot's camera standing still at `eye`, looking at `target`.
CameraDirector::Place fixedView(engine::Vector3 eye, engine::Vector3 target) {
    return [eye, target](engine::Transform& camera, int) {
        camera.setPosition(eye);
        camera.lookAt(target);
    };
}

engine::Entity* playerCamera(engine::Runtime& runtime) {
    for (engine::Camera* c : runtime.findObjectsOfType<engine::Camera>()) {
        if (c->depth == 0) return &c->entity();
    }
    return nullptr;
}

}  // namespace

// Takes the camera for the benchmark (its lap timed by `benchShown`) or a framed screenshot;
// nothing otherwise.
void CameraShots::direct(engine::Runtime& runtime, const AppOptions& options, const int* benchShown, int lapFrames) {
    engine::Entity* camera = playerCamera(runtime);
    if (!camera) return;
    CameraDirector::Place place;
    if (options.view.size() == 6) {
        const auto& v = options.view;
        place = fixedView({v[0], v[1], v[2]}, {v[3], v[4], v[5]});
    } else if (!options.lookAt.empty()) {
        engine::Entity* target = runtime.find(options.lookAt);
        if (!target) {
            engine::Log::error("--look-at: no object named \"" + options.lookAt + "\"");
            return;
        }
        place = framing(target);
    } else if (options.benchRender) {
        place = benchLap(camera->transform().position(), benchShown, lapFrames);
    }
    if (!place) return;
    engine::Entity& director = runtime.createEntity("Camera Director");
    director.addComponentWith<CameraDirector>([&](CameraDirector& d) {
        d.camera = camera;
        d.place = std::move(place);
    });
}
