#pragma once
#include <vector>

#include "engine/core/debug_shapes.h"

namespace engine {

/// One end of a debug line, in world space.
struct DebugLineVertex {
    Vector3 position;
    Color color;
};

/// The frame's debug shapes (see DebugShapes) as the renderer draws them: world-space line
/// segments, a line as one segment and a wire sphere as three circles round its axes. Pure CPU
/// work; the renderer projects them with the main camera. Game thread.
class DebugLines {
  public:
    /// Segments of each of a sphere's circles.
    static constexpr int kCircleSegments = 16;

    /// Replaces the list with the segments of `shapes`.
    void build(const std::vector<DebugShape>& shapes);
    void clear() { vertices_.clear(); }
    /// Two vertices a segment, in the order the shapes were added.
    const std::vector<DebugLineVertex>& vertices() const { return vertices_; }
    size_t segmentCount() const { return vertices_.size() / 2; }

  private:
    void circle(Vector3 center, Vector3 u, Vector3 v, Color color);

    std::vector<DebugLineVertex> vertices_;
};

}  // namespace engine
