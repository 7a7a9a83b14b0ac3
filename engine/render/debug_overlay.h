#pragma once
#include <array>
#include <string>

namespace engine {

class Painter2D;
struct RenderStats;

/// The developer's read-out in the top-left corner: frame time (mean and worst of the last
/// second or so), frames per second, draw calls and triangles of the last frame.
class DebugOverlay {
public:
    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }
    void toggle() { visible_ = !visible_; }
    /// Adds one frame's wall-clock length in seconds.
    void recordFrame(float seconds);
    /// The read-out's lines for the given figures.
    std::string text(const RenderStats& stats) const;
    /// Paints the read-out when visible.
    void paint(Painter2D& painter, const RenderStats& stats) const;
    float meanFrameSeconds() const;
    float worstFrameSeconds() const;

private:
    static constexpr size_t kWindow = 64;
    std::array<float, kWindow> frames_{};
    size_t count_ = 0, next_ = 0;
    bool visible_ = false;
};

}  // namespace engine
