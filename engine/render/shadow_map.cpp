#include "engine/render/shadow_map.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/linked_program_internal.h"
#include "engine/render/shader_texts_internal.h"
#include "engine/render/shader_uniforms_internal.h"

namespace engine {

namespace {

// Depth pushed away from the sun in the pass, scaled by each triangle's slope to the light: a
// caster's own lit faces then never fall in their own shadow (acne), and the shadow stays
// attached at the foot of a trunk.
constexpr float kSlopeBias = 2.0f;
constexpr float kConstantBias = 3.0f;

}  // namespace

ShadowMap::ShadowMap()
    : program_(std::make_unique<LinkedProgram<DepthUniforms>>("shadow depth", shaders::kShadowDepthVertex,
                                                               shaders::kShadowDepthFragment)) {
    glGenBuffers(1, &instanceBuffer_);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &instanceBuffer_);
}

bool ShadowMap::makeTexture(int size) {
    if (!texture_) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering of a compared depth texture blends the four nearest comparisons: a 2x2
    // filter at the price of one fetch.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::error("renderer: the shadow map's framebuffer (" + std::to_string(size) + " texels) is incomplete (status " +
               std::to_string(status) + "); no shadows are drawn");
    return false;
}

bool ShadowMap::begin(int size, const Matrix4& lightViewProjection, float time) {
    if (broken_ || !program_->id() || size < 1) return false;
    if (size != size_) {
        size_ = size;
        if (!makeTexture(size)) {
            broken_ = true;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Leaves and crowns are thin shells: both sides cast.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kSlopeBias, kConstantBias);
    glUseProgram(program_->id());
    glUniformMatrix4fv(program_->uniforms().viewProj, 1, GL_FALSE, lightViewProjection.m.data());
    glUniform1f(program_->uniforms().time, time);
    return true;
}

GLuint ShadowMap::program() const {
    return program_->id();
}

void ShadowMap::setSway(float sway) const {
    glUniform1f(program_->uniforms().sway, sway);
}

void ShadowMap::end() const {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
