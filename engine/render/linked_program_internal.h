#pragma once
#include "engine/render/gl_program_internal.h"

namespace engine {

/// A GlProgram with the locations of its uniforms, looked up once, as it is linked, from the
/// table of `Locations` (shader_uniforms_internal.h): drawing reads uniforms() and never asks
/// the driver for a location by name. A program that failed to build has id 0 and every
/// location -1 (drawing with it shows nothing). Game thread, context current.
template <class Locations>
class LinkedProgram {
public:
    LinkedProgram(const char* name, const char* vertexSource, const char* fragmentSource)
        : program_(name, vertexSource, fragmentSource) {
        if (!program_.id()) return;
        for (const auto& slot : Locations::slots()) uniforms_.*slot.location = program_.uniformLocation(slot.name);
    }

    GLuint id() const { return program_.id(); }
    const Locations& uniforms() const { return uniforms_; }

private:
    GlProgram program_;
    Locations uniforms_;
};

}  // namespace engine
