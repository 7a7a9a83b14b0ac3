#pragma once
#include <any>
#include <functional>
#include <string>

namespace engine {

class Runtime;

/// Reports the heavy work's progress, 0..1; called from the worker thread.
using ProgressSink = std::function<void(float)>;

/// One entry of the build list. `prepare` does the heavy, thread-safe work (reading and
/// checking assets, loading navigation data) and may run on a worker thread; `build` runs on
/// the game thread and creates the scene's entities from what prepare returned.
struct SceneBuilder {
    std::string name;
    std::function<std::any(ProgressSink)> prepare;
    std::function<void(Runtime&, std::any&)> build;
};

}  // namespace engine
