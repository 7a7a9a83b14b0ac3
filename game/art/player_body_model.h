#pragma once
#include <memory>

#include "engine/render/mesh.h"

/// The hunter as others (and the third-person camera) see him: boots, trousers, a camouflage
/// jacket, arms and a capped head; 1.8 m tall, standing on the origin and facing +Z.
class PlayerBodyModel {
public:
    static std::shared_ptr<const engine::Mesh> mesh();
};
