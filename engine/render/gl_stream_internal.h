#pragma once
#include "engine/platform/gl_api.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

/// Binds the array buffer and fills it with this frame's data, growing it (at least doubling) when
/// the data outgrows it, so a steady frame never reallocates. `capacity` is the buffer's size in
/// bytes, kept by the caller. Game thread, context current.
template <class T>
void streamInto(GLuint buffer, size_t& capacity, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t bytes = data.size() * sizeof(T);
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

}  // namespace engine
