#include "engine/render/mesh_shading.h"

#include "engine/render/material.h"

namespace engine {

namespace {

struct FeatureName {
    MeshShading::Feature feature;
    const char* define;
};
constexpr FeatureName kFeatureNames[] = {
    {MeshShading::Detail, "DETAIL"},     {MeshShading::Ripple, "RIPPLE"},
    {MeshShading::Specular, "SPECULAR"}, {MeshShading::VertexLit, "VERTEX_LIT"},
    {MeshShading::Shadowed, "SHADOWED"},
};

// Every far surface shares one build. Its clumps cost a little once a vertex, and far off there
// are few vertices; a program of its own costs more (a software rasteriser's driver keeps about
// 1.5 MB for each program it has compiled).
constexpr MeshShading kFar{MeshShading::Detail | MeshShading::VertexLit};

}  // namespace

MeshShading MeshShading::choose(const Material* m, float distance, Distances at) {
    static const Material kPlain;
    if (!m) m = &kPlain;
    MeshShading s;
    const auto set = [&s](bool on, Feature f) {
        if (on) s.features |= f;
    };
    set(m->detail > 0, Detail);
    set(m->ripple > 0, Ripple);
    set(m->specular > 0, Specular);
    // A moving highlight would jump at the switch: such surfaces keep their pixels' light.
    if (at.far > 0 && distance >= at.far && !s.has(Ripple) && !s.has(Specular)) return kFar;
    set(at.shadows > 0, Shadowed);
    return s;
}

std::string MeshShading::defines() const {
    std::string text;
    for (const FeatureName& f : kFeatureNames) {
        if (has(f.feature)) text += std::string("#define ") + f.define + "\n";
    }
    return text;
}

}  // namespace engine
