/*
 * Keeps recent frame times in a fixed ring and paints their mean and worst beside the render
 * figures it is handed. Recording goes on while the read-out is hidden, so it has history as soon
 * as it is shown.
 */
#include "engine/render/debug_overlay.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "engine/render/painter_2d.h"
#include "engine/render/renderer.h"

namespace engine {

// After slot 63 the index returns to 0 and overwrites the oldest time; count_ stays at 64.
void DebugOverlay::recordFrame(float seconds) {
    frames_[next_] = seconds;
    next_ = (next_ + 1) % kWindow;
    count_ = std::min(count_ + 1, kWindow);
}

// Slots fill from 0, so the first count_ entries are the valid ones, and their order does not
// matter here.
float DebugOverlay::meanFrameSeconds() const {
    if (count_ == 0) return 0;
    return std::accumulate(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(count_), 0.0f) /
           static_cast<float>(count_);
}

float DebugOverlay::worstFrameSeconds() const {
    return count_ == 0 ? 0 : *std::max_element(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(count_));
}

std::string DebugOverlay::text(const RenderStats& stats) const {
    const float mean = meanFrameSeconds();
    char line[256];
    // A mean of 0.02 s prints as 20.00 ms and 50 fps; with no frames recorded, fps prints 0.
    std::snprintf(line, sizeof line, "frame %.2f ms (worst %.2f)  %.0f fps\ndraw calls %d  triangles %lld  instances %d",
                  mean * 1000.0f, worstFrameSeconds() * 1000.0f, mean > 0 ? 1.0f / mean : 0.0f, stats.drawCalls,
                  static_cast<long long>(stats.triangles), stats.instances);
    return line;
}

void DebugOverlay::paint(Painter2D& painter, const RenderStats& stats) const {
    if (!visible_) return;
    const PixelRect box{8, 8, 470, 62};
    painter.rect(box, Color{0, 0, 0, 0.6f}, 6);
    TextStyle style;
    style.size = 18;
    style.wrap = false;
    painter.text({box.x + 10, box.y + 8, box.width - 20, box.height - 16}, text(stats), style);
}

}  // namespace engine
