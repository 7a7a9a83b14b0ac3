#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

/// A level's ground as a grid of heights: `columns` x `rows` samples (row-major, row 0 at the
/// south edge), `cellSize` metres apart, the first sample at `origin`.
struct TerrainHeights {
    int columns = 0;
    int rows = 0;
    float cellSize = 1;
    engine::Vector3 origin;
    std::vector<float> heights;
    /// Ground lower than this (in the heights' space) is the lake's mud; none by default.
    float shoreLevel = -1e30f;

    /// The height at a world point, bilinear between samples (clamped at the edges).
    float heightAt(float x, float z) const;
};

/// Builds the ground from a level's heights: grass on the flats, earth on the slopes, stone on
/// the steepest, mud along the shore, with a little variation and a fine grain, cut into square chunks so the renderer can skip
/// those outside the view.
class TerrainModel {
  public:
    static constexpr int kChunkCells = 32;
    /// An entity named "Terrain" holding one child per chunk of `chunkCells` cells a side.
    static engine::Entity& build(engine::Runtime& runtime, const TerrainHeights& terrain,
                                 int chunkCells = kChunkCells);
    /// The chunks as children of `parent`, in its space (the heights' origin is relative to it).
    /// With a low-detail distance, chunks farther than that many metres from the camera draw a
    /// stand-in of every second sample (a quarter of the triangles), and past four times that
    /// one of every fourth (a sixteenth); a view whose detail share is `coarserAtShare` or less
    /// draws each chunk a step coarser (see MeshRenderer::coarserAtShare).
    static void buildChunks(engine::Runtime& runtime, engine::Transform& parent,
                            const TerrainHeights& terrain, int chunkCells = kChunkCells,
                            float lowDetailDistance = 0, float coarserAtShare = 0);

    /// How much of the ground's colour at `position` (facing `normal`) is grass, 0..1: 1 on a
    /// dry flat, less on a slope as it turns to earth, 0 on earth, stone and the shore's mud
    /// (below `shoreLevel` plus its wet band). Where things that grow in grass may grow.
    static float grassShare(engine::Vector3 position, engine::Vector3 normal, float shoreLevel);

    /// The ground's shared material: the vertex colours under a fine grain.
    static std::shared_ptr<const engine::Material> groundMaterial();

  private:
    static std::shared_ptr<const engine::Mesh> chunkMesh(const TerrainHeights& t, int cx, int cz, int columns,
                                                         int rows, int stride, const std::string& name);
};
