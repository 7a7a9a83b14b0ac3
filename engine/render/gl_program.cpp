/*
 * Builds OpenGL ES programs from source text: compiles each stage by itself, links the two and
 * keeps the program's id only if all of that succeeded. Errors go to the log, and callers can tell
 * a failure by id 0.
 */
#include "engine/render/gl_program_internal.h"

#include "engine/core/log.h"

namespace engine {

namespace {

GLuint compile(const char* name, GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[2048] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        Log::error(std::string("renderer: shader ") + name + " does not compile: " + message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both.
    // glDeleteShader ignores 0, so the stage that failed needs no test of its own.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[2048] = {};
        glGetProgramInfoLog(id_, sizeof message, nullptr, message);
        Log::error(std::string("renderer: program ") + name + " does not link: " + message);
        glDeleteProgram(id_);
        id_ = 0;
    }
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

}  // namespace engine
