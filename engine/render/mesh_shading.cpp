#include "engine/render/mesh_shading.h"

#include "engine/render/material.h"

namespace engine {

namespace {

struct FeatureName {
    MeshShading::Feature feature;
    const char* define;
};
constexpr FeatureName kFeatureNames[] = {
    {MeshShading::Detail, "DETAIL"},   {MeshShading::Ripple, "RIPPLE"},         {MeshShading::Specular, "SPECULAR"},
    {MeshShading::Sway, "SWAY"},       {MeshShading::VertexLit, "VERTEX_LIT"},   {MeshShading::Shadowed, "SHADOWED"},
};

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
    set(m->sway > 0, Sway);
    // A moving highlight would jump at the switch: such surfaces keep their pixels' light.
    const bool far = at.far > 0 && distance >= at.far && !s.has(Ripple) && !s.has(Specular);
    if (far) s.features = static_cast<uint8_t>((s.features & (Detail | Sway)) | VertexLit);
    set(!far && !m->unlit && distance < at.shadows, Shadowed);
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
