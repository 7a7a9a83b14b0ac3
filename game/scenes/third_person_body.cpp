#include "game/scenes/third_person_body.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "framework/camera/visible_body.h"
#include "framework/player/fps_walker.h"

void ThirdPersonBody::onLateFrame() {
    auto* renderer = entity().getComponent<engine::MeshRenderer>();
    if (!renderer || !body) return;
    const bool orbiting = body->shadowBodyCasting == fw::ShadowCasting::on;
    renderer->setEnabled(orbiting);
    if (weaponCamera) weaponCamera->setEnabled(!orbiting);
    if (walker) transform().setLocalPosition({0, -walker->capsuleHeight() * 0.5f, 0});
}
