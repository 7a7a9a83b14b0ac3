#pragma once
#include "engine/core/math/quaternion.h"
#include "engine/render/mesh.h"
#include "engine/render/picture_canvas.h"

namespace engine {

/// How a model is posed and lit for its snapshot.
struct SnapshotView {
    /// The model's turn before it is seen from the front (looking along +Z).
    Quaternion turn = Quaternion::identity();
    /// Direction toward the light, in view space (x right, y up, z toward the model).
    Vector3 toLight{-0.4f, 0.7f, -0.6f};
    /// Light that reaches every face, and the sun's share on top.
    float ambient = 0.45f;
    float sun = 0.7f;
    /// Share of the picture left empty round the model on its longer side.
    float margin = 0.08f;
};

/// Draws a mesh into a picture on the CPU, orthographically, scaled and centred to fill it:
/// thumbnails of models made at build time, with no GPU. Vertex colours lit by one light;
/// a depth buffer keeps near faces in front; edges are smoothed by 2 x 2 supersampling.
class MeshSnapshot {
public:
    /// Paints the model over what the canvas holds.
    static void draw(const Mesh& mesh, PictureCanvas& canvas, const SnapshotView& view = {});
};

}  // namespace engine
