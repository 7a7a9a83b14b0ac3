#pragma once
#include "engine/platform/gl_api.h"

#include <string>

namespace engine {

/// A linked GLSL ES 3.00 program; deletes it on destruction. Game thread, context current.
class GlProgram {
public:
    /// Compiles and links; a failure is logged with the compiler's message and leaves id 0
    /// (drawing with it then shows nothing, the game goes on).
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    /// Asks the driver where a uniform is (-1: not in the program). A lookup by name: for
    /// LinkedProgram, once at link, not for drawing.
    GLint uniformLocation(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace engine
