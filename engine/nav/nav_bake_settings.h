#pragma once

namespace engine {

/// How a navmesh is baked: the voxel grid, the agent it is made for and the tiling. Metres and
/// degrees. The defaults keep a hilly terrain walkable up to maxSlope: the bake drops a cell as
/// a ledge when its neighbours' floors differ by more than maxClimb, so maxClimb must stay at or
/// above 2 * cellSize * tan(maxSlope) (0.6 m at 0.3 m cells and 45 degrees), or slopes below
/// maxSlope are lost (at 0.5 m cells and a 0.6 m climb, everything steeper than 31 degrees).
struct NavBakeSettings {
    /// Horizontal voxel size; finer is slower to bake and follows obstacles more closely.
    float cellSize = 0.3f;
    /// Vertical voxel size.
    float cellHeight = 0.1f;
    /// The agent the mesh is for: it keeps radius from walls and needs height of headroom.
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    /// The highest step an agent walks up.
    float maxClimb = 0.9f;
    /// The steepest ground an agent walks on, in degrees.
    float maxSlope = 45.0f;
    /// Cells along each side of a square tile.
    int tileSize = 32;
    /// Islands smaller than this many square cells are dropped; regions below mergeRegionArea
    /// are merged into their neighbours.
    int minRegionArea = 8 * 8;
    int mergeRegionArea = 20 * 20;
    /// Polygon outline simplification.
    float maxEdgeLength = 12.0f;
    float maxEdgeError = 1.3f;
    /// Height detail kept on the polygons, so agents follow the ground's bumps: samples this far
    /// apart (at least cellSize; at 3 m the mesh floats or sinks half a metre on these hills).
    float detailSampleDistance = 1.8f;
    float detailMaxError = 0.1f;
    /// Worker threads for tiles; 0 means one per hardware thread.
    int threads = 0;
};

}  // namespace engine
